#include "SceneFile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FieldTraits.h"
#include "Scene.h"

namespace ovelka::scenefile {

namespace fs = std::filesystem;

namespace {

std::string LineColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

class Reader final : public FieldReader {
public:
    Reader(Scene& scene, std::string label, std::string assetDir)
        : _scene(scene), _label(std::move(label)), _assetDir(std::move(assetDir)) {}

    std::string Build(const Json& root);

    void Fail(std::string message) override {
        if (!_error.empty()) return;  // the first error is the one reported
        _error = _label + ": ";
        if (!_object.empty()) _error += "object '" + _object + "': ";
        if (!_field.empty()) _error += "field '" + _field + "': ";
        _error += message;
    }
    void ResolveLater(std::string id, std::function<void(GameObject&, FieldReader&)> resolve) override {
        _pending.push_back({std::move(id), _object, _field, std::move(resolve)});
    }
    bool CheckAsset(const std::string& path) override {
        const std::string error = AssetPathError(_assetDir, path);
        if (!error.empty()) Fail(error);
        return error.empty();
    }
    const std::string& AssetDir() const override { return _assetDir; }

private:
    struct Pending {
        std::string id, object, field;
        std::function<void(GameObject&, FieldReader&)> resolve;
    };
    void MakeObject(const Json& j, Transform* parent);
    void MakeComponent(GameObject& go, const Json& j);
    bool Ok() const { return _error.empty(); }

    Scene& _scene;
    std::string _label, _assetDir;
    std::string _error, _object, _field;
    std::vector<Pending> _pending;
    std::map<std::string, GameObject*> _ids;       // explicit ids
    std::map<std::string, std::vector<GameObject*>> _names;
};

std::string Reader::Build(const Json& root) {
    if (!root.is_object()) {
        Fail("expected an object with \"objects\" at the top");
        return _error;
    }
    for (auto& [key, _] : root.items())
        if (key != "objects" && key != "name") Fail("unknown top-level key '" + key + "'");
    if (!root.contains("objects") || !root["objects"].is_array()) Fail("expected a list \"objects\"");
    if (!Ok()) return _error;

    _scene.BeginBatch();
    for (const Json& o : root["objects"]) {
        MakeObject(o, nullptr);
        if (!Ok()) break;
    }
    for (size_t i = 0; Ok() && i < _pending.size(); ++i) {
        Pending& p = _pending[i];
        _object = p.object;
        _field = p.field;
        GameObject* target = nullptr;
        if (auto it = _ids.find(p.id); it != _ids.end()) {
            target = it->second;
        } else if (auto n = _names.find(p.id); n != _names.end() && n->second.size() == 1) {
            target = n->second.front();
        } else if (n != _names.end()) {
            Fail("reference '" + p.id + "' names " + std::to_string(n->second.size()) +
                 " objects; give the one meant an \"id\"");
            break;
        } else {
            Fail("reference '" + p.id + "' names no object of this file");
            break;
        }
        p.resolve(*target, *this);
    }
    if (!Ok()) _scene.DiscardBatch();
    return _error;
}

void Reader::MakeObject(const Json& j, Transform* parent) {
    _field.clear();
    if (!j.is_object()) return Fail("expected an object, got " + JsonTypeName(j));
    if (!j.contains("name") || !j["name"].is_string()) return Fail("an object needs a \"name\" string");
    const std::string name = j["name"].get<std::string>();
    _object = parent ? parent->gameObject().Name() + "/" + name : name;
    for (auto& [key, _] : j.items())
        if (key != "name" && key != "id" && key != "tag" && key != "layer" && key != "active" && key != "position" &&
            key != "rotation" && key != "scale" && key != "components" && key != "children")
            return Fail("unknown key '" + key + "'");

    GameObject& go = _scene.CreateObject(name, parent);
    _names[name].push_back(&go);
    if (j.contains("id")) {
        _field = "id";
        if (!j["id"].is_string()) return Fail("expected a string");
        const std::string id = j["id"].get<std::string>();
        if (!_ids.emplace(id, &go).second) return Fail("duplicate id '" + id + "'");
        _field.clear();
    }
    if (j.contains("tag")) {
        _field = "tag";
        if (!j["tag"].is_string()) return Fail("expected a string");
        go.SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        _field = "layer";
        if (!j["layer"].is_string()) return Fail("expected a layer name");
        const int l = NameToLayer(j["layer"].get<std::string>());
        if (l < 0) return Fail("unknown layer '" + j["layer"].get<std::string>() + "'");
        go.SetLayer(l);
    }
    if (j.contains("active")) {
        _field = "active";
        bool active = true;
        FieldTraits<bool>::Read(j["active"], active, *this);
        go.SetActive(active);
    }
    vec3 v;
    if (j.contains("position")) {
        _field = "position";
        if (ReadNumbers(j["position"], &v[0], 3, *this)) go.transform().SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
        _field = "rotation";
        if (ReadNumbers(j["rotation"], &v[0], 3, *this)) go.transform().SetLocalEulerAngles(v);
    }
    if (j.contains("scale")) {
        _field = "scale";
        if (ReadNumbers(j["scale"], &v[0], 3, *this)) go.transform().SetLocalScale(v);
    }
    if (!Ok()) return;
    _field.clear();
    if (j.contains("components")) {
        if (!j["components"].is_array()) return Fail("\"components\" must be a list");
        for (const Json& c : j["components"]) {
            MakeComponent(go, c);
            if (!Ok()) return;
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) return Fail("\"children\" must be a list");
        for (const Json& c : j["children"]) {
            MakeObject(c, &go.transform());
            if (!Ok()) return;
        }
    }
}

void Reader::MakeComponent(GameObject& go, const Json& j) {
    _field.clear();
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return Fail("a component needs a \"type\" string");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || !type->add) return Fail("unknown component type '" + typeName + "'");
    Component* c = type->add(go);
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        _field = typeName + "." + key;
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b) return Fail("this component cannot be disabled");
            bool enabled = true;
            FieldTraits<bool>::Read(value, enabled, *this);
            b->SetEnabled(enabled);
        } else if (const FieldInfo* f = type->FindField(key)) {
            f->read(*c, value, *this);
        } else if (type->FindState(key)) {
            return Fail("read-only state; a scene cannot set it");
        } else {
            return Fail("unknown field");
        }
        if (!Ok()) return;
    }
    _field.clear();
}

}  // namespace

