// Sections: starting | records (slots, generations, release) | the frame pass | handles' operations.
#include "TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ovelka::tween {

namespace {

// Ten steps of 0.1 add up to slightly less than 1, so without this a one-second tween would need
// another frame.
constexpr double Epsilon = 1e-9;  // a tween this close to its end has reached it (sums of frame times round)

vec3 Snap(vec3 v, bool snapping) { return snapping ? glm::round(v) : v; }
float Snap(float v, bool snapping) { return snapping ? std::round(v) : v; }

// Infinity lets the end tests fail by themselves for endless loops, with no special case.
double FullLength(int loops, float duration) {
    return loops < 0 ? std::numeric_limits<double>::infinity() : double(duration) * loops;
}

std::string NameOf(const Object& o) {
    if (auto* c = dynamic_cast<const Component*>(&o)) return c->gameObject().Name();
    if (auto* g = dynamic_cast<const GameObject*>(&o)) return g->Name();
    return "an object";
}

}  // namespace

// Starting from the present game time keeps the first step from covering all the time before the
// system existed.
TweenSystem::TweenSystem(Engine& engine) : _engine(engine), _lastTime(engine.time().GameTime()) {}

TweenSystem* TweenSystem::Of(Engine& engine) {
    TweenSystem* s = engine.Get<TweenSystem>();
    if (!s) engine.log().Error("tween: no TweenSystem is installed in this engine; the tween does nothing");
    return s;
}

// ---- Starting

uint32_t TweenSystem::Allocate(Kind kind, const Object& target, float duration) {
    // The negated test also catches NaN.
    if (!(duration >= 0)) {
        _engine.log().Warning("tween of '" + NameOf(target) + "': duration " + std::to_string(duration) +
                              " is not a number of seconds >= 0; it ends at once");
        duration = 0;
    }
    // Records live in fixed blocks, so a reference to one stays valid when a getter or setter
    // starts more tweens and the storage grows.
    if (_free.empty()) {
        _blocks.push_back(std::make_unique<std::array<Record, BlockSize>>());
        for (uint32_t i = BlockSize; i-- > 0;) _free.push_back(_capacity + i);  // lowest index first
        _capacity += BlockSize;
    }
    // Apart from its generation, a reused slot holds defaults, because Release reset it.
    const uint32_t index = _free.back();
    _free.pop_back();
    Record& r = At(index);
    r.status = Status::Active;
    r.kind = kind;
    r.target = target.Id();
    r.duration = duration;
    r.created = _engine.time().GameTime();
    _active.push_back(index);
    return index;
}

Tween TweenSystem::Start(Kind kind, Transform& t, vec4 to, float duration, int axis) {
    const uint32_t index = Allocate(kind, t, duration);
    Record& r = At(index);
    r.to = to;
    r.axis = uint8_t(axis);
    return Handle(index);
}

// The target serves as a lifetime guard: once it no longer resolves, neither get nor set is
// called.
Tween TweenSystem::StartFloat(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                              float duration) {
    const uint32_t index = Allocate(Kind::Float, target, duration);
    Record& r = At(index);
    r.to.x = to;
    r.get = std::move(get);
    r.set = std::move(set);
    return Handle(index);
}

Sequence TweenSystem::NewSequence() {
    const uint32_t index = Allocate(Kind::Sequence, *this, 0);
    Record& r = At(index);
    // Allocate needed some object, but a sequence has no target of its own and Goto never resolves
    // one for it. Its duration starts at 0 and grows in Add.
    r.target = {};
    r.ease = Ease::Linear;  // a sequence's own time runs evenly; its content has the curves
    return Sequence(this, index, r.generation);
}

// ---- Records: a slot's generation changes when its tween ends, so old handles name nothing

