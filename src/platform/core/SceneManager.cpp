/*
 * Keeps the list of loadable scenes and switches between them in two stages. The load calls only
 * record a request in _pending, so the objects of the running scene stay alive while the caller's
 * code finishes. SwitchIfRequested later takes that request, reads the file and swaps the objects.
 * There is one slot, so of several requests before a switch the last one wins.
 */
#include "SceneManager.h"

#include <unordered_set>

#include "Engine.h"
#include "JsonFile.h"
#include "SceneFile.h"

namespace ovelka {

Status SceneManager::LoadBuildList(const std::string& path) {
    Result<Json> j = json::Load(path, path, "the build list");
    if (!j) return Failure{j.Error()};
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array())
        return Failure{path + ": expected {\"scenes\": [{\"name\": ..., \"path\": ...}, ...]}"};
    std::vector<BuildEntry> entries;
    std::unordered_set<std::string> names;
    for (auto& s : (*j)["scenes"]) {
        // Each earlier entry was pushed, so entries.size() is the zero-based position of the scene
        // being refused.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") ||
            !s["path"].is_string())
            return Failure{path + ": scene " + std::to_string(entries.size()) + " needs \"name\" and \"path\" strings"};
        BuildEntry e{s["name"].get<std::string>(), s["path"].get<std::string>()};
        if (!names.insert(e.name).second) return Failure{path + ": scene '" + e.name + "' is listed twice"};
        if (std::string outside = scenefile::AssetPathOutsideError(e.path); !outside.empty())
            return Failure{path + ": scene '" + e.name + "': " + outside};
        entries.push_back(std::move(e));
    }
    // Replaced only once every entry has passed, so a failed load keeps the previous list.
    _build = std::move(entries);
    return {};
}

int SceneManager::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < _build.size(); ++i)
        if (_build[i].name == name) return int(i);
    return -1;
}

void SceneManager::LoadScene(const std::string& name) {
    const int i = IndexOf(name);
    if (i < 0) {
        _engine.log().Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return;
    }
    LoadScene(i);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= _build.size()) {
        _engine.log().Error("Cannot load scene: invalid scene index " + std::to_string(buildIndex) +
                            " (the build list has " + std::to_string(_build.size()) + " scenes)");
        return;
    }
    // Name and path are copied here, so a build list replaced before the switch does not alter
    // this request.
    _pending = Request{_build[size_t(buildIndex)].name, _engine.AssetPath(_build[size_t(buildIndex)].path), buildIndex};
}

void SceneManager::LoadSceneFile(const std::string& path) {
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.rfind(".json"); dot != std::string::npos) name = name.substr(0, dot);
    // "levels/cave.json" gets the name "cave"; -1 marks a scene without a build index, and the
    // path is used as given.
    _pending = Request{name, path, -1};
}

void SceneManager::SwitchIfRequested() {
    if (!_pending) return;
    const Request r = std::move(*_pending);
    // Cleared before the work starts: a failed load is not tried again each frame, and a request
    // made during the switch stays for the next one.
    _pending.reset();
    Scene& scene = _engine.scene();
    _lastError.clear();
    if (Status loaded = scenefile::Read(scene, r.path, _engine.AssetDir()); !loaded) {
        _lastError = loaded.Error();
        _engine.log().Error(_lastError);
        return;
    }
    // Reached only after a successful read; the new objects are committed after the old ones are
    // gone and the scene has its new identity.
    scene.UnloadAllButSurvivors();
    _engine.NotifySceneUnloaded();
    scene.SetIdentity(r.name, r.index);
    scene.CommitBatch();
}

}  // namespace ovelka
