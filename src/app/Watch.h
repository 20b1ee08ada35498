// Watch.h: --watch OBJECT/Component.field writes a "[watch]" log line whenever the value changes.
#pragma once

#include <string>
#include <vector>

namespace ovelka {
class Engine;
}

namespace ovelka::app {

class Watch {
public:
    explicit Watch(std::vector<std::string> paths);
    // Reads every watched value; logs those that changed since the last call (or appeared, or went away). The first
    // call warns once about each path that names nothing.
    void Poll(Engine& engine);

private:
    struct Entry {
        std::string path, object, component, field, last;
        bool seen = false;
    };
    std::vector<Entry> _entries;
    bool _polled = false;
};

// A watched path's value as text, or why there is none now (which of object, component or field is missing).
struct Watched {
    std::string value, missing;
};
Watched ReadWatched(Engine& engine, const std::string& object, const std::string& component, const std::string& field);

}  // namespace ovelka::app
