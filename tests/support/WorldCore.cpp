/*
 * Drives a headless Engine by a manual clock that Step advances before each frame. The constructor
 * sets up the engine with an in-memory log and then installs the services. Loads read JSON into
 * the scene and commit the batch when the read succeeds; input steps gather in one growing script
 * that the InputSystem takes again as a whole. Failures go through the virtual Fail, and
 * LogProblems holds the gathered log against what ExpectLog announced.
 */
#include "WorldCore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

#include "platform/core/SceneFile.h"

namespace ovelka::test {

const std::string& ScratchDir() {
    static const std::string dir = [] {
        if (const char* runner = std::getenv("TEST_TMPDIR"); runner && *runner) return std::string(runner);
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/ovelka-world-XXXXXX";
        // mkdtemp writes the folder's real name over the X's in pattern itself, so the string is
        // the finished path afterwards.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // The exit handler is a plain function and can capture nothing, hence a static copy. It is
        // constructed before atexit is called, so the handler runs before the string is destroyed.
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }();
    return dir;
}

WorldCore::WorldCore(WorldOptions options) : _options(std::move(options)) {
    app::RegisterAllTypes();
    app::Options o;
    o.headless = true;
    o.fps = _options.fps;
    o.seed = _options.seed;
    o.settingsDir = ScratchDir();
    o.probeUrl = _options.probeUrl;
    EngineOptions eo;
    eo.seed = o.seed;
    eo.assetDir = _options.assetDir;
    eo.settingsDir = o.settingsDir;
    eo.probeUrl = o.probeUrl;
    eo.headless = true;
    eo.logSinks = {_log};  // from the start: what the engine says while it starts is checked too
    _engine = std::make_unique<Engine>(_clock, eo);
    unsigned services = _options.services;
    if (_options.windowInput && (services & app::service::Input)) {
        _engine->AddSystem(std::make_unique<input::InputSystem>(*_engine, input::InputBackend::Sdl));
        // The bit is cleared so that InstallServices does not add a second input system beside
        // this one.
        services &= ~app::service::Input;
    }
    if (_options.audio) services &= ~app::service::Audio;
    app::InstallServices(*_engine, o, nullptr, services);
    // Headless, audio is the last service: one of the test's own takes the same place.
    if (_options.audio && (_options.services & app::service::Audio))
        _engine->AddSystem(std::make_unique<AudioSystem>(*_engine, *_options.audio));
}

WorldCore::~WorldCore() = default;

// Each warning or error counts for the first expectation it matches and for no other. With "lamp"
// and then "lamp flickers" expected, the line "the lamp flickers" counts for "lamp", and the
// second is reported as logged 0 times. Unexpected lines come first, in log order, then the wrong
// counts in the order of the ExpectLog calls.
std::vector<std::string> WorldCore::LogProblems() const {
    std::vector<std::string> problems;
    std::vector<int> seen(_expected.size(), 0);
    for (const LogLine& line : _log->Lines()) {
        if (line.level == LogLevel::Info) continue;
        size_t i = 0;
        while (i < _expected.size() &&
               (_expected[i].level != line.level || line.text.find(_expected[i].text) == std::string::npos))
            ++i;
        if (i < _expected.size()) ++seen[i];
        else problems.push_back("unexpected " + std::string(LevelName(line.level)) + ": " + line.text);
    }
    for (size_t i = 0; i < _expected.size(); ++i)
        if (seen[i] != _expected[i].times)
            problems.push_back("logged " + std::to_string(seen[i]) + " times, expected " +
                               std::to_string(_expected[i].times) + ": " + LevelName(_expected[i].level) +
                               " containing \"" + _expected[i].text + "\"");
    return problems;
}

size_t WorldCore::Logged(LogLevel level, std::string_view text) const {
    size_t n = 0;
    for (const LogLine& line : _log->Lines()) n += line.level == level && line.text.find(text) != std::string::npos;
    return n;
}

size_t WorldCore::WarningsAndErrors() const {
    size_t n = 0;
    for (const LogLine& line : _log->Lines()) n += line.level != LogLevel::Info;
    return n;
}

void WorldCore::ExpectLog(LogLevel level, std::string text, int times) {
    _expected.push_back({level, std::move(text), times});
}

bool WorldCore::Load(const std::string& objects, const std::string& label) {
    const std::string error = LoadError(objects, label);
    if (!error.empty()) Fail(error);
    return error.empty();
}

std::string WorldCore::LoadError(const std::string& objects, const std::string& label) {
    return LoadTextError(R"({"objects": [)" + objects + "]}", label);
}

std::string WorldCore::LoadTextError(const std::string& text, const std::string& label) {
    std::string error = scenefile::ReadText(scene(), text, label, _engine->AssetDir()).Error();
    // After an error the batch is left uncommitted.
    if (error.empty()) scene().CommitBatch();
    return error;
}

bool WorldCore::LoadFile(const std::string& path) {
    const std::string full = std::filesystem::path(path).is_absolute() ? path : _engine->AssetPath(path);
    const std::string error = scenefile::Read(scene(), full, _engine->AssetDir()).Error();
    if (!error.empty()) {
        Fail(error);
        return false;
    }
    scene().CommitBatch();
    return true;
}

void WorldCore::Frames(int count) {
    for (int i = 0; i < count; ++i) Step(1.0 / _options.fps);
}

void WorldCore::Step(double seconds) {
    _clock.Advance(seconds);
    _engine->Frame();
}

// Rounds to the nearest whole frame: at 60 frames per second 0.5 s gives int(30.5) = 30 frames,
// and 0.005 s gives int(0.8) = 0, so no frame runs.
void WorldCore::Seconds(double seconds) { Frames(int(seconds * _options.fps + 0.5)); }

void WorldCore::Input(std::string_view step) {
    char time[32];
    // 17 significant digits bring a double back exactly, so the step is stamped with the very time
    // the clock shows now.
    std::snprintf(time, sizeof time, "%.17g ", _engine->time().ClockTime());
    Script(time + std::string(step));
}

// Passes the whole script so far with the new lines at its end, so line numbers in errors count
// from the first line ever given. _script is replaced only on success; a refused line therefore
// does not spoil later calls.
void WorldCore::Script(std::string_view lines) {
    std::string script = _script + std::string(lines);
    // Without the closing newline the next call's first line would run on from this one.
    if (!script.empty() && script.back() != '\n') script += '\n';
    if (const std::string error = Service<input::InputSystem>().ExtendScriptText(script, "world.script");
        !error.empty()) {
        Fail(error);
        return;
    }
    _script = std::move(script);
}

GameObject& WorldCore::Object(std::string_view path) {
    if (GameObject* go = scene().Find(path)) return *go;
    throw Missing("no object " + std::string(path));
}

GameObject& WorldCore::AnyObject(std::string_view name) {
    for (auto& o : scene().Objects())
        if (o->Name() == name) return *o;
    throw Missing("no object named " + std::string(name));
}

void WorldCore::Fail(const std::string& what) { std::fprintf(stderr, "world: %s\n", what.c_str()); }

// Reports at once but leaves the throw to the caller, so the failure is on record even if the
// exception is caught.
MissingInWorld WorldCore::Missing(const std::string& what) {
    Fail(what);
    return MissingInWorld(what);
}

const PlayLog& WorldCore::Plays() { return Service<AudioSystem>().PlayLog(); }

std::vector<std::string> WorldCore::PlayedClips() {
    std::vector<std::string> clips;
    for (const PlayRecord& r : Plays()) clips.emplace_back(r.clip);
    return clips;
}

}  // namespace ovelka::test
