// SceneManager.h: the build list of scenes, and loads that take effect at the next scene switch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Result.h"

namespace ovelka {

class Engine;

struct BuildEntry {
    std::string name;
    std::string path;  // relative to the asset folder
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : _engine(engine) {}

    // Reads the build list (assets/scenes/build-list.json); on failure the error names the file and the entry.
    Status LoadBuildList(const std::string& path);
    void SetBuildList(std::vector<BuildEntry> entries) { _build = std::move(entries); }
    const std::vector<BuildEntry>& BuildList() const { return _build; }
    int IndexOf(const std::string& name) const;

    // Requests a load for the next scene switch; an unknown name or index logs an error and changes nothing.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Requests a scene file outside the build list (the headless runner's --scene PATH).
    void LoadSceneFile(const std::string& path);
    bool LoadPending() const { return _pending.has_value(); }

    // Frame step 2: replaces every object but the survivors with the requested scene's. A file that fails to load
    // logs its error and leaves the current scene as it was.
    void SwitchIfRequested();
    // The error of the last scene switch, "" when it loaded.
    const std::string& LastLoadError() const { return _lastError; }

private:
    struct Request {
        std::string name, path;
        int index;
    };
    Engine& _engine;
    std::vector<BuildEntry> _build;
    std::optional<Request> _pending;
    std::string _lastError;
};

}  // namespace ovelka