std::string AssetPathError(const std::string& assetDir, const std::string& path) {
    const fs::path p(path);
    if (path.empty() || p.is_absolute()) return "asset path '" + path + "' must be relative to the asset folder";
    for (auto& part : p)
        if (part == "..") return "asset path '" + path + "' leaves the asset folder";
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(assetDir) / p, ec)) return "asset '" + path + "' does not exist";
    return {};
}

std::string CheckNesting(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxNesting)
                return LineColumn(text, i) + ": nesting deeper than " + std::to_string(MaxNesting) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

std::string ReadText(Scene& scene, const std::string& text, const std::string& label, const std::string& assetDir) {
    if (std::string deep = CheckNesting(text); !deep.empty()) return label + ": " + deep;
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 27: <what>": keep <what>.
        std::string what = e.what();
        if (auto at = what.find("column "); at != std::string::npos)
            if (auto colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
        return label + ": " + LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": malformed JSON: " + what;
    } catch (const Json::exception& e) {  // a number too large for a double, and the like
        std::string what = e.what();
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        return label + ": malformed JSON: " + what;
    }
    Reader reader(scene, label, assetDir);
    return reader.Build(root);
}

std::string Read(Scene& scene, const std::string& path, const std::string& assetDir) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return path + ": cannot read the scene file (" + ec.message() + ")";
    if (size > MaxBytes) return path + ": the scene file is larger than " + std::to_string(MaxBytes >> 20) + " MiB";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open the scene file";
    std::stringstream text;
    text << in.rdbuf();
    return ReadText(scene, text.str(), path, assetDir);
}

}  // namespace ovelka::scenefile
