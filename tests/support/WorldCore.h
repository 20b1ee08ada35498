// WorldCore.h: the world that tests, benchmarks and the fuzzer share, without the test framework: an engine on a
// manual clock with the headless options, the app's services and types, scenes from a few lines of JSON, frames at
// a fixed rate, input-script steps and the log kept in memory. World.h adds the strict tear-down through gtest.
//
//   test::WorldCore world({.services = app::service::Physics});  // headless, 60 frames per second
//   if (!world.Load(R"({"name": "Box", "components": [{"type": "BoxCollider"}]})")) return;
//   world.Frames(10);
//
// What goes wrong (a scene that does not load, a bad input line, a look-up of what is not there) is reported
// through Fail: on stderr here, as a test failure in World.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "app/Install.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/PlayLog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "SourceAssets.h"

namespace ovelka::test {

// The scratch folder of this process: the test runner's (a folder per test process), else one made on first use
// and removed at exit.
const std::string& ScratchDir();

struct WorldOptions {
    double fps = 60;                         // [Limit: > 0] [Units: frames per second] of Frames and Seconds
    uint64_t seed = 1;
    std::string assetDir = SourceAssetDir();
    unsigned services = app::service::All;   // bits of app::service: the ones to install, as the app does
    bool windowInput = false;                // input on the window's (SDL's) backend, as the app has it in a window
    // Loopback audio with these options in place of the app's (to keep the render, or four channels).
    std::optional<AudioOptions> audio = std::nullopt;
    bool strictLog = true;                   // World: fail on unexpected warnings and errors at the end
    // The connectivity probe: on loopback where nothing listens (offline), unless the test serves one.
    std::string probeUrl = "http://127.0.0.1:9/probe";
};

// Thrown by the look-ups when an object or component is not there, after Fail with the same message.
struct MissingInWorld : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WorldCore {
public:
    explicit WorldCore(WorldOptions options = {});
    virtual ~WorldCore();
    WorldCore(const WorldCore&) = delete;
    WorldCore& operator=(const WorldCore&) = delete;

    Engine& engine() { return *_engine; }
    Scene& scene() { return _engine->scene(); }
    ManualClock& clock() { return _clock; }
    const WorldOptions& options() const { return _options; }
    // An installed service; a missing one fails (MissingInWorld).
    template <class S>
    S& Service() {
        if (S* s = _engine->Get<S>()) return *s;
        throw Missing(std::string("no service ") + typeid(S).name());
    }

    // Makes the objects of a scene file's "objects" list (comma-separated objects, without the brackets) and wakes
    // them. On a load error Fail gets the loader's error and false is returned.
    bool Load(const std::string& objects, const std::string& label = "world.json");
    // The same for a scene file: a path relative to the asset folder, or absolute.
    bool LoadFile(const std::string& path);
    // For tests of bad files: the loader's error for these objects, or "" when they loaded (and woke).
    std::string LoadError(const std::string& objects, const std::string& label = "world.json");
    // The same for the whole text of a scene file ({"objects": [...]}).
    std::string LoadTextError(const std::string& text, const std::string& label = "world.json");

    // Frames of 1/fps seconds each; Seconds runs as many frames as make s seconds (rounded); Step runs one frame
    // of its own length.
    void Frames(int count = 1);
    void Seconds(double seconds);
    void Step(double seconds);

    // Input-script lines (docs/headless.md). Input takes a line without its time and applies it at the next frame;
    // Script takes timed lines (seconds since start, or +S after the line above) that follow those given so far.
    void Input(std::string_view step);
    void Script(std::string_view lines);

    // Look-ups by object path ("Canvas/Joystick"); a missing one fails (MissingInWorld).
    GameObject& Object(std::string_view path);
    template <class T>
    T& Get(std::string_view path) {
        if (T* c = Object(path).GetComponent<T>()) return *c;
        throw Missing(std::string(path) + " has no " + typeid(T).name());
    }
    bool Exists(std::string_view path) { return scene().Find(path) != nullptr; }
    // An object by name, active or not (Object, like Scene::Find, sees active objects only).
    GameObject& AnyObject(std::string_view name);

    // What has sounded, and the clips of it in order.
    const PlayLog& Plays();
    std::vector<std::string> PlayedClips();

    // Every log line so far; how many contain text.
    const std::vector<LogLine>& LogLines() const { return _log->Lines(); }
    size_t Logged(std::string_view text) const { return _log->Count(text); }
    size_t Logged(LogLevel level, std::string_view text) const;
    size_t WarningsAndErrors() const;
    MemoryLogSink& log() { return *_log; }

    // A warning or error containing text is expected exactly times times.
    void ExpectLog(LogLevel level, std::string text, int times = 1);
    // What the log holds against those expectations, a line each: a warning or error not expected, an expected
    // one seen another number of times. Empty when the log is as expected.
    std::vector<std::string> LogProblems() const;

protected:
    // Reports what went wrong: on stderr here.
    virtual void Fail(const std::string& what);

private:
    MissingInWorld Missing(const std::string& what);

    struct Expected {
        LogLevel level;
        std::string text;
        int times;
    };
    WorldOptions _options;
    ManualClock _clock;
    std::shared_ptr<MemoryLogSink> _log = std::make_shared<MemoryLogSink>();
    std::unique_ptr<Engine> _engine;
    std::string _script;  // every input-script line given so far, with its time
    std::vector<Expected> _expected;
};

}  // namespace ovelka::test
