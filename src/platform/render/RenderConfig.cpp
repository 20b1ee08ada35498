/*
 * Turns the JSON text of a render configuration into a checked RenderConfig and shares the loaded
 * results through a cache. Text goes through json::Parse, then a KeyReader that collects the first
 * error, and a configuration comes out only if nothing failed. Scene fields and LoadRenderConfig
 * both end in LoadFile, which keys the cache by normalised full path, so two spellings of one path
 * give the same object. The default configuration is a separate global pointer, with the built-in
 * one standing in while it is null.
 */
#include "RenderConfig.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace ovelka::render {

namespace {

// Checks one key after another; the first failure is the one reported.
class KeyReader {
public:
    // Keeps a reference to the object, so the Json must outlive the reader.
    KeyReader(const Json& object, std::string label) : _j(object), _label(std::move(label)) {}

    // Returns true only when out was written. A missing key, a wrong type or a number out of range
    // leaves out as it was and records the error through Fail.
    bool Int(const char* key, int& out, int min, int max) {
        const Json* v = Find(key);
        if (!v) return false;
        int n = 0;
        if (std::string e = json::ToInt(*v, n); !e.empty()) return Fail(key, e);
        if (n < min || n > max)
            return Fail(key, std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        out = n;
        return true;
    }
    bool Float(const char* key, float& out, float min, float max) {
        const Json* v = Find(key);
        if (!v) return false;
        float f = 0;
        if (std::string e = json::ToFloat(*v, f); !e.empty()) return Fail(key, e);
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(f >= min && f <= max))
            return Fail(key, v->dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        out = f;
        return true;
    }
    bool Bool(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_boolean()) return Fail(key, "expected true or false, got " + JsonTypeName(*v));
        out = v->get<bool>();
        return true;
    }
    bool String(const char* key, std::string& out) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_string() || v->get<std::string>().empty())
            return Fail(key, "expected a non-empty string, got " + JsonTypeName(*v));
        out = v->get<std::string>();
        return true;
    }
    // Notes the key before looking at the error, so RefuseUnknown knows it even if it is missing.
    // Once an error is recorded the result is null, which makes the remaining reads do nothing.
    const Json* Find(const char* key) {
        _known.push_back(key);
        if (!_error.empty()) return nullptr;
        auto it = _j.find(key);
        if (it == _j.end()) {
            Fail(key, "missing");
            return nullptr;
        }
        return &*it;
    }
    // Returns false so that a reader can report and leave in one statement. Later messages are
    // dropped.
    bool Fail(const std::string& key, const std::string& message) {
        if (_error.empty()) _error = _label + ": key '" + key + "': " + message;
        return false;
    }
    // After every key was asked for: refuses keys nobody asked for (a misspelt key is never silently ignored).
    void RefuseUnknown() {
        for (auto& [key, _] : _j.items())
            if (std::find(_known.begin(), _known.end(), key) == _known.end())
                Fail(key, "unknown key");
    }
    const std::string& Error() const { return _error; }

private:
    const Json& _j;
    std::string _label, _error;
    std::vector<std::string> _known;
};

std::map<std::string, RenderConfigRef> gLoaded;  // by full path
RenderConfigRef gDefault;

// Handing out one shared object matters because the renderer compares configurations by pointer.
const RenderConfigRef& Startup() {
    static const RenderConfigRef startup = std::make_shared<const RenderConfig>();
    return startup;
}

}  // namespace

