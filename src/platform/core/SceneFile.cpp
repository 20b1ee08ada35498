/*
 * Builds scene objects from JSON: Read loads the file, ReadText parses it, and a Reader walks the
 * tree depth first, making each object, its components and then its children. References are
 * queued during the walk and resolved after it, when every id and name is known. All of this
 * happens in a batch, left open for the caller on success and discarded on failure. Nothing here
 * reports by throwing: Fail keeps the first error, and the steps test Ok() before going on.
 */
#include "SceneFile.h"

#include <filesystem>
#include <map>

#include "Engine.h"
#include "FieldTraits.h"
#include "Scene.h"

namespace ovelka::scenefile {

namespace fs = std::filesystem;

namespace {

// Also the FieldReader passed to the field readers, so their errors, references and asset paths
// collect here. _object and _field hold the current place and must be set before a step that may
// fail. One Reader serves one Build.
class Reader final : public FieldReader {
public:
    Reader(Scene& scene, std::string label, std::string assetDir)
        : _scene(scene), _label(std::move(label)), _assetDir(std::move(assetDir)) {}

    std::string Build(const Json& root);

    // Puts the place before the message, as in "level.json: object 'Canvas/Panel': field
    // 'position': ...", leaving out parts that are empty.
    void Fail(std::string message) override {
        if (!_error.empty()) return;  // the first error is the one reported
        _error = _label + ": ";
        if (!_object.empty()) _error += "object '" + _object + "': ";
        if (!_field.empty()) _error += "field '" + _field + "': ";
        _error += message;
    }
    void ResolveLater(std::string id, std::function<void(GameObject&, FieldReader&)> resolve) override {
        // Stores the current place as well, since the walk has moved on by the time the reference
        // is resolved and an error must still name the field that asked.
        _pending.push_back({std::move(id), _object, _field, std::move(resolve)});
    }
    bool CheckAsset(const std::string& path) override {
        const std::string error = AssetPathError(_assetDir, path);
        if (!error.empty()) Fail(error);
        else UsesAsset(path);
        return error.empty();
    }
    void UsesAsset(const std::string& path) override { _assets.push_back(path); }
    const std::vector<std::string>& Assets() const { return _assets; }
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
    std::vector<std::string> _assets;  // every asset path of the file, as read
    std::map<std::string, GameObject*> _ids;       // explicit ids
    // Keeps every object of a name, so that Build can tell a unique name from an ambiguous one.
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
    // Errors up to here return before the batch is opened, so there is nothing to discard.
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
        // An explicit id wins over a name, and a name counts only if a single object has it. With
        // two objects named "Enemy", one with id "boss", the reference "boss" resolves while
        // "Enemy" fails as naming 2 objects.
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
    // Removes the half-built objects without running their hooks.
    if (!Ok()) _scene.DiscardBatch();
    return _error;
}

void Reader::MakeObject(const Json& j, Transform* parent) {
    _field.clear();
    if (!j.is_object()) return Fail("expected an object, got " + JsonTypeName(j));
    if (!j.contains("name") || !j["name"].is_string()) return Fail("an object needs a \"name\" string");
    const std::string name = j["name"].get<std::string>();
    // Only the direct parent is named: a Button in Canvas/Panel is reported as "Panel/Button".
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
        // emplace does not overwrite, so a repeated id is caught here instead of silently taking
        // over earlier references.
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
    // The reads of active, position, rotation and scale do not return on failure themselves; this
    // check catches them. Later failures cannot hide the first, because Fail ignores them.
    if (!Ok()) return;
    _field.clear();
    // Components come before children because each child overwrites _object, and a component's
    // error must name its own object.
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
    // A type that is registered but has no add function cannot be created from a file and is
    // reported as unknown too.
    if (!type || !type->add) return Fail("unknown component type '" + typeName + "'");
    Component* c = type->add(go);
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        // Errors then name both type and key, in the form "Type.key".
        _field = typeName + "." + key;
        // Handled ahead of the reflected fields, since it belongs to Behaviour and not to the
        // component's own table; a component of another kind is refused.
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

// Judges the text of the path alone. Any ".." part is refused, even in "a/../b.png", which would
// end up inside the folder; a name such as "..b.png" passes, because whole parts are compared.
std::string AssetPathOutsideError(const std::string& path) {
    const fs::path p(path);
    if (path.empty() || p.is_absolute()) return "asset path '" + path + "' must be relative to the asset folder";
    for (auto& part : p)
        if (part == "..") return "asset path '" + path + "' leaves the asset folder";
    return {};
}

std::string AssetPathError(const std::string& assetDir, const std::string& path) {
    if (std::string outside = AssetPathOutsideError(path); !outside.empty()) return outside;
    const fs::path p(path);
    // With an error code the file checks do not throw; a path that cannot be examined ends up
    // reported as missing.
    std::error_code ec;
    const fs::path file = fs::path(assetDir) / p;
    if (fs::is_directory(file, ec)) return "asset '" + path + "' is a directory, not a file";
    if (!fs::is_regular_file(file, ec)) return "asset '" + path + "' does not exist";
    return {};
}

Status ReadText(Scene& scene, const std::string& text, const std::string& label, const std::string& assetDir) {
    Result<Json> root = json::Parse(text, label);
    if (!root) return Failure{root.Error()};
    Reader reader(scene, label, assetDir);
    if (std::string error = reader.Build(*root); !error.empty()) return Failure{std::move(error)};
    // Reached only when the whole file was read without error, and before the caller commits the
    // batch, so the objects have not woken yet.
    scene.engine().PrepareAssets(reader.Assets());
    return {};
}

Status Read(Scene& scene, const std::string& path, const std::string& assetDir) {
    // The path doubles as the label, so errors from loading, parsing and building all name the
    // same file.
    Result<std::string> text = json::ReadText(path, path, "the scene file");
    if (!text) return Failure{text.Error()};
    return ReadText(scene, *text, path, assetDir);
}

}  // namespace ovelka::scenefile
