// TweenSystem.h: runs every tween and sequence on game time, after the frame's game-time sequences. Tweens.h holds
// the functions that game code starts tweens with, Tween.h the handles they return.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tween.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace ovelka {
class Engine;
class Transform;
}  // namespace ovelka

namespace ovelka::tween {

// What a tween writes, and in which space. Rotations to a quaternion turn the shortest way; Euler rotations
// interpolate the angles themselves and so can turn beyond 360 degrees.
enum class Kind : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,       // one world coordinate
    LocalPositionAxis,  // one coordinate local to the parent
    Rotation,
    LocalRotation,
    EulerRotation,
    LocalEulerRotation,
    LocalScale,
    LocalScaleAxis,
    Float,  // through a getter and a setter
    Sequence,
};

// A quaternion in a tween's vec4 value, and back.
inline vec4 PackQuat(quat q) { return {q.x, q.y, q.z, q.w}; }
inline quat UnpackQuat(vec4 v) { return quat(v.w, v.x, v.y, v.z); }

class TweenSystem final : public System, public Object {
public:
    explicit TweenSystem(Engine& engine);

    // A tween of transform t to `to` (xyz for vectors and Euler angles, x for one axis, xyzw for a quaternion).
    Tween Start(Kind kind, Transform& t, vec4 to, float duration, int axis = 0);
    // A tween of a float read through get when it starts and written through set; it ends once target is gone.
    Tween StartFloat(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                     float duration);
    Sequence NewSequence();

    // Kills every tween and sequence where it stands.
    void KillAll();
    // Tweens and sequences running on their own (not counting the content of sequences).
    size_t ActiveCount() const;

    void AfterUpdate(float dt) override;

    Engine& engine() const { return _engine; }
    // The tween system installed in engine; null, with an error logged, when there is none.
    static TweenSystem* Of(Engine& engine);

private:
    friend class Tween;
    friend class Sequence;

    enum class Status : uint8_t { Free, Active, Dead };
    struct Child {
        uint32_t index;
        float start;  // seconds from the start of the sequence
    };
    struct Record {
        uint32_t generation = 1;
        Status status = Status::Free;
        Kind kind = Kind::Float;
        Ease ease = DefaultEase;
        LoopType loopType = LoopType::Restart;
        uint8_t axis = 0;
        bool started = false;  // start value captured (sequences: first frame played)
        bool paused = false;
        int loops = 1;
        float duration = 0;  // one loop
        int32_t parent = -1;  // the sequence holding it
        double created = 0;   // game time when started
        double elapsed = -1;  // on its own: seconds played; < 0 before its first frame
        double local = -1;    // inside a sequence: the time it was last moved to; < 0 before it was reached
        double cursor = -1;   // sequences: the position last played
        float joinAt = 0;     // sequences: where Join places a tween
        bool snapping = false;
        ObjectId target;
        vec4 from{0}, to{0};
        std::function<void()> onComplete;
        std::function<float()> get;
        std::function<void(float)> set;
        std::vector<Child> children;
    };
    static constexpr uint32_t BlockSize = 256;  // records never move: setters may start tweens mid-pass

    Record& At(uint32_t index) { return (*_blocks[index / BlockSize])[index % BlockSize]; }
    const Record& At(uint32_t index) const { return (*_blocks[index / BlockSize])[index % BlockSize]; }
    // The active record a handle names, or null.
    Record* Find(const Tween& handle);
    const Record* Find(const Tween& handle) const;
    Tween Handle(uint32_t index) { return Tween(this, index, At(index).generation); }
    uint32_t Allocate(Kind kind, const Object& target, float duration);
    void Release(uint32_t index);
    void MarkDead(Record& r);
    const Record& Root(const Record& r) const;
    std::string Describe(const Record& r) const;

    // The frame pass: a tween on its own advances by the frame's time; Goto moves any tween to a time of its run.
    void Advance(uint32_t index, double now, double step);
    bool Goto(Record& r, double time);
    bool GotoSequence(Record& r, double position);
    void Capture(Record& r, Object& target);
    void Apply(Record& r, Object& target, float eased);

    // Handles' operations.
    void SetLoops(const Tween& h, int count, LoopType type);
    void SetPaused(const Tween& h, bool paused);
    void Kill(const Tween& h);
    void Add(const Sequence& s, const Tween& t, float at, bool join);

    Engine& _engine;
    std::vector<std::unique_ptr<std::array<Record, BlockSize>>> _blocks;
    uint32_t _capacity = 0;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;  // tweens and sequences on their own, in start order
    std::vector<uint32_t> _pass;    // the snapshot of _active that a frame pass walks
    std::vector<std::function<void()>> _callbacks;  // completions of this pass
    double _lastTime = 0;
};

}  // namespace ovelka::tween