TweenSystem::Record* TweenSystem::Find(const Tween& h) {
    // Before the first block exists even index 0, which a default handle carries, is out of range.
    if (h._index >= _capacity) return nullptr;
    Record& r = At(h._index);
    return r.generation == h._generation && r.status == Status::Active ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Find(const Tween& h) const {
    return const_cast<TweenSystem*>(this)->Find(h);
}

// A tween outside any sequence is its own root.
const TweenSystem::Record& TweenSystem::Root(const Record& r) const {
    const Record* p = &r;
    while (p->parent >= 0) p = &At(uint32_t(p->parent));
    return *p;
}

std::string TweenSystem::Describe(const Record& r) const {
    if (r.kind == Kind::Sequence) return "a sequence";
    const Object* o = ObjectTable::Resolve(r.target);
    return o ? "the tween of '" + NameOf(*o) + "'" : "a tween";
}

// Ends the handles at once but keeps the slot until the cleanup in AfterUpdate, so indices held by
// the running pass or by a parent still name the same record. The early return keeps the
// generation from moving twice.
void TweenSystem::MarkDead(Record& r) {
    if (r.status != Status::Active) return;
    r.status = Status::Dead;
    if (++r.generation == 0) r.generation = 1;  // generation 0 is the default handle's
    for (const Child& c : r.children) MarkDead(At(c.index));
}

// Content is no longer in the active list, so its sequence has to release it, before the reset
// empties the list of children. A child killed earlier keeps its slot until then, which prevents
// its index from being reused under a running sequence.
void TweenSystem::Release(uint32_t index) {
    Record& r = At(index);
    for (const Child& c : r.children) Release(c.index);
    const uint32_t generation = r.generation;
    r = Record{};
    // Carrying the generation over is what keeps old handles from matching the slot's next tween.
    r.generation = generation;
    _free.push_back(index);
}

void TweenSystem::KillAll() {
    for (uint32_t index : _active) MarkDead(At(index));
}

// Counts a sequence as one, without its content, and skips dead records that await release.
size_t TweenSystem::ActiveCount() const {
    return size_t(std::count_if(_active.begin(), _active.end(),
                                [this](uint32_t i) { return At(i).status == Status::Active; }));
}

// ---- The frame pass

void TweenSystem::AfterUpdate(float) {
    // The step comes from the game clock, not from the parameter.
    const double now = _engine.time().GameTime();
    const double step = now - _lastTime;
    _lastTime = now;
    // A snapshot: tweens started during the pass (by a setter) begin in the next one.
    _pass = _active;
    for (uint32_t index : _pass) Advance(index, now, step);
    // Runs after all tweens have moved, so callbacks see the frame's final values. Tweens they
    // start join the active list and first move in the next pass.
    for (auto& callback : _callbacks) callback();
    _callbacks.clear();
    // Compacts in place and keeps the starting order, so that of two tweens on one value the later
    // one still writes last.
    size_t kept = 0;
    for (uint32_t index : _active) {
        if (At(index).status == Status::Active) {
            _active[kept++] = index;
        } else {
            Release(index);
        }
    }
    _active.resize(kept);
}

void TweenSystem::Advance(uint32_t index, double now, double step) {
    Record& r = At(index);
    // Something earlier in the pass may have killed this tween or put it into a sequence after the
    // snapshot was taken.
    if (r.status != Status::Active || r.parent >= 0) return;
    if (r.elapsed < 0) {
        // Started at 10.00 and first run at 10.02, it begins 0.02 seconds in.
        r.elapsed = std::max(0.0, now - r.created);  // its first frame: counted from when it was started
    } else if (r.paused) {
        return;
    } else {
        r.elapsed += step;
    }
    const double full = FullLength(r.loops, r.duration);
    // Near the end it jumps to the exact full length, so the last value written is the end value
    // and not one just short of it.
    const bool done = r.elapsed >= full - Epsilon;
    if (!Goto(r, done ? full : r.elapsed)) return MarkDead(r);  // its target is gone: it ends quietly
    // A setter called by Goto may have killed the tween, and then it must not report completion.
    if (done && r.status == Status::Active) {
        if (r.onComplete) _callbacks.push_back(std::move(r.onComplete));
        MarkDead(r);
    }
}

// Places the record at an absolute time since its start, so the result does not depend on the
// frame steps. Returns false when the target is gone or a sequence has no live content left; the
// caller then marks the record dead.
bool TweenSystem::Goto(Record& r, double time) {
    // Which loop time falls in, and how far into it; the end of the last loop from the run's end on.
    double loop, fraction;
    // With duration 2 and 3 loops, time 5 is loop 2 at fraction 0.5. Time 6 must be loop 2 at
    // fraction 1, because the division would give loop 3 at 0 and jump back to the start. This
    // branch also avoids dividing by a zero duration.
    if (r.duration <= 0 || time >= FullLength(r.loops, r.duration)) {
        loop = r.loops < 0 ? 0 : r.loops - 1;
        fraction = 1;
    } else {
        loop = std::floor(time / r.duration);
        fraction = time / r.duration - loop;
    }
    // Loops count from 0, so the odd ones run backwards and a two-loop Yoyo ends on its start
    // value.
    if (r.loopType == LoopType::Yoyo && (int64_t(loop) & 1)) fraction = 1 - fraction;
    // Linear time skips the float curve, which keeps a long sequence's position in double
    // precision.
    const double eased = r.ease == Ease::Linear ? fraction : Evaluate(r.ease, float(fraction));
    if (r.kind == Kind::Sequence) return GotoSequence(r, eased * r.duration);

    Object* target = ObjectTable::Resolve(r.target);
    if (!target) return false;
    // The start value is read on the first move and not at creation, so a tween in a sequence
    // starts from what the earlier ones left.
    if (!r.started) {
        Capture(r, *target);
        r.started = true;
    }
    Apply(r, *target, float(eased));
    return true;
}

// Moves each child to its own local time for this position. With one-second tweens A at 0 and B at
// 1, position 1.5 puts A at 1 and B at 0.5. A restart to 0.2 counts as backwards: B returns to 0
// first, then A goes to 0.2.
bool TweenSystem::GotoSequence(Record& r, double position) {
    // Set before anything moves, so that Add refuses content from a setter and the list cannot
    // change during the loop.
    r.started = true;
    // Forwards the content is moved in order, backwards in reverse, so that of two tweens of one value the one
    // nearer the position writes last.
    const bool forward = position >= r.cursor;
    r.cursor = position;
    const size_t n = r.children.size();
    size_t alive = 0;
    for (size_t k = 0; k < n; ++k) {
        const Child c = r.children[forward ? k : n - 1 - k];
        Record& child = At(c.index);
        if (child.status != Status::Active) continue;
        if (child.kind != Kind::Sequence && !ObjectTable::Resolve(child.target)) {
            MarkDead(child);  // its target is gone, whether or not the sequence is moving it now
            continue;
        }
        ++alive;
        // Waiting also delays Capture until the child's turn. Once reached, a child is instead
        // clamped to its start when the position falls before it.
        if (child.local < 0 && position < c.start) continue;  // not reached yet
        const double full = FullLength(child.loops, child.duration);
        const double local = std::clamp(position - c.start, 0.0, full);
        // A child resting at either end is not written again, so it does not fight other tweens or
        // code that move the same object.
        if (local == child.local) continue;
        // True on the step that arrives at the end. A restart lowers the local time, so the next
        // loop can trigger it again.
        const bool reachesEnd = local >= full && child.local < full;
        child.local = local;
        if (!Goto(child, local)) {
            MarkDead(child);
            --alive;
            continue;
        }
        // Copied, not moved, because a looping sequence may need the callback again.
        if (reachesEnd && child.onComplete && child.status == Status::Active) _callbacks.push_back(child.onComplete);
    }
    // Children that have finished stay active for replay, so only killed ones and those without a
    // target count as ended. An empty sequence returns true and can complete normally.
    return n == 0 || alive > 0;  // a sequence whose content has all ended ends too
}

// The cast relies on Start taking a Transform for the kinds other than Float and Sequence.
// Single-axis kinds keep their value in x, whichever axis they move.
void TweenSystem::Capture(Record& r, Object& target) {
    if (r.kind == Kind::Float) {
        r.from.x = r.get();
        return;
    }
    auto& t = static_cast<Transform&>(target);
    switch (r.kind) {
        case Kind::Position: r.from = vec4(t.Position(), 0); break;
        case Kind::LocalPosition: r.from = vec4(t.LocalPosition(), 0); break;
        case Kind::PositionAxis: r.from.x = t.Position()[r.axis]; break;
        case Kind::LocalPositionAxis: r.from.x = t.LocalPosition()[r.axis]; break;
        case Kind::Rotation: r.from = PackQuat(t.Rotation()); break;
        case Kind::LocalRotation: r.from = PackQuat(t.LocalRotation()); break;
        case Kind::EulerRotation: r.from = vec4(t.EulerAngles(), 0); break;
        case Kind::LocalEulerRotation: r.from = vec4(t.LocalEulerAngles(), 0); break;
        case Kind::LocalScale: r.from = vec4(t.LocalScale(), 0); break;
        case Kind::LocalScaleAxis: r.from.x = t.LocalScale()[r.axis]; break;
        case Kind::Float:
        case Kind::Sequence: break;
    }
}

void TweenSystem::Apply(Record& r, Object& target, float e) {
    const auto value = [&] { return Snap(glm::mix(r.from.x, r.to.x, e), r.snapping); };
    const auto vector = [&] { return Snap(glm::mix(vec3(r.from), vec3(r.to), e), r.snapping); };
    const auto rotation = [&] {
        // At the end the target itself is used, free of any rounding from slerp.
        return e >= 1 ? UnpackQuat(r.to) : glm::slerp(UnpackQuat(r.from), UnpackQuat(r.to), e);
    };
    if (r.kind == Kind::Float) return r.set(value());
    auto& t = static_cast<Transform&>(target);
    switch (r.kind) {
        case Kind::Position: t.SetPosition(vector()); break;
        case Kind::LocalPosition: t.SetLocalPosition(vector()); break;
        // Reads the present position again and replaces one component, so tweens on different axes
        // of one object can run together.
        case Kind::PositionAxis: {
            vec3 p = t.Position();
            p[r.axis] = value();
            t.SetPosition(p);
            break;
        }
        case Kind::LocalPositionAxis: {
            vec3 p = t.LocalPosition();
            p[r.axis] = value();
            t.SetLocalPosition(p);
            break;
        }
        case Kind::Rotation: t.SetRotation(rotation()); break;
        case Kind::LocalRotation: t.SetLocalRotation(rotation()); break;
        // Mixes the angles themselves, so 0 to 360 makes a full turn, which slerp between the two
        // equal rotations would not.
        case Kind::EulerRotation: t.SetRotation(FromEuler(vector())); break;
        case Kind::LocalEulerRotation: t.SetLocalRotation(FromEuler(vector())); break;
        case Kind::LocalScale: t.SetLocalScale(vector()); break;
        case Kind::LocalScaleAxis: {
            vec3 s = t.LocalScale();
            s[r.axis] = value();
            t.SetLocalScale(s);
            break;
        }
        case Kind::Float:
        case Kind::Sequence: break;
    }
}

// ---- Handles' operations

void TweenSystem::SetLoops(const Tween& h, int count, LoopType type) {
    Record* r = Find(h);
    if (!r) return;
    // The sequence's length and the start of later content were worked out from the loops when the
    // child was added.
    if (r->parent >= 0)
        return _engine.log().Warning("tween: " + Describe(*r) +
                                     " is inside a sequence; set its loops before adding it");
    if (count == 0 || count < -1) {
        _engine.log().Warning("tween: loop count " + std::to_string(count) + " for " + Describe(*r) +
                              " must be -1 (for ever) or at least 1; it plays once");
        count = 1;
    }
    r->loops = count;
    r->loopType = type;
}

void TweenSystem::SetPaused(const Tween& h, bool paused) {
    Record* r = Find(h);
    if (!r) return;
    // Advance tests the flag for top-level records, so setting it on a child would do nothing.
    if (r->parent >= 0)
        return _engine.log().Warning("tween: " + Describe(*r) +
                                     " is inside a sequence; pause or play the sequence instead");
    r->paused = paused;
}

// Killing one child leaves its time on the timeline as a gap; the rest keep their starts.
void TweenSystem::Kill(const Tween& h) {
    if (Record* r = Find(h)) MarkDead(*r);
}

void TweenSystem::Add(const Sequence& s, const Tween& t, float at, bool join) {
    Record* seq = Find(s);
    if (!seq) return;
    Record* child = Find(t);
    const auto refuse = [&](const std::string& why) { _engine.log().Warning("Sequence: " + why + "; not added"); };
    if (!child) return refuse("the tween to add is not active");
    if (child == seq) return refuse("a sequence cannot contain itself");
    // A parent has already taken this sequence's length, so content added now would not fit it.
    // The same test prevents cycles: if A holds B, then A cannot be added to B.
    if (seq->started || seq->parent >= 0)
        return refuse("content goes into a sequence only before its first frame and while it is on its own");
    // A non-negative elapsed time means the tween has had its first frame on its own.
    if (child->parent >= 0 || child->elapsed >= 0)
        return refuse(Describe(*child) + " is already playing or inside a sequence");
    if (!std::isfinite(child->duration)) return refuse(Describe(*child) + " lasts for ever");
    if (child->loops < 0) {
        _engine.log().Warning("Sequence: " + Describe(*child) + " loops for ever; inside a sequence it plays once");
        child->loops = 1;
    }
    // Appending A of 1 second and B of 2 gives starts 0 and 1 and length 3. Joining C of 3 seconds
    // starts it at 1 with B and makes the length 4, where the next append goes.
    const float start = join ? seq->joinAt : at >= 0 ? at : seq->duration;
    seq->joinAt = start;
    seq->duration = std::max(seq->duration, float(start + FullLength(child->loops, child->duration)));
    seq->children.push_back({t._index, start});
    child->parent = int32_t(s._index);
    // Searches from the back, where a newly started tween usually is. Once off the active list,
    // the child is moved and released by its sequence alone.
    if (auto it = std::find(_active.rbegin(), _active.rend(), t._index); it != _active.rend())
        _active.erase(std::next(it).base());
}

}  // namespace ovelka::tween
