// Result.h: what a reader returns: its value, or one error line naming the file, the place in it and what is wrong.
//
//   Result<RenderConfig> config = ReadRenderConfig(path);
//   if (!config) return log.Error(config.Error());
//   Use(*config);
//
// Status is the result of a reader that fills something in place (a scene) and has no value to return.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace ovelka {

// The failure a reader returns; converts to a Result of any type.
struct Failure {
    std::string error;  // never empty
};

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : _value(std::move(value)) {}
    Result(Failure failure) : _error(std::move(failure.error)) {}

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // "" on success.
    const std::string& Error() const { return _error; }

    T& Value() & {
        assert(Ok() && "the value of a failed result");
        return *_value;
    }
    const T& Value() const& {
        assert(Ok() && "the value of a failed result");
        return *_value;
    }
    T&& Value() && {
        assert(Ok() && "the value of a failed result");
        return std::move(*_value);
    }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T&& operator*() && { return std::move(*this).Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

private:
    std::optional<T> _value;
    std::string _error;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : _error(std::move(failure.error)) { assert(!_error.empty() && "a failure says why"); }

    bool Ok() const { return _error.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return _error; }

private:
    std::string _error;
};

using Status = Result<void>;

}  // namespace ovelka
