#include "Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Log.h"

namespace ovelka {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Settings::Settings(std::string dir, Log* log) : _dir(std::move(dir)), _path(_dir + "/settings.json"), _log(log) {
    Load();
}

std::string Settings::DefaultDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/ovelka";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/ovelka";
    return ".ovelka";
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

// File form: {"ints": {"GraphicsQuality": 2}, "floats": {...}, "strings": {...}}
void Settings::Load() {
    std::ifstream in(_path, std::ios::binary);
    if (!in) return;  // no file yet: defaults
    std::stringstream text;
    text << in.rdbuf();
    in.close();

    std::string why;
    decltype(_values) values;
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not valid JSON";
    } else {
        for (auto& [section, entries] : j.items()) {
            if ((section != "ints" && section != "floats" && section != "strings") || !entries.is_object()) {
                why = "unexpected section '" + section + "'";
                break;
            }
            for (auto& [key, v] : entries.items()) {
                if (section == "ints" && v.is_number_integer()) values[key] = v.get<int>();
                else if (section == "floats" && v.is_number()) values[key] = v.get<float>();
                else if (section == "strings" && v.is_string()) values[key] = v.get<std::string>();
                else why = "bad value for '" + key + "' in '" + section + "'";
            }
            if (!why.empty()) break;
        }
    }
    if (why.empty()) {
        _values = std::move(values);
        return;
    }
    // Keep the broken file for a person to look at; never overwrite an older one kept before.
    std::string aside = _path + ".corrupt";
    for (int n = 1; fs::exists(aside); ++n) aside = _path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    fs::rename(_path, aside, ec);
    if (_log)
        _log->Warning("Settings file " + _path + " is corrupt (" + why + "); kept as " + aside +
                      ", using defaults");
}

bool Settings::Save() {
    Json j = {{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
    for (auto& [key, v] : _values) {
        if (auto* i = std::get_if<int>(&v)) j["ints"][key] = *i;
        else if (auto* f = std::get_if<float>(&v)) j["floats"][key] = *f;
        else j["strings"][key] = std::get<std::string>(v);
    }
    const std::string text = j.dump(2) + "\n";
    auto fail = [&](const std::string& what) {
        if (_log) _log->Error("Settings could not be saved to " + _path + ": " + what + ": " + std::strerror(errno));
        return false;
    };

    std::error_code ec;
    fs::create_directories(_dir, ec);
    const std::string tmp = _path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open " + tmp);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("write " + tmp);
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("sync " + tmp);
    }
    ::close(fd);
    if (::rename(tmp.c_str(), _path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("rename " + tmp);
    }
    // Make the rename itself durable.
    if (const int dir = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace ovelka
