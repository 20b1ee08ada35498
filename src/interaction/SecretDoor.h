// SecretDoor.h: slides away with a rock drag once every wheel is aligned (SecretDoor), and a bookshelf that slides
// when a configured event calls it (MoveBookshelf). Each move goes by the same displacement again if repeated.
#pragma once

#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class SecretDoor : public Behaviour {
public:
    static void Reflect(TypeBuilder<SecretDoor>& t);
    void Start() override;
    // After the delay: the rock drag at the door, then a 4 s move by the displacement.
    void OpenSecretDoor();

private:
    static RealtimeSequence Open(Engine& engine, Ref<Transform> door, vec3 displacement, int delayMs);
    vec3 _movePosition{0};  // [Units: m] the displacement in world space
    int _delay = 400;       // [Limit: >= 0] [Units: ms of real time]
};

class MoveBookshelf : public Behaviour {
public:
    static void Reflect(TypeBuilder<MoveBookshelf>& t);
    // After the delay: a silent 3 s move by the displacement.
    void Move();

private:
    static RealtimeSequence Slide(Engine& engine, Ref<Transform> shelf, vec3 displacement, int delayMs);
    vec3 _movePosition{0};  // [Units: m] the displacement in world space
    int _delay = 400;       // [Limit: >= 0] [Units: ms of real time]
};

}  // namespace ovelka
