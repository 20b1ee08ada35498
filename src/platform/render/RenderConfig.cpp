#include "RenderConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace ovelka::render {

namespace {

// Checks one key after another; the first failure is the one reported.
class KeyReader {
public:
    KeyReader(const Json& object, std::string label) : _j(object), _label(std::move(label)) {}

    bool Int(const char* key, int& out, int min, int max) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_number_integer()) return Fail(key, "expected an integer, got " + JsonTypeName(*v));
        const auto n = v->get<int64_t>();
        if (n < min || n > max)
            return Fail(key, std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        out = int(n);
        return true;
    }
    bool Float(const char* key, float& out, float min, float max) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_number()) return Fail(key, "expected a number, got " + JsonTypeName(*v));
        const double d = v->get<double>();
        if (!(d >= min && d <= max))
            return Fail(key, std::to_string(d) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        out = float(d);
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

const RenderConfigRef& Startup() {
    static const RenderConfigRef startup = std::make_shared<const RenderConfig>();
    return startup;
}

}  // namespace

std::string ParseRenderConfig(const std::string& text, const std::string& label, RenderConfig& out) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return label + ": malformed JSON at byte " + std::to_string(e.byte);
    }
    if (!j.is_object()) return label + ": expected an object";
    RenderConfig c;
    KeyReader k(j, label);
    k.String("name", c.name);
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
            KeyReader p(*post, label + ": key 'postEffects'");
            p.Bool("vignette", c.vignette);
            p.Bool("filmGrain", c.filmGrain);
            p.Bool("lightBeam", c.lightBeam);
            p.RefuseUnknown();
            if (!p.Error().empty()) return p.Error();
        }
    }
    k.RefuseUnknown();
    if (!k.Error().empty()) return k.Error();
    out = std::move(c);
    return {};
}

std::string ReadRenderConfig(const std::string& file, RenderConfig& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return file + ": cannot read the render configuration";
    std::stringstream text;
    text << in.rdbuf();
    return ParseRenderConfig(text.str(), file, out);
}

namespace {
// path is what the file is known by in scene files.
RenderConfigRef LoadFile(const std::string& file, const std::string& path, std::string& error) {
    if (auto it = gLoaded.find(file); it != gLoaded.end()) return it->second;
    auto config = std::make_shared<RenderConfig>();
    error = ReadRenderConfig(file, *config);
    if (!error.empty()) return nullptr;
    config->assetPath = path;
    return gLoaded[file] = std::move(config);
}
}  // namespace

RenderConfigRef LoadRenderConfig(const std::string& assetDir, const std::string& path, std::string& error) {
    return LoadFile((std::filesystem::path(assetDir) / path).lexically_normal().string(), path, error);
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
    std::string error;
    render::RenderConfigRef config =
        render::LoadFile((std::filesystem::path(r.AssetDir()) / path).lexically_normal().string(), path, error);
    if (!config) return r.Fail(error);
    out = std::move(config);
}

}  // namespace ovelka
