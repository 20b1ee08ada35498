// Touches.h: the fingers on the screen, each frame: identifiers, phases, positions and the movement of the frame.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace ovelka::input {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
const char* TouchPhaseName(TouchPhase phase);

// Where a touch comes from: a finger on the screen, the mouse (touch simulation), or the desktop look (mouse motion
// with the pointer locked, the gamepad's right stick). Look touches never press UI controls.
enum class TouchSource : uint8_t { Screen, Mouse, Look };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    vec2 position{0};       // pixels, bottom-left origin
    vec2 delta{0};          // movement since the last frame
    vec2 startPosition{0};
    double startTime = 0;   // real seconds
    TouchSource source = TouchSource::Screen;
    bool IsActive() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }

private:
    friend class Touches;
    bool _endPending = false;  // lifted in the frame it began: ends in the next frame
    TouchPhase _endPhase = TouchPhase::Ended;
};

class Touches {
public:
    static constexpr int MouseFingerId = 100;  // the simulated touch of the left mouse button
    static constexpr int LookFingerId = 101;   // the desktop look's finger

    Touches() { _touches.reserve(32); }

    // Frame start: drops the touches that ended in the last frame, marks the others stationary, and ends those
    // that were lifted in the frame they began (so that every touch is seen as Began in one frame).
    void BeginFrame();
    void Down(int fingerId, vec2 position, double time, TouchSource source = TouchSource::Screen);
    void Move(int fingerId, vec2 position);
    void MoveBy(int fingerId, vec2 delta);
    void Up(int fingerId, vec2 position);
    void Cancel(int fingerId);

    // The current touches in the order their fingers went down, with those that ended in this frame.
    const std::vector<Touch>& All() const { return _touches; }
    // Touches whose finger is still down.
    int ActiveCount() const;
    // The latest touch of a finger, or null.
    const Touch* Find(int fingerId) const;
    bool IsDown(int fingerId) const;
    // The touch of the finger that went down while no other was down (look touches aside), until it is lifted.
    const Touch* Primary() const;
    // The smallest finger id from 0 up that no touch uses.
    int FreeFingerId() const;

private:
    Touch* FindMutable(int fingerId);
    void End(int fingerId, TouchPhase phase);
    std::vector<Touch> _touches;
    int _primaryId = -1;
};

}  // namespace ovelka::input
