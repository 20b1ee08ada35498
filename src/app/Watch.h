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
    // Reads every watched value; logs those that changed since the last call (or appeared, or went away).
    void Poll(Engine& engine);

private:
    struct Entry {
        std::string path, object, component, field, last;
        bool seen = false;
    };
    std::vector<Entry> _entries;
};

// The value of a watched path as text, or "" when the object, component or field does not exist (now).
std::string ReadWatched(Engine& engine, const std::string& object, const std::string& component,
                        const std::string& field);

}  // namespace ovelka::app
