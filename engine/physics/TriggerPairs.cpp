/*
 * Turns the difference between two steps' trigger pairs into an ordered event list. Overlaps
 * gather in next_; finishStep sorts them, compares them with current_ and swaps the two. During
 * delivery, marks and removals act on current_, whose order by (lo, hi) the binary searches in
 * find depend on.
 */
#include "engine/physics/TriggerPairs.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace mr {
namespace {

bool before(const TriggerPairs::Pair& x, const TriggerPairs::Pair& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
}
bool same(const TriggerPairs::Pair& x, const TriggerPairs::Pair& y) { return x.lo == y.lo && x.hi == y.hi; }

}  // namespace

void TriggerPairs::addOverlap(Collider& x, Collider& y) {
    Pair p;
    // Ranking gives a pair the same key whichever way it is reported: orders 7 and 3 become lo 3,
    // hi 7 both ways.
    const bool xFirst = x.physicsOrder() < y.physicsOrder();
    p.a = xFirst ? &x : &y;
    p.b = xFirst ? &y : &x;
    p.lo = p.a->physicsOrder();
    p.hi = p.b->physicsOrder();
    next_.push_back(p);
}

const std::vector<TriggerPairs::Event>& TriggerPairs::finishStep() {
    // A step finds a pair or two: sorted in place, without std::sort's set-up for long ranges.
    constexpr std::size_t kFew = 16;
    if (next_.size() > kFew) {
        std::sort(next_.begin(), next_.end(), before);
    } else {
        for (std::size_t k = 1; k < next_.size(); ++k) {
            const Pair p = next_[k];
            std::size_t m = k;
            for (; m > 0 && before(p, next_[m - 1]); --m) next_[m] = next_[m - 1];
            next_[m] = p;
        }
    }
    // Unique drops only adjacent repeats, so this has to follow the sort.
    next_.erase(std::unique(next_.begin(), next_.end(), same), next_.end());

    events_.clear();
    // Ended pairs first; pairs that go on keep their entered mark.
    std::size_t j = 0;
    // Both lists are sorted, so j only moves forward. With (1,2), (1,5) before and (1,5), (2,3)
    // now, (1,2) exits, (1,5) stays, and (2,3) enters and stays.
    for (const Pair& old : current_) {
        while (j < next_.size() && before(next_[j], old)) ++j;
        if (j < next_.size() && same(next_[j], old)) {
            // Pairs are added unmarked; without this copy a continuing pair would lose its stays
            // and its exit.
            next_[j].entered = old.entered;
        } else if (old.entered) {
            events_.push_back({Kind::Exit, old});
        }
    }
    std::size_t i = 0;
    for (const Pair& now : next_) {
        while (i < current_.size() && before(current_[i], now)) ++i;
        const bool isNew = !(i < current_.size() && same(current_[i], now));
        if (isNew) events_.push_back({Kind::Enter, now});
        events_.push_back({Kind::Stay, now});
    }
    current_.swap(next_);
    return events_;
}

TriggerPairs::Pair* TriggerPairs::find(const Pair& p) {
    auto it = std::lower_bound(current_.begin(), current_.end(), p, before);
    return it != current_.end() && same(*it, p) ? &*it : nullptr;
}

const TriggerPairs::Pair* TriggerPairs::find(const Pair& p) const {
    auto it = std::lower_bound(current_.begin(), current_.end(), p, before);
    return it != current_.end() && same(*it, p) ? &*it : nullptr;
}

bool TriggerPairs::markEntered(const Pair& p) {
    Pair* found = find(p);
    if (!found || found->entered) return false;
    found->entered = true;
    return true;
}

bool TriggerPairs::isEntered(const Pair& p) const {
    const Pair* found = find(p);
    return found && found->entered;
}

void TriggerPairs::removeAll(const Collider& c, std::vector<Pair>& out) {
    auto gone = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
    for (const Pair& p : current_) {
        if (gone(p) && p.entered) out.push_back(p);
    }
    // Erasing keeps the rest in order. Events already queued for these pairs remain in events_,
    // but markEntered and isEntered now return false for them.
    current_.erase(std::remove_if(current_.begin(), current_.end(), gone), current_.end());
}

}  // namespace mr
