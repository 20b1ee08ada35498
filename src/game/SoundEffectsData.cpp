/*
 * Turns a JSON catalogue into a shared, read-only list of sound effects, or into one error
 * message. Load checks the path, parses the file and reads the entries one by one through a
 * CatalogueReader, which remembers the first error and the place it belongs to. The loop stops at
 * that error, and Load then returns no data at all. FieldTraits lets a component's field name a
 * catalogue by its path.
 */
#include "SoundEffectsData.h"

#include "platform/core/SceneFile.h"

namespace ovelka {

namespace {

// Reads the fields of one catalogue file; the first error is kept, prefixed with the file and the entry.
class CatalogueReader final : public FieldReader {
public:
    // Both strings are kept by reference, so they must outlive the reader; ReadCatalogue passes
    // its own parameters.
    CatalogueReader(const std::string& assetDir, const std::string& path) : _assetDir(assetDir), _path(path) {}

    // A volume of 3 in the third entry gives the path followed by ": SoundEffects[2].Volume:
    // expected 0 to 2, got 3".
    void Fail(std::string message) override {
        if (!_error.empty()) return;
        _error = _path + ": " + (_where.empty() ? "" : _where + ": ") + message;
    }
    void ResolveLater(std::string, std::function<void(GameObject&, FieldReader&)>) override {
        Fail("a catalogue cannot refer to scene objects");
    }
    bool CheckAsset(const std::string& path) override {
        const std::string error = scenefile::AssetPathError(_assetDir, path);
        if (!error.empty()) Fail(error);
        return error.empty();
    }
    const std::string& AssetDir() const override { return _assetDir; }

    void At(std::string where) { _where = std::move(where); }
    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

private:
    const std::string& _assetDir;
    const std::string& _path;
    std::string _where, _error;
};

void ReadEntry(const Json& j, const std::string& where, SoundEffectsData::SoundEffect& entry, CatalogueReader& r) {
    r.At(where);
    if (!j.is_object()) return r.Fail("expected an entry {\"SoundEffectType\", \"Clip\", \"Volume\"}, got " +
                                      JsonTypeName(j));
    // Unknown names are refused so that a slip such as "volume" is reported instead of leaving the
    // default in place.
    for (auto& item : j.items())
        if (item.key() != "SoundEffectType" && item.key() != "Clip" && item.key() != "Volume")
            return r.Fail("unknown field '" + item.key() + "'");
    if (j.contains("SoundEffectType")) {
        r.At(where + ".SoundEffectType");
        FieldTraits<SoundEffectType>::Read(j["SoundEffectType"], entry.SoundEffectType, r);
    }
    // The type and the volume may be left out and keep the entry's defaults; the clip may not, and
    // null counts as missing.
    r.At(where + ".Clip");
    if (!j.contains("Clip") || j["Clip"].is_null()) return r.Fail("every entry needs a clip");
    FieldTraits<AssetPath>::Read(j["Clip"], entry.Clip, r);
    if (!j.contains("Volume")) return;
    r.At(where + ".Volume");
    FieldTraits<float>::Read(j["Volume"], entry.Volume, r);
    // Written as a negated range so that a NaN, for which both comparisons are false, fails too.
    if (r.Ok() && !(entry.Volume >= 0 && entry.Volume <= 2)) r.Fail("expected 0 to 2, got " + j["Volume"].dump());
}

// "" or the first error, naming the file.
std::string ReadCatalogue(const std::string& assetDir, const std::string& path,
                          std::vector<SoundEffectsData::SoundEffect>& out) {
    if (std::string e = scenefile::AssetPathError(assetDir, path); !e.empty()) return e;
    Result<Json> parsed = json::Load(assetDir + "/" + path, path, "the catalogue");
    if (!parsed) return parsed.Error();
    const Json& root = *parsed;
    // The size test is what refuses further keys beside SoundEffects.
    if (!root.is_object() || !root.contains("SoundEffects") || !root["SoundEffects"].is_array() || root.size() != 1)
        return path + ": expected {\"SoundEffects\": [...]} and nothing else";
    CatalogueReader r(assetDir, path);
    const Json& entries = root["SoundEffects"];
    // Sized first so that each entry is filled in place; entries after a failure keep their
    // defaults.
    out.resize(entries.size());
    for (size_t i = 0; i < entries.size() && r.Ok(); ++i)
        ReadEntry(entries[i], "SoundEffects[" + std::to_string(i) + "]", out[i], r);
    return r.Error();
}

}  // namespace

Result<std::shared_ptr<const SoundEffectsData>> SoundEffectsData::Load(const std::string& assetDir,
                                                                       const std::string& path) {
    auto data = std::make_shared<SoundEffectsData>();
    data->_path = path;
    if (std::string error = ReadCatalogue(assetDir, path, data->SoundEffects); !error.empty())
        return Failure{std::move(error)};
    return std::shared_ptr<const SoundEffectsData>(std::move(data));
}

void FieldTraits<std::shared_ptr<const SoundEffectsData>>::Read(const Json& j,
                                                                 std::shared_ptr<const SoundEffectsData>& out,
                                                                 FieldReader& r) {
    // A null is valid and clears the field; on an error out keeps its old value.
    if (j.is_null()) return void(out = nullptr);
    if (!j.is_string()) return r.Fail("expected the asset path of a sound effects catalogue, got " + JsonTypeName(j));
    auto data = SoundEffectsData::Load(r.AssetDir(), j.get<std::string>());
    if (!data) return r.Fail(data.Error());
    // Reports each clip to the reader, since the field itself names only the catalogue.
    for (const SoundEffectsData::SoundEffect& effect : (*data)->SoundEffects) r.UsesAsset(effect.Clip.path);
    out = std::move(*data);
}

}  // namespace ovelka
