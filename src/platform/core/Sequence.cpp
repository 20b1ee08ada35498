#include "Sequence.h"

#include <algorithm>

#include "Engine.h"

namespace ovelka {

SequenceScheduler::~SequenceScheduler() { StopAll(); }

// _waiting is kept latest deadline first, so the due entries are at its back and a frame with nothing due costs
// one comparison.
static bool Later(double dueA, uint64_t orderA, double dueB, uint64_t orderB) {
    return dueA != dueB ? dueA > dueB : orderA > orderB;
}

void SequenceScheduler::Add(double due, std::coroutine_handle<> h, ObjectId owner) {
    const Entry e{due, _nextOrder++, h, owner};
    auto at = std::upper_bound(_waiting.begin(), _waiting.end(), e,
                               [](const Entry& a, const Entry& b) { return Later(a.due, a.order, b.due, b.order); });
    _waiting.insert(at, e);
}

void SequenceScheduler::ResumeDue(double now) {
    // Only entries that were waiting when the pass began; a sequence that waits again joins a later pass.
    _due.clear();
    while (!_waiting.empty() && _waiting.back().due <= now + 1e-9) {
        _due.push_back(_waiting.back());
        _waiting.pop_back();
    }
    for (const Entry& e : _due) {
        if (!e.handle) continue;  // stopped by an earlier sequence of this pass
        if (e.owner.generation != 0) {
            // A game-time sequence whose behaviour went away while it waited ends here.
            auto* b = static_cast<Behaviour*>(ObjectTable::Resolve(e.owner));
            if (!b || !b->gameObject().ActiveInHierarchy()) {
                e.handle.destroy();
                continue;
            }
        }
        e.handle.resume();
    }
    _due.clear();
}

void SequenceScheduler::StopOwnedBy(const GameObject& object) {
    auto owned = [&](const Entry& e) {
        if (e.owner.generation == 0) return false;
        auto* c = static_cast<Component*>(ObjectTable::Resolve(e.owner));
        return !c || &c->gameObject() == &object;
    };
    for (auto& e : _waiting)
        if (owned(e)) e.handle.destroy();
    std::erase_if(_waiting, owned);
    for (auto& e : _due)  // due in the pass now running, not resumed yet
        if (e.handle && owned(e)) {
            e.handle.destroy();
            e.handle = nullptr;
        }
}

void SequenceScheduler::StopAll() {
    // Destroying a frame may destroy Refs and strings, never start new sequences; take the list first anyway.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& e : waiting) e.handle.destroy();
}

void WaitSeconds::await_suspend(std::coroutine_handle<GameSequence::promise_type> h) const {
    Engine& e = *h.promise().engine;
    GameScheduler(e).Add(GameNow(e) + seconds, h, h.promise().owner);
}

void NextFrame::await_suspend(std::coroutine_handle<GameSequence::promise_type> h) const {
    Engine& e = *h.promise().engine;
    GameScheduler(e).Add(GameNow(e), h, h.promise().owner);
}

}  // namespace ovelka
