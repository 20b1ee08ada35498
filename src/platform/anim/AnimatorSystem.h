// AnimatorSystem.h: advances every live Animator on game time, after the tweens; reads controller assets once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimatorController.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/System.h"

namespace ovelka {
class Engine;
}

namespace ovelka::anim {

class Animator;

class AnimatorSystem final : public System {
public:
    explicit AnimatorSystem(Engine& engine);

    void Animate(float dt) override;

    // The controller at path under the asset folder, shared by every animator that names it. A bad file gives null,
    // with its error logged the first time it is asked for.
    std::shared_ptr<const AnimatorController> Load(const AssetPath& path);

    // Animators are advanced while they are enabled and active, in the order they became so.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const { return _animators.size(); }

private:
    Engine& _engine;
    std::vector<Animator*> _animators;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
    double _lastTime;
};

}  // namespace ovelka::anim
