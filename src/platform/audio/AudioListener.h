// AudioListener.h: where sounds are heard from; belongs on the main camera (the object tagged "MainCamera").
#pragma once

#include "platform/core/Behaviour.h"

namespace ovelka {

class AudioSystem;

class AudioListener : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

private:
    AudioSystem* _system = nullptr;
};

}  // namespace ovelka
