/*
 * Keeps suspended coroutines in a list and, on each tick, resumes those whose wait is over.
 * Stopping or finishing a routine only marks its entry dead; sweep() later destroys the frame and
 * erases the entry. That waits until ticking_ is back at zero, because a routine's own code may
 * start or stop routines, itself included, while the list is being walked.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace mr {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    // The promise gets the clock before the first resume runs any of the body.
    h.promise().time = &time_;
    const std::uint64_t id = nextId_++;
    owner.hadRoutines_ = true;
    entries_.push_back(Entry{id, h, &owner, WeakRef<Component>(&owner), false});
    // A depth, not a flag: a start() made by a routine during tick() goes from 1 to 2 and back to
    // 1, leaving the sweep to the outer call.
    ++ticking_;
    resume(entries_.back());
    --ticking_;
    if (ticking_ == 0) sweep();
    return RoutineHandle{id};
}

void RoutineScheduler::resume(Entry& e) {
    // Copy what we need: resuming may start routines and grow the vector.
    Routine::Handle h = e.handle;
    const std::uint64_t id = e.id;
    h.resume();
    // Found again by id, since a push_back during the resume may have moved the entries and left
    // `e` dangling.
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& x) { return x.id == id; });
    if (it == entries_.end()) return;
    if (h.done()) {
        if (!h.promise().error.empty()) {
            log_.error("Routine of " + (it->ownerRef ? it->owner->gameObject().name() : std::string("?")) +
                       " stopped by an error: " + h.promise().error);
        }
        markDead(*it);
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e.id == handle.id) markDead(e);
    }
    if (ticking_ == 0) sweep();
}

void RoutineScheduler::stopOwnedBy(const Component& owner) {
    bool stopped = false;
    for (auto& e : entries_) {
        // Compares addresses without following the stored pointer, so entries whose owner is gone
        // do no harm here.
        if (e.owner == &owner && !e.dead) {
            markDead(e);
            stopped = true;
        }
    }
    if (stopped && ticking_ == 0) sweep();
}

void RoutineScheduler::stopOwnedBy(const GameObject& owner) {
    for (auto& e : entries_) {
        if (e.ownerRef && &e.owner->gameObject() == &owner) markDead(e);
    }
    if (ticking_ == 0) sweep();
}

void RoutineScheduler::stopAll() {
    for (auto& e : entries_) markDead(e);
    if (ticking_ == 0) sweep();
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.dead; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::tick() {
    ++ticking_;
    // Routines started during the tick are appended; they already ran to their first wait.
    const std::size_t n = entries_.size();
    // Indexed, because a resume can grow the vector and invalidate iterators.
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        // The owner is gone, so the routine ends without running further.
        if (!entries_[i].ownerRef) {
            markDead(entries_[i]);
            continue;
        }
        if (entries_[i].handle.promise().ready()) resume(entries_[i]);
    }
    --ticking_;
    if (ticking_ == 0) sweep();
}

void RoutineScheduler::markDead(Entry& e) {
    e.dead = true;
    anyDead_ = true;
}

void RoutineScheduler::sweep() {
    // Every frame ends its tick here: with nothing stopped since, there is nothing to take out.
    if (!anyDead_) return;
    anyDead_ = false;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.dead) return false;
        // The handle does not own its frame; erasing the entry alone would leak it.
        if (e.handle) e.handle.destroy();
        e.handle = {};
        return true;
    });
    entries_.erase(it, entries_.end());
}

}  // namespace mr
