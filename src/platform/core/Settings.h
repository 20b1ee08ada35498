// Settings.h: integers, floats and strings by key, kept in one file of the settings folder.
// Save() writes atomically (a temporary file of its own, flush, sync, rename), so a crash mid-write loses nothing and
// saves at the same time do not fail each other. A corrupt file is reported, kept aside under another name, and read
// as empty; a value out of range (an int beyond an int, a float beyond a float) is reported and reads as the default.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace ovelka {

class Log;

class Settings {
public:
    // Reads dir/settings.json when it exists. log, if given, receives the warnings about a corrupt file.
    Settings(std::string dir, Log* log);

    // The user's configuration folder: $XDG_CONFIG_HOME/ovelka, else ~/.config/ovelka.
    static std::string DefaultDir();

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value) { Set(key, value); }
    void SetFloat(const std::string& key, float value) { Set(key, value); }
    void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    void DeleteKey(const std::string& key) { _unsaved |= _values.erase(key) != 0; }

    // Writes every value to storage; false (and an error in the log) when that failed.
    bool Save();
    // Something changed since the file was read or last saved.
    bool Unsaved() const { return _unsaved; }
    const std::string& Path() const { return _path; }

private:
    void Load();
    void Warn(const std::string& text);
    template <class T>
    void Set(const std::string& key, T value) {
        _values[key] = std::move(value);
        _unsaved = true;
    }
    std::string _dir, _path;
    Log* _log;
    std::map<std::string, std::variant<int, float, std::string>> _values;
    bool _unsaved = false;
};

}  // namespace ovelka
