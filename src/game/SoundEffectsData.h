// SoundEffectsData.h: the catalogue of shared sound effects, a JSON asset that gives each effect a clip and a
// volume (assets/audio/SoundEffectsData.json).
//
//   {"SoundEffects": [{"SoundEffectType": "DoorOpen", "Clip": "audio/effects/DoorOpen.ogg", "Volume": 0.8}, ...]}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SoundEffectType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Result.h"

namespace ovelka {

class SoundEffectsData {
public:
    struct SoundEffect {
        ovelka::SoundEffectType SoundEffectType = ovelka::SoundEffectType::GlassBottle;
        AssetPath Clip;    // required
        float Volume = 1;  // scale of the one-shot play, times the source's own volume [Limit: 0..2]
    };

    std::vector<SoundEffect> SoundEffects;  // in authoring order; a type listed twice is served by its last entry

    // Reads and checks the catalogue at path (relative to assetDir): the entries' types, that every clip exists,
    // the volumes' range. An error naming the file, the entry and the field when anything is wrong.
    static Result<std::shared_ptr<const SoundEffectsData>> Load(const std::string& assetDir, const std::string& path);
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// A configured catalogue: its asset path in scene files. It is read and checked while the scene loads, so a broken
// catalogue fails the load with the scene file, the object and the field named.
template <>
struct FieldTraits<std::shared_ptr<const SoundEffectsData>> {
    static constexpr const char* Kind = "SoundEffectsData";
    static void Read(const Json& j, std::shared_ptr<const SoundEffectsData>& out, FieldReader& r);
    static Json Write(const std::shared_ptr<const SoundEffectsData>& data) {
        return data ? Json(data->Path()) : Json();
    }
};

}  // namespace ovelka
