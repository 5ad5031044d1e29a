#pragma once
// A text that follows the engine log: it shows the latest lines that begin with `prefix`, newest
// last, so a tester sees what the services layer answered to each button.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace mr::services {

class LogView : public Behaviour {
public:
    static void describe(TypeBuilder<LogView>& t);

    // How far back a newly shown view looks for lines written before it.
    static constexpr std::size_t kLookBack = 2000;

    WeakRef<Text> logText;
    std::string prefix = "Vorn: ";
    std::int32_t maxLines = 10;

    void OnEnable() override;
    void LateUpdate() override;

private:
    // Takes in the lines written since the last look; true if the shown ones changed.
    bool takeNewLines();
    void show();

    std::deque<std::string> lines_;
    std::size_t next_ = 0;
};

}  // namespace mr::services
