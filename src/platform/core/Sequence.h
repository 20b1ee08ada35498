// Sequence.h: timed sequences as eager C++20 coroutines.
//
// RealtimeSequence waits in milliseconds of real time (co_await WaitMs(500)); it is not tied to a behaviour and runs
// to its end, so it must hold copies or Refs, never raw pointers to scene objects. A wait of 0 ms does not suspend.
//
// GameSequence waits in seconds of game time (co_await WaitSeconds(1.5f), co_await NextFrame()); it is started on a
// behaviour and stops (its frame is destroyed at the wait) when that behaviour's object is deactivated or destroyed.
//
// Both start eagerly: the steps before the first wait run inside the call that starts them. Either kind is written as
// a member function of a Component (the owner comes from *this) or as a function whose first parameter is the
// Engine& (real-time) or the owning Behaviour& (game-time).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <vector>

#include "Behaviour.h"

namespace ovelka {

class Engine;
Engine& EngineOf(const Component& c);

// Holds suspended sequences of one kind and resumes those that are due, oldest deadline first.
class SequenceScheduler {
public:
    ~SequenceScheduler();
    void Add(double due, std::coroutine_handle<> h, ObjectId owner = {});
    // Resumes each sequence waiting when the call began whose deadline is at or before now.
    void ResumeDue(double now);
    // Destroys the waiting sequences owned by any behaviour of the object (ended without resuming).
    void StopOwnedBy(const GameObject& object);
    void StopAll();
    size_t Waiting() const { return _waiting.size(); }

private:
    struct Entry {
        double due;
        uint64_t order;
        std::coroutine_handle<> handle;
        ObjectId owner;
    };
    std::vector<Entry> _waiting;
    std::vector<Entry> _due;  // scratch, kept to avoid allocating each frame
    uint64_t _nextOrder = 0;
};

SequenceScheduler& RealtimeScheduler(Engine& e);
SequenceScheduler& GameScheduler(Engine& e);
double RealNow(Engine& e);
double GameNow(Engine& e);

struct RealtimeSequence {
    struct promise_type {
        Engine* engine;
        template <class Self, class... A>
            requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
        promise_type(Self& self, A&&...) : engine(&EngineOf(self)) {}
        template <class... A>
        promise_type(Engine& e, A&&...) : engine(&e) {}

        RealtimeSequence get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

struct GameSequence {
    struct promise_type {
        Engine* engine;
        ObjectId owner;
        template <class Self, class... A>
            requires std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>
        promise_type(Self& self, A&&...) : engine(&EngineOf(self)), owner(self.Id()) {}

        GameSequence get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

// co_await inside a RealtimeSequence.
struct WaitMs {
    explicit WaitMs(int ms) : ms(ms) {}  // a constructor: clang takes no aggregate in parentheses
    int ms;
    bool await_ready() const noexcept { return ms <= 0; }
    void await_suspend(std::coroutine_handle<RealtimeSequence::promise_type> h) const {
        Engine& e = *h.promise().engine;
        RealtimeScheduler(e).Add(RealNow(e) + ms / 1000.0, h);
    }
    void await_resume() const noexcept {}
};

// co_await inside a GameSequence. A wait always lasts until a later pass of the sequence step, at least.
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<GameSequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

// co_await inside a GameSequence: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<GameSequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace ovelka
