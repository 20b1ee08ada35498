/*
 * Snaps to the anchor's position at once but closes only part of the rotation gap each frame.
 */
#include "Torch.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ovelka {

void Torch::Reflect(TypeBuilder<Torch>& t) {
    t.Field("_offset", &Torch::_offset).Field("_torchPosition", &Torch::_torchPosition).Field("_speed", &Torch::_speed);
}

void Torch::Start() {
    if (_torchPosition) transform().SetPosition(_torchPosition->Position());
}

void Torch::Update() {
    if (!_torchPosition) return;
    transform().SetPosition(_torchPosition->Position());
    // At speed 5 a 0.02 s frame closes 0.1 of the gap; a 0.25 s frame gives 1.25, held to 1 to
    // prevent overshoot.
    const float fraction = std::clamp(_speed * engine().time().DeltaTime(), 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().Rotation(), _torchPosition->Rotation(), fraction));
}

}  // namespace ovelka
