/*
 * Fans each log line out to the registered sinks, one keeping lines in memory and one printing
 * them to a stdio stream. Log::Write builds the prefix once, so every sink gets the same stamp for
 * a line. The views passed on point into a stack buffer, so a sink has to copy what it keeps.
 */
#include "Log.h"

#include <algorithm>

namespace ovelka {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void MemoryLogSink::Write(LogLevel level, std::string_view, std::string_view text) {
    _lines.push_back({level, std::string(text)});
}

bool MemoryLogSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

size_t MemoryLogSink::Count(std::string_view text) const {
    return std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == text; });
}

StreamLogSink::StreamLogSink(const std::string& path) : _stream(std::fopen(path.c_str(), "w")), _owned(true) {}

StreamLogSink::~StreamLogSink() {
    // A stream handed in by the caller, such as the console, stays open.
    if (_owned && _stream) std::fclose(_stream);
}

void StreamLogSink::Write(LogLevel level, std::string_view stamp, std::string_view text) {
    if (!_stream) return;
    std::fprintf(_stream, "%.*s[%s] %.*s\n", int(stamp.size()), stamp.data(), LevelName(level), int(text.size()),
                 text.data());
    // Flushed per line so that the log is complete up to a crash.
    std::fflush(_stream);
}

void Log::RemoveSink(const LogSink* sink) {
    std::erase_if(_sinks, [&](const auto& s) { return s.get() == sink; });
}

void Log::Write(LogLevel level, std::string_view text) {
    if (_sinks.empty()) return;
    char stamp[64];
    const int n = _stamp ? _stamp(stamp, sizeof stamp) : 0;
    // A snprintf-style stamp returns the length it wanted, so 80 is cut to the 63 characters that
    // fit, and a negative error becomes an empty prefix.
    const std::string_view prefix(stamp, size_t(std::clamp(n, 0, int(sizeof stamp) - 1)));
    for (auto& s : _sinks) s->Write(level, prefix, text);
}

}  // namespace ovelka