Result<RenderConfig> ParseRenderConfig(const std::string& text, const std::string& label) {
    Result<Json> parsed = json::Parse(text, label);
    if (!parsed) return Failure{parsed.Error()};
    const Json& j = *parsed;
    if (!j.is_object()) return Failure{label + ": expected an object"};
    RenderConfig c;
    KeyReader k(j, label);
    k.String("name", c.name);
    // The reader checks the range, this the shape: a power of two shares no bit with the number
    // below it. 1024 & 1023 is 0 and passes, while 1000 & 999 is 992 and fails.
    if (k.Int("shadowMapSize", c.shadowMapSize, 0, 4096) && c.shadowMapSize != 0 &&
        (c.shadowMapSize < 256 || (c.shadowMapSize & (c.shadowMapSize - 1)) != 0))
        k.Fail("shadowMapSize", "expected 0 or a power of two from 256 to 4096, got " + std::to_string(c.shadowMapSize));
    k.Bool("softShadows", c.softShadows);
    k.Float("resolutionScale", c.resolutionScale, 0.25f, 1.0f);
    if (k.Int("multisampling", c.multisampling, 0, 8) && c.multisampling != 0 && c.multisampling != 2 &&
        c.multisampling != 4 && c.multisampling != 8)
        k.Fail("multisampling", "expected 0, 2, 4 or 8, got " + std::to_string(c.multisampling));
    k.Int("lightCount", c.lightCount, 1, RenderConfig::MaxLights);
    if (const Json* post = k.Find("postEffects")) {
        if (!post->is_object()) {
            k.Fail("postEffects", "expected an object, got " + JsonTypeName(*post));
        } else {
            // The nested reader has its own list of known keys and its own error, so that error
            // must be checked separately. Its label makes messages read "key 'postEffects': key
            // 'vignette': missing".
            KeyReader p(*post, label + ": key 'postEffects'");
            p.Bool("vignette", c.vignette);
            p.Bool("filmGrain", c.filmGrain);
            p.Bool("lightBeam", c.lightBeam);
            p.RefuseUnknown();
            if (!p.Error().empty()) return Failure{p.Error()};
        }
    }
    // Must follow the last read, or keys not yet asked for would count as unknown.
    k.RefuseUnknown();
    if (!k.Error().empty()) return Failure{k.Error()};
    return c;
}

Result<RenderConfig> ReadRenderConfig(const std::string& file) {
    Result<std::string> text = json::ReadText(file, file, "the render configuration");
    if (!text) return Failure{text.Error()};
    return ParseRenderConfig(*text, file);
}

namespace {
// path is what the file is known by in scene files.
Result<RenderConfigRef> LoadFile(const std::string& file, const std::string& path) {
    // A cached configuration is returned without touching the file again. Failures are not stored,
    // so a later call reads the file anew.
    if (auto it = gLoaded.find(file); it != gLoaded.end()) return it->second;
    Result<RenderConfig> read = ReadRenderConfig(file);
    if (!read) return Failure{read.Error()};
    auto config = std::make_shared<RenderConfig>(std::move(*read));
    config->assetPath = path;
    return RenderConfigRef(gLoaded[file] = std::move(config));
}
}  // namespace

Result<RenderConfigRef> LoadRenderConfig(const std::string& assetDir, const std::string& path) {
    return LoadFile((std::filesystem::path(assetDir) / path).lexically_normal().string(), path);
}

RenderConfigRef DefaultRenderConfig() {
    return gDefault ? gDefault : Startup();
}

void SetDefaultRenderConfig(RenderConfigRef config) {
    gDefault = std::move(config);
}

}  // namespace ovelka::render

namespace ovelka {

void FieldTraits<render::RenderConfigRef>::Read(const Json& j, render::RenderConfigRef& out, FieldReader& r) {
    if (j.is_null()) return void(out = nullptr);
    if (!j.is_string()) return r.Fail("expected the path of a render configuration, got " + JsonTypeName(j));
    const std::string path = j.get<std::string>();
    if (!r.CheckAsset(path)) return;
    // Builds the same normalised key as LoadRenderConfig: "render/../render/High.json" and
    // "render/High.json" share one entry.
    auto config = render::LoadFile((std::filesystem::path(r.AssetDir()) / path).lexically_normal().string(), path);
    if (!config) return r.Fail(config.Error());
    out = std::move(*config);
}

}  // namespace ovelka
