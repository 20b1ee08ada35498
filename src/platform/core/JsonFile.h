// JsonFile.h: the one reader of the engine's JSON files (scenes, the build list, action maps, animator controllers,
// render configurations, the sound catalogue, settings), with one set of guards and one form of error:
//
//   "scenes/House.json: line 3, column 14: number overflow parsing '1e600'"      (the text itself)
//   "scenes/House.json: object 'Door': field 'Door.speed': 1e+300 does not fit a float"   (a value, by the reader)
//
// The guards: a regular file (a directory is an error), at most MaxBytes, no deeper than MaxNesting (the parse stops
// at the first container deeper), numbers that fit a double. The typed value helpers below give every reader the same range checks.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "Result.h"

namespace ovelka {

using Json = nlohmann::json;

namespace json {

inline constexpr int MaxNesting = 128;         // deeper text is refused
inline constexpr size_t MaxBytes = 64u << 20;  // larger files are refused unread

// The text of a regular file of at most MaxBytes. label names the file in errors, what the kind of file ("the
// scene file").
Result<std::string> ReadText(const std::string& path, const std::string& label, std::string_view what);
// Parses text; label names it in errors.
Result<Json> Parse(std::string_view text, const std::string& label);
// Both: label names the file in errors (the path, or the asset's path relative to the asset folder).
Result<Json> Load(const std::string& path, const std::string& label, std::string_view what);

// "line L, column C: nesting deeper than MaxNesting levels" when text nests deeper (outside strings), else "".
std::string CheckNesting(std::string_view text);

// Typed values. Each sets out and returns "", or returns what is wrong ("expected an integer, got a string") and
// leaves out alone. Floats are finite and fit a float; ints fit an int (a whole float such as 2.0 is taken).
std::string ToBool(const Json& j, bool& out);
std::string ToInt(const Json& j, int& out);
std::string ToFloat(const Json& j, float& out);
std::string ToString(const Json& j, std::string& out);
// A list of exactly n floats (on failure out may be partly written).
std::string ToFloats(const Json& j, float* out, size_t n);

}  // namespace json

// What j is, for messages: "a string", "a list", ...
std::string JsonTypeName(const Json& j);

}  // namespace ovelka
