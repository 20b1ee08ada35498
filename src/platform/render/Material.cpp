/*
 * Converts a material to and from its JSON object. Reading refuses unknown keys first, then fills
 * a copy of the current material key by key, checks the ranges, and assigns the copy last. A
 * failed read therefore leaves the caller's material as it was.
 */
#include "Material.h"

#include <algorithm>

namespace ovelka {

namespace {

// Reads one key of the material with the field's reader, naming the key in its errors.
class KeyReader final : public FieldReader {
public:
    KeyReader(FieldReader& outer, const char* key) : _outer(outer), _key(key) {}
    void Fail(std::string message) override {
        // Field readers return nothing, so this flag is how ReadKey learns that a value was
        // refused.
        _failed = true;
        _outer.Fail("key '" + std::string(_key) + "': " + message);
    }
    void ResolveLater(std::string id, std::function<void(GameObject&, FieldReader&)> resolve) override {
        _outer.ResolveLater(std::move(id), std::move(resolve));
    }
    bool CheckAsset(const std::string& path) override { return _outer.CheckAsset(path); }
    const std::string& AssetDir() const override { return _outer.AssetDir(); }
    bool Failed() const { return _failed; }

private:
    // Held by reference, and the key by pointer: both must outlive this reader, which ReadKey
    // keeps on the stack for one read.
    FieldReader& _outer;
    const char* _key;
    bool _failed = false;
};

// True unless the key is there and wrong.
template <class M>
bool ReadKey(const Json& j, const char* key, M& out, FieldReader& r) {
    auto it = j.find(key);
    // An absent key counts as success and leaves out untouched.
    if (it == j.end()) return true;
    KeyReader keyed(r, key);
    FieldTraits<M>::Read(*it, out, keyed);
    return !keyed.Failed();
}

}  // namespace

void FieldTraits<render::Material>::Read(const Json& j, render::Material& out, FieldReader& r) {
    if (!j.is_object()) return r.Fail("expected a material object, got " + JsonTypeName(j));
    static constexpr std::string_view kKeys[] = {"color",   "roughness", "metalness",  "emission", "emissionIntensity",
                                                 "surface", "tiling",    "alphaCutoff"};
    for (auto& [key, _] : j.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            return r.Fail("unknown material key '" + key +
                          "' (known: color, roughness, metalness, emission, emissionIntensity, surface, tiling, "
                          "alphaCutoff)");
    // Starting from the present values makes each key optional: {"roughness": 0.5} changes the
    // roughness alone.
    render::Material m = out;
    // The chain stops at the first bad key, so the keys after it are not read.
    const bool ok = ReadKey(j, "color", m.color, r) && ReadKey(j, "roughness", m.roughness, r) &&
                    ReadKey(j, "metalness", m.metalness, r) &&
                    ReadKey(j, "emission", m.emission, r) && ReadKey(j, "emissionIntensity", m.emissionIntensity, r) &&
                    ReadKey(j, "surface", m.surface, r) && ReadKey(j, "tiling", m.tiling, r) &&
                    ReadKey(j, "alphaCutoff", m.alphaCutoff, r);
    if (!ok) return;
    // These checks see the merged copy, so a value that was already out of range fails even when
    // its key is absent.
    if (m.roughness < 0 || m.roughness > 1) return r.Fail("key 'roughness': expected 0..1");
    if (m.metalness < 0 || m.metalness > 1) return r.Fail("key 'metalness': expected 0..1");
    if (m.alphaCutoff < 0 || m.alphaCutoff > 1) return r.Fail("key 'alphaCutoff': expected 0..1");
    if (m.emissionIntensity < 0) return r.Fail("key 'emissionIntensity': expected a number of at least 0");
    if (m.tiling <= 0) return r.Fail("key 'tiling': expected a number above 0");
    out = m;
}

// Colours and the surface go through the same traits that ReadKey uses. A key added here must also
// be added to kKeys, or Read refuses the whole object.
Json FieldTraits<render::Material>::Write(const render::Material& m) {
    return Json{{"color", FieldTraits<Color>::Write(m.color)},
                {"roughness", m.roughness},
                {"metalness", m.metalness},
                {"emission", FieldTraits<Color>::Write(m.emission)},
                {"emissionIntensity", m.emissionIntensity},
                {"surface", FieldTraits<render::Surface>::Write(m.surface)},
                {"tiling", m.tiling},
                {"alphaCutoff", m.alphaCutoff}};
}

}  // namespace ovelka
