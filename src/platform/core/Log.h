// Log.h: log lines at three levels, written to any number of sinks.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ovelka {

enum class LogLevel { Info, Warning, Error };
const char* LevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    // stamp is the frame prefix ("t=1.250 frame=75 "); text is the message alone.
    virtual void Write(LogLevel level, std::string_view stamp, std::string_view text) = 0;
};

// Keeps every line in memory, for tests.
class MemoryLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view, std::string_view text) override;
    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
};

// Writes "<stamp>[level] text" lines to a stdio stream (the console) or a file it owns.
class StreamLogSink : public LogSink {
public:
    explicit StreamLogSink(FILE* stream) : _stream(stream) {}
    // Opens path for writing; Ok() tells whether that worked.
    explicit StreamLogSink(const std::string& path);
    ~StreamLogSink() override;
    bool Ok() const { return _stream != nullptr; }
    void Write(LogLevel level, std::string_view stamp, std::string_view text) override;

private:
    FILE* _stream = nullptr;
    bool _owned = false;
};

class Log {
public:
    void AddSink(std::shared_ptr<LogSink> sink) { _sinks.push_back(std::move(sink)); }
    void RemoveSink(const LogSink* sink);
    // The prefix of every line comes from here; the engine stamps time and frame. The stamp writes into the buffer
    // it is given (snprintf-style: at most size - 1 characters and a terminating zero) and returns its length.
    using Stamp = std::function<int(char* buffer, size_t size)>;
    void SetStamp(Stamp stamp) { _stamp = std::move(stamp); }

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

private:
    std::vector<std::shared_ptr<LogSink>> _sinks;
    Stamp _stamp;
};

}  // namespace ovelka
