/*
 * Holds typed values in memory and moves them to and from one JSON file. The constructor loads the
 * file once; getters and setters then work on _values alone, and nothing reaches the disk until
 * Save. Load fills a separate map and takes it over only if the whole file has the expected form.
 * The file has one section per type because a bare JSON number would not tell the int 2 from the
 * float 2.
 */
#include "Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "JsonFile.h"
#include "Log.h"

namespace ovelka {

namespace fs = std::filesystem;

// _path is built from _dir because dir has been moved from by then; this relies on _dir being
// declared before _path.
Settings::Settings(std::string dir, Log* log) : _dir(std::move(dir)), _path(_dir + "/settings.json"), _log(log) {
    Load();
}

std::string Settings::DefaultDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/ovelka";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/ovelka";
    return ".ovelka";
}

// The stored type must match exactly, with no conversion: after SetFloat("x", 2), GetInt("x", 5)
// returns 5. The other getters work the same way.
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
    struct stat st {};
    if (::stat(_path.c_str(), &st) != 0) {
        if (errno != ENOENT)  // else no file yet: defaults
            Warn("Settings file " + _path + " cannot be read (" + std::strerror(errno) + "); using defaults");
        return;
    }
    // Stops here before the file is opened or renamed: opening a pipe could block, and a folder of
    // this name must not be moved aside as a corrupt file.
    if (!S_ISREG(st.st_mode)) {
        Warn("Settings file " + _path + " is not a regular file; left as it is, using defaults");
        return;
    }
    Result<Json> j = json::Load(_path, _path, "the settings file");
    std::string why;
    decltype(_values) values;
    if (!j) {
        // Relies on the error starting with the path passed to json::Load; substr throws if the
        // message is shorter than the part cut off.
        why = j.Error().substr(_path.size() + 2);  // without the "path: " in front
    } else if (!j->is_object()) {
        why = "expected an object of \"ints\", \"floats\" and \"strings\"";
    } else {
        for (auto& [section, entries] : j->items()) {
            if ((section != "ints" && section != "floats" && section != "strings") || !entries.is_object()) {
                why = "unexpected section '" + section + "'";
                break;
            }
            for (auto& [key, v] : entries.items()) {
                // A value of the wrong kind means the file is not ours; one out of range reads as its default.
                if (section == "strings") {
                    if (!v.is_string()) why = "bad value for '" + key + "' in 'strings'";
                    else values[key] = v.get<std::string>();
                    continue;
                }
                if (!v.is_number()) {
                    why = "bad value for '" + key + "' in '" + section + "'";
                    continue;
                }
                int i = 0;
                float f = 0;
                // An empty range means the number fitted and i or f holds it. Otherwise the key is
                // left out of values, so getters return the caller's fallback while the other
                // entries still load.
                std::string range = section == "ints" ? json::ToInt(v, i) : json::ToFloat(v, f);
                if (!range.empty())
                    Warn("Settings value '" + key + "' in " + _path + ": " + range + "; using its default");
                else if (section == "ints")
                    values[key] = i;
                else
                    values[key] = f;
            }
            // The inner loop runs on after a bad value, so with several in one section the last is
            // the one reported.
            if (!why.empty()) break;
        }
    }
    if (why.empty()) {
        _values = std::move(values);
        return;
    }
    // Keep the broken file for a person to look at; never overwrite an older one kept before.
    std::string aside = _path + ".corrupt";
    std::error_code ec;
    // Tries ".corrupt", then ".corrupt-1", ".corrupt-2" and so on. exists() follows links and
    // reports a dangling one as absent, hence the second test; rename would replace that link.
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
        aside = _path + ".corrupt-" + std::to_string(n);
    if (::rename(_path.c_str(), aside.c_str()) == 0)
        Warn("Settings file " + _path + " is corrupt (" + why + "); kept as " + aside + ", using defaults");
    else
        Warn("Settings file " + _path + " is corrupt (" + why + "); it could not be kept as " + aside + " (" +
             std::strerror(errno) + "), using defaults");
}

void Settings::Warn(const std::string& text) {
    if (_log) _log->Warning(text);
}

bool Settings::Save() {
    Json j = {{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
    for (auto& [key, v] : _values) {
        if (auto* i = std::get_if<int>(&v)) {
            j["ints"][key] = *i;
        } else if (auto* f = std::get_if<float>(&v)) {
            // JSON has no NaN or infinity: dump would write null, which the next Load would take
            // for a bad value and so reject the whole file.
            if (std::isfinite(*f)) j["floats"][key] = *f;
            else Warn("Settings value '" + key + "' is not a finite number; it is not saved");
        } else {
            j["strings"][key] = std::get<std::string>(v);
        }
    }
    const std::string text = j.dump(2) + "\n";
    auto fail = [&](const std::string& what) {
        if (_log) _log->Error("Settings could not be saved to " + _path + ": " + what + ": " + std::strerror(errno));
        return false;
    };

    std::error_code ec;
    // The result is not checked because a folder that is missing or cannot be written makes the
    // next step fail, and that is reported.
    fs::create_directories(_dir, ec);
    // A temporary file of this save alone: saves running at the same time cannot spoil each other's.
    std::string tmp = _path + ".tmp-XXXXXX";
    // Fills in the X's of tmp in place. The file lies in the same folder as the target because
    // rename cannot cross file systems.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail("create " + tmp);
    bool open = true;
    auto abandon = [&](const std::string& what) {  // keeps the errno of what failed for the message
        const int error = errno;
        if (open) ::close(fd);
        ::unlink(tmp.c_str());
        errno = error;
        return fail(what + " " + tmp);
    };
    // mkostemp creates the file readable by its owner alone; this gives it ordinary permissions.
    if (::fchmod(fd, 0644) != 0) return abandon("chmod");
    // write may take only part of the text: if 60 of 100 bytes go out, the next round starts at
    // byte 60 with 40 left. A result of 0 counts as failure, so the loop cannot spin forever.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("write");
        done += size_t(n);
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) return abandon("sync");
    // Cleared before close, since a descriptor must not be closed a second time even when close
    // reports an error.
    open = false;
    if (::close(fd) != 0) return abandon("close");
    if (::rename(tmp.c_str(), _path.c_str()) != 0) return abandon("rename");
    // Make the rename itself durable.
    if (const int dir = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Each failure returns earlier, so Unsaved() stays true after a save that did not replace the
    // file.
    _unsaved = false;
    return true;
}

}  // namespace ovelka
