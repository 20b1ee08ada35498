/*
 * Moves three settings between the store, the controls of a panel and the engine. Start fills the
 * controls from the store and listens to them; a change goes through its setter into the store,
 * and Changed then has ApplyStored read all three back and hand them to the input and audio
 * systems. The store is thus the one source of the values, and a setter must write it before it
 * calls Changed.
 */
#include "PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka {

void PlayerSettings::Reflect(TypeBuilder<PlayerSettings>& t) {
    t.Field("_lookSensitivity", &PlayerSettings::_lookSensitivity)
        .Field("_masterVolume", &PlayerSettings::_masterVolume)
        .Field("_invertLook", &PlayerSettings::_invertLook)
        .Method("SetLookSensitivity", &PlayerSettings::SetLookSensitivity)
        .Method("SetMasterVolume", &PlayerSettings::SetMasterVolume)
        .Method("SetInvertLook", &PlayerSettings::SetInvertLook);
}

namespace {
// The finite test comes first because a NaN passes through clamp unchanged. For the sensitivity, a
// stored 5 gives 3, a 0 gives 0.2 and a NaN the fallback, 1.
float Stored(const Settings& settings, const char* key, float fallback, float low, float high) {
    const float v = settings.GetFloat(key, fallback);
    return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}
}  // namespace

float PlayerSettings::LookSensitivity(const Settings& settings) {
    return Stored(settings, kLookSensitivityKey, 1, kMinLookSensitivity, kMaxLookSensitivity);
}

float PlayerSettings::MasterVolume(const Settings& settings) { return Stored(settings, kMasterVolumeKey, 1, 0, 1); }

bool PlayerSettings::InvertLook(const Settings& settings) { return settings.GetInt(kInvertLookKey, 0) != 0; }

void PlayerSettings::ApplyStored(Engine& engine) {
    const Settings& settings = engine.settings();
    if (auto* input = engine.Get<input::InputSystem>())
        input->SetLookGain(LookSensitivity(settings), InvertLook(settings));
    if (auto* audio = engine.Get<AudioSystem>()) audio->SetMasterVolume(MasterVolume(settings));
}

void PlayerSettings::Start() {
    const Settings& settings = engine().settings();
    const Ref<PlayerSettings> self(this);
    if (ui::Slider* s = _lookSensitivity.Get()) {
        // Filled without notifying, so that showing the stored value does not count as a change
        // and get written back.
        s->SetValueWithoutNotify(LookSensitivity(settings));
        s->OnValueChanged().AddListener([self, s] {
            if (self) self->SetLookSensitivity(s->Value());
        });
    }
    if (ui::Slider* s = _masterVolume.Get()) {
        s->SetValueWithoutNotify(MasterVolume(settings));
        s->OnValueChanged().AddListener([self, s] {
            if (self) self->SetMasterVolume(s->Value());
        });
    }
    // Changed skips the save while a slider is held, so the release has to make up for it.
    for (const Ref<ui::Slider>& slider : {_lookSensitivity, _masterVolume})
        if (ui::Slider* s = slider.Get())
            s->OnRelease().AddListener([self] {
                if (self) self->SaveChanges();
            });
    if (ui::Dropdown* d = _invertLook.Get()) {
        d->ClearOptions();
        // The order carries the meaning: index 0 is off and 1 is on, as the two lines below take
        // it.
        d->AddOptions({"Off", "On"});
        d->SetValueWithoutNotify(InvertLook(settings) ? 1 : 0);
        d->OnValueChanged().AddListener([self, d] {
            if (self) self->SetInvertLook(d->Value() == 1);
        });
    }
}

void PlayerSettings::SetLookSensitivity(float sensitivity) {
    // A NaN or infinity is dropped and the stored value stays; other values are clamped, so 5 is
    // kept as 3.
    if (!std::isfinite(sensitivity)) return;
    engine().settings().SetFloat(kLookSensitivityKey, std::clamp(sensitivity, kMinLookSensitivity, kMaxLookSensitivity));
    Changed();
}

void PlayerSettings::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) return;
    engine().settings().SetFloat(kMasterVolumeKey, std::clamp(volume, 0.0f, 1.0f));
    Changed();
}

void PlayerSettings::SetInvertLook(bool invert) {
    engine().settings().SetInt(kInvertLookKey, invert ? 1 : 0);
    Changed();
}

void PlayerSettings::Changed() {
    ApplyStored(engine());
    // A drag changes the value every frame; it is saved once, when the slider lets go.
    if (!SliderHeld()) engine().settings().Save();
}

bool PlayerSettings::SliderHeld() const {
    return (_lookSensitivity && _lookSensitivity->Held()) || (_masterVolume && _masterVolume->Held());
}

void PlayerSettings::SaveChanges() {
    // Runs on release and on disable; the test spares a write when nothing has changed since the
    // last save.
    if (engine().settings().Unsaved()) engine().settings().Save();
}

}  // namespace ovelka
