/*
 * Reads JSON files into documents and converts their values to C++ types, reporting failures as
 * text instead of throwing. Load chains ReadText, which checks the file and reads it whole, and
 * Parse, which drives a Builder through the library's event parser. When parsing stops, the
 * Builder's saved offset or a CheckNesting scan supplies the line and column. The To... converters
 * return an empty string on success and an error message otherwise.
 */
#include "JsonFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

namespace ovelka {

namespace json {

namespace {

std::string LineColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document from the parser's events, and keeps the first error with the offset it was found at (the
// library's own builder throws, and an overflowing number's exception carries no position).
class Builder final : public nlohmann::json_sax<Json> {
public:
    explicit Builder(Json& root) : _root(root) {}

    // Each value event stores its value and then returns true, which tells the parser to go on.
    bool null() override { return Put(nullptr), true; }
    bool boolean(bool v) override { return Put(v), true; }
    bool number_integer(number_integer_t v) override { return Put(v), true; }
    bool number_unsigned(number_unsigned_t v) override { return Put(v), true; }
    bool number_float(number_float_t v, const string_t&) override { return Put(v), true; }
    bool string(string_t& v) override { return Put(std::move(v)), true; }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))), true; }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    // Indexing creates the member if it is missing and finds it if the key is repeated, so the
    // last value of a duplicate key wins. The next Put writes through this pointer.
    bool key(string_t& k) override { return _member = &(*_open.back())[k], true; }
    bool end_object() override { return _open.pop_back(), true; }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return _open.pop_back(), true; }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 27: <what>": keep <what>.
        std::string what = e.what();
        // Both cuts are skipped when their marker is absent, leaving the text whole. The library's
        // own position is dropped because Parse adds one from LineColumn.
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        if (auto at = what.find("column "); at != std::string::npos)
            if (auto colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
        const bool overflow = e.id == 406;  // the number just read does not fit a double: point at its start
        // For [1e999] the parser has read 6 characters and the token has 5, so the offset is 1,
        // where the number starts. For other errors position counts characters read, so one less
        // is the last of them, and 0 stays 0.
        offset = overflow && position >= token.size() ? position - token.size() : (position > 0 ? position - 1 : 0);
        message = overflow ? what : "malformed JSON: " + what;
        return false;
    }

    size_t offset = 0;
    std::string message;
    bool tooDeep = false;  // stopped at a list or object nested deeper than MaxNesting

private:
    bool Open(Json container) {
        // Returning false ends the parse without a parse_error call, so this flag is the only sign
        // of what happened.
        if (_open.size() >= size_t(MaxNesting)) return tooDeep = true, false;
        _open.push_back(Put(std::move(container)));
        return true;
    }

    // Stores v where the parse has got to; the pointer stays valid while v is open (nothing else is added to its
    // container meanwhile).
    Json* Put(Json v) {
        // With no container open, the value is the document itself. For {"a":[1,2]} the object
        // lands here, key() points _member at a, the list is stored there and opened, and 1 and 2
        // are appended to it.
        if (_open.empty()) return &(_root = std::move(v));
        Json& parent = *_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *_member = std::move(v);
        return _member;
    }

    Json& _root;
    // The containers still being filled, outermost first. The pointers lead into _root and own
    // nothing.
    std::vector<Json*> _open;
    Json* _member = nullptr;
};

}  // namespace

Result<std::string> ReadText(const std::string& path, const std::string& label, std::string_view what) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &st) != 0)
        return Failure{label + ": cannot read " + std::string(what) + " (" + std::strerror(errno) + ")"};
    if (S_ISDIR(st.st_mode)) return Failure{label + ": " + std::string(what) + " is a directory, not a file"};
    if (!S_ISREG(st.st_mode)) return Failure{label + ": " + std::string(what) + " is not a regular file"};
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // Shifting right by 20 turns bytes into MiB for the message.
    if (size_t(st.st_size) > MaxBytes)
        return Failure{label + ": " + std::string(what) + " is larger than " + std::to_string(MaxBytes >> 20) +
                       " MiB"};
    std::ifstream in(path, std::ios::binary);
    std::string text(size_t(st.st_size), '\0');
    // A read that ends short of the stated size counts as a failure, so a file that shrank after
    // stat is reported. One that grew is cut at the earlier size.
    if (!in || !in.read(text.data(), std::streamsize(text.size())))
        return Failure{label + ": cannot read " + std::string(what)};
    return text;
}

