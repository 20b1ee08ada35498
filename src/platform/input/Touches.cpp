/*
 * Keeps the list of current touches and moves each through its phases, one frame at a time.
 * BeginFrame comes first and retires or resets the touches of the last frame; Down, Move, Up and
 * Cancel then apply the new events. A touch that ends in the frame it began is held back, so that
 * readers see both Began and the end. _primaryId names the leading touch, or is -1.
 */
#include "Touches.h"

#include <algorithm>

namespace ovelka::input {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

void Touches::BeginFrame() {
    // Removal comes before pending ends are applied; the other way round, a quick tap would vanish
    // before its Ended phase was seen.
    std::erase_if(_touches, [this](const Touch& t) {
        if (t.IsActive()) return false;
        if (t.fingerId == _primaryId) _primaryId = -1;
        return true;
    });
    for (Touch& t : _touches) {
        t.delta = vec2(0);
        t.phase = t._endPending ? t._endPhase : TouchPhase::Stationary;
        t._endPending = false;
    }
}

Touch* Touches::FindMutable(int fingerId) {
    // Searches from the newest, as a finished touch may still be listed under the same id.
    for (auto it = _touches.rbegin(); it != _touches.rend(); ++it)
        if (it->fingerId == fingerId) return &*it;
    return nullptr;
}

const Touch* Touches::Find(int fingerId) const { return const_cast<Touches*>(this)->FindMutable(fingerId); }

bool Touches::IsDown(int fingerId) const {
    const Touch* t = Find(fingerId);
    return t && t->IsActive() && !t->_endPending;
}

void Touches::Down(int fingerId, vec2 position, double time, TouchSource source) {
    if (IsDown(fingerId)) return Move(fingerId, position);
    Touch t;
    t.fingerId = fingerId;
    t.position = t.startPosition = position;
    t.startTime = time;
    t.source = source;
    const Touch* primary = Primary();
    // Look touches never become primary, and an active primary keeps its place.
    if (source != TouchSource::Look && (!primary || !primary->IsActive())) _primaryId = fingerId;
    _touches.push_back(t);
}

void Touches::Move(int fingerId, vec2 position) {
    if (Touch* t = FindMutable(fingerId)) MoveBy(fingerId, position - t->position);
}

void Touches::MoveBy(int fingerId, vec2 delta) {
    Touch* t = FindMutable(fingerId);
    if (!t || !t->IsActive() || t->_endPending) return;
    t->position += delta;
    t->delta += delta;
    // Began outlasts movement for the whole frame; only the position and delta change.
    if (t->phase != TouchPhase::Began && (delta.x != 0 || delta.y != 0)) t->phase = TouchPhase::Moved;
}

void Touches::Up(int fingerId, vec2 position) {
    // The last move must precede End, since MoveBy ignores a touch that has ended.
    Move(fingerId, position);
    End(fingerId, TouchPhase::Ended);
}

void Touches::Cancel(int fingerId) { End(fingerId, TouchPhase::Canceled); }

void Touches::End(int fingerId, TouchPhase phase) {
    Touch* t = FindMutable(fingerId);
    if (!t || !t->IsActive() || t->_endPending) return;
    if (t->phase == TouchPhase::Began) {
        t->_endPending = true;
        t->_endPhase = phase;
    } else {
        t->phase = phase;
    }
}

int Touches::ActiveCount() const {
    return int(std::count_if(_touches.begin(), _touches.end(), [](const Touch& t) { return t.IsActive(); }));
}

const Touch* Touches::Primary() const { return _primaryId < 0 ? nullptr : Find(_primaryId); }

int Touches::FreeFingerId() const {
    // Finished touches still in the list also block their id.
    for (int id = 0;; ++id)
        if (!Find(id)) return id;
}

}  // namespace ovelka::input
