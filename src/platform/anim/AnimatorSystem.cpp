/*
 * Steps the registered animators by the game time passed since the last call and keeps loaded
 * controllers by path, so animators naming the same asset share one.
 */
#include "AnimatorSystem.h"

#include <algorithm>

#include "Animator.h"
#include "platform/core/Engine.h"
#include "platform/gltf/GltfReader.h"
#include "platform/gltf/ModelLibrary.h"

namespace ovelka::anim {

AnimatorSystem::AnimatorSystem(Engine& engine) : _engine(engine), _lastTime(engine.time().GameTime()) {}

void AnimatorSystem::Animate(float) {
    // Measured on the engine's game clock, so that exit times fall on the frame they are due.
    const double now = _engine.time().GameTime();
    const double step = now - _lastTime;
    _lastTime = now;
    // Runs in order of registration. Add and Remove change this same vector, so neither may be
    // called from within Advance.
    for (Animator* a : _animators) a->Advance(step);
}

std::shared_ptr<const AnimatorController> AnimatorSystem::Load(const AssetPath& path) {
    if (auto it = _controllers.find(path.path); it != _controllers.end()) return it->second;
    auto findModel = [this](const std::string& model) {
        auto* library = _engine.Get<gltf::ModelLibrary>();
        // Without a model library the file is read directly.
        return library ? library->Find(model) : gltf::LoadGlb(_engine.AssetPath(model), model);
    };
    auto result = AnimatorController::Load(_engine.AssetPath(path.path), path.path, findModel);
    if (!result) _engine.log().Error(result.Error());
    // A failure is stored as null, so later requests find the entry and neither read nor log
    // again.
    return _controllers[path.path] = result ? *result : nullptr;
}

void AnimatorSystem::Add(Animator& animator) { _animators.push_back(&animator); }

void AnimatorSystem::Remove(Animator& animator) { std::erase(_animators, &animator); }

}  // namespace ovelka::anim
