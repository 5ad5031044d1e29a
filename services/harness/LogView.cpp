/*
 * Follows the engine log through a cursor, next_: OnEnable moves it back and refills the view, and
 * LateUpdate reads on from it, redrawing only when a matching line came in.
 */
#include "services/harness/LogView.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace mr::services {

void LogView::describe(TypeBuilder<LogView>& t) {
    t.field("logText", &LogView::logText).field("prefix", &LogView::prefix).field("maxLines", &LogView::maxLines);
}

void LogView::OnEnable() {
    const std::size_t end = log().next();
    // The test keeps the unsigned subtraction from wrapping: an end of 2500 starts at 500, an end
    // of 300 at 0.
    next_ = end > kLookBack ? end - kLookBack : 0;
    lines_.clear();
    takeNewLines();
    show();
}

void LogView::LateUpdate() {
    if (takeNewLines()) show();
}

bool LogView::takeNewLines() {
    const std::size_t keep = static_cast<std::size_t>(std::max<std::int32_t>(maxLines, 0));
    bool changed = false;
    for (LogLine& line : log().since(next_)) {
        // Advanced before the prefix test, so skipped lines are not read again.
        next_ = line.n + 1;
        if (line.text.rfind(prefix, 0) != 0) continue;
        lines_.push_back(std::move(line.text));
        changed = true;
    }
    while (lines_.size() > keep) lines_.pop_front();
    return changed;
}

void LogView::show() {
    Text* text = logText.get();
    if (!text) return;
    std::string joined;
    for (const std::string& line : lines_) {
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    text->setText(joined);
}

}  // namespace mr::services
