#include "Sequence.h"

#include <algorithm>

#include "Engine.h"

namespace ovelka {

SequenceScheduler::~SequenceScheduler() { StopAll(); }

void SequenceScheduler::Add(double due, std::coroutine_handle<> h, ObjectId owner) {
    _waiting.push_back({due, _nextOrder++, h, owner});
}

void SequenceScheduler::ResumeDue(double now) {
    _due.clear();
    // Only entries that were waiting when the pass began; a sequence that waits again joins the next pass.
    size_t keep = 0;
    for (size_t i = 0; i < _waiting.size(); ++i) {
        if (_waiting[i].due <= now + 1e-9) {
            _due.push_back(_waiting[i]);
        } else {
            _waiting[keep++] = _waiting[i];
        }
    }
    _waiting.resize(keep);
    if (_due.empty()) return;
    std::sort(_due.begin(), _due.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (size_t i = 0; i < _due.size(); ++i) {
        const Entry e = _due[i];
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