Result<Json> Parse(std::string_view text, const std::string& label) {
    Json root;
    Builder builder(root);
    if (Json::sax_parse(text, &builder)) return root;
    // The builder stops at the first container too deep; the scan finds where it opens.
    if (builder.tooDeep) return Failure{label + ": " + CheckNesting(text)};
    return Failure{label + ": " + LineColumn(text, builder.offset) + ": " + builder.message};
}

Result<Json> Load(const std::string& path, const std::string& label, std::string_view what) {
    Result<std::string> text = ReadText(path, label, what);
    // ReadText has already put the label in front of its error, so it is passed on unchanged.
    if (!text) return Failure{text.Error()};
    return Parse(*text, label);
}

// Returns the place of the first bracket that goes beyond MaxNesting, or an empty string. The
// limit matches the one in Builder::Open. Only brackets and strings are tracked; whether the text
// is valid JSON is left to the parser.
std::string CheckNesting(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a bracket after it is still not counted. Of two backslashes the second is
            // used up here, and a quote after them does close the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxNesting)
                return LineColumn(text, i) + ": nesting deeper than " + std::to_string(MaxNesting) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

std::string ToBool(const Json& j, bool& out) {
    if (!j.is_boolean()) return "expected true or false, got " + JsonTypeName(j);
    out = j.get<bool>();
    return {};
}

// On failure out keeps its old value.
std::string ToInt(const Json& j, int& out) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const auto range = [&j] {
        return "integer " + j.dump() + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    };
    if (j.is_number_unsigned()) {  // every non-negative integer of the text
        // Compared as unsigned before any cast, since a value above the int64_t range could turn
        // negative and pass.
        if (j.get<uint64_t>() > uint64_t(hi)) return range();
        out = int(j.get<uint64_t>());
        return {};
    }
    // Only negative integers from a parsed text get this far. The unsigned test has to come first,
    // because is_number_integer is true for unsigned values as well.
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v < lo || v > hi) return range();
        out = int(v);
        return {};
    }
    // Whole numbers written as floats are accepted: 1e3 becomes 1000, while 2.5 falls through to
    // the type error. An infinity equals its own floor and is stopped by the range test below.
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        const double d = j.get<double>();
        if (d < double(lo) || d > double(hi)) return range();
        out = int(d);
        return {};
    }
    return "expected an integer, got " + JsonTypeName(j);
}

std::string ToFloat(const Json& j, float& out) {
    if (!j.is_number()) return "expected a number, got " + JsonTypeName(j);
    const double d = j.get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined; 1e39
    // is refused here. Smaller values are rounded to the nearest float.
    if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<float>::max()))
        return j.dump() + " does not fit a float";
    out = float(d);
    return {};
}

std::string ToString(const Json& j, std::string& out) {
    if (!j.is_string()) return "expected a string, got " + JsonTypeName(j);
    out = j.get<std::string>();
    return {};
}

// out must have room for n floats. Elements are written as they are converted, so a failure at
// element 2 leaves 0 and 1 already overwritten.
std::string ToFloats(const Json& j, float* out, size_t n) {
    const std::string expected = "expected a list of " + std::to_string(n) + " numbers";
    if (!j.is_array() || j.size() != n) return expected + ", got " + JsonTypeName(j);
    for (size_t i = 0; i < n; ++i) {
        // Tested here as well as in ToFloat so that the message can name the element.
        if (!j[i].is_number()) return expected + ", got " + JsonTypeName(j[i]) + " at element " + std::to_string(i);
        if (std::string e = ToFloat(j[i], out[i]); !e.empty()) return e;
    }
    return {};
}

}  // namespace json

// The names carry their article so that callers can append them straight after "got".
std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

}  // namespace ovelka
