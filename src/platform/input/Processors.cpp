/*
 * Parses the text form of processors and applies the result to a control's vec2 value.
 * ParseNameList splits the text into names with numeric parameters, ParseProcessors turns each
 * entry into a Processor with its defaults filled in and its bounds checked, and ApplyAll runs
 * them in list order. Parsing stops at the first error, with the reason in the error string; the
 * output may then be partly filled, so it is meant for use only after a true result.
 */
#include "Processors.h"

#include <charconv>
#include <cmath>

namespace ovelka::input {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be a number: "1.5x" fails because ptr stops before the end. from_chars also
// accepts "inf" and "nan", which isfinite turns away.
bool ParseNumber(std::string_view text, float& out) {
    if (text == "true") return out = 1, true;
    if (text == "false") return out = 0, true;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Takes the parameters that kind accepts (in the order of names) from the parsed entry, else reports the stranger.
bool TakeParams(const NameWithParams& entry, std::initializer_list<std::string_view> names, vec2& values,
                std::string& error) {
    // The caller puts the defaults in values first, so a parameter that is not named keeps its
    // default; a repeated one takes the last value.
    for (auto& [key, value] : entry.params) {
        size_t i = 0;
        for (auto n : names) {
            if (n == key) break;
            ++i;
        }
        if (i == names.size()) {
            error = "processor '" + entry.name + "' has no parameter '" + key + "'";
            return false;
        }
        // i is the position in names and doubles as the vec2 component, so names may hold two
        // entries at most.
        values[int(i)] = value;
    }
    return true;
}

}  // namespace

bool ParseNameList(std::string_view text, std::vector<NameWithParams>& out, std::string& error) {
    out.clear();
    text = Trim(text);
    while (!text.empty()) {
        NameWithParams entry;
        const size_t open = text.find('(');
        const size_t comma = text.find(',');
        // The bracket belongs to this entry only if it comes before the next comma. In "A,B(x=1)"
        // the comma is at 1 and the bracket at 3, so A is read as a plain name.
        if (open != std::string_view::npos && (comma == std::string_view::npos || open < comma)) {
            const size_t close = text.find(')', open);
            if (close == std::string_view::npos) {
                error = "missing ')' in '" + std::string(text) + "'";
                return false;
            }
            entry.name = std::string(Trim(text.substr(0, open)));
            std::string_view params = text.substr(open + 1, close - open - 1);
            // A trailing comma inside the brackets is accepted, since only blank text is left; an
            // empty parameter between two commas fails for lack of '='.
            while (!Trim(params).empty()) {
                const size_t next = params.find(',');
                const std::string_view param = Trim(params.substr(0, next));
                const size_t eq = param.find('=');
                float value = 0;
                if (eq == std::string_view::npos || !ParseNumber(Trim(param.substr(eq + 1)), value)) {
                    error = "parameter '" + std::string(param) + "' of '" + entry.name + "' is not name=number";
                    return false;
                }
                entry.params.emplace_back(std::string(Trim(param.substr(0, eq))), value);
                params = next == std::string_view::npos ? std::string_view() : params.substr(next + 1);
            }
            text = Trim(text.substr(close + 1));
            if (!text.empty()) {
                if (text.front() != ',') {
                    error = "expected ',' before '" + std::string(text) + "'";
                    return false;
                }
                text = Trim(text.substr(1));
            }
        } else {
            entry.name = std::string(Trim(text.substr(0, comma)));
            text = comma == std::string_view::npos ? std::string_view() : Trim(text.substr(comma + 1));
        }
        // Catches ",A" and "A,,B". A single trailing comma passes, because the loop ends on the
        // empty rest.
        if (entry.name.empty()) {
            error = "an empty name in the list";
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

vec2 Processor::Apply(vec2 v) const {
    switch (kind) {
        case Kind::StickDeadzone: {
            const float m = glm::length(v);
            // The test for zero length matters when min is 0: it keeps v / m from dividing by
            // zero.
            if (m < params.x || m <= 0) return vec2(0);
            // With the default bounds a length of 0.525 gives (0.525 - 0.125) / 0.8 = 0.5, and
            // 0.925 or more gives 1. ParseProcessors demands min < max, which keeps the divisor
            // above zero.
            const float scaled = (std::min(m, params.y) - params.x) / (params.y - params.x);
            return v / m * scaled;
        }
        case Kind::InvertVector2: return {params.x != 0 ? -v.x : v.x, params.y != 0 ? -v.y : v.y};
        case Kind::ScaleVector2: return v * params;
    }
    return v;
}

bool ParseProcessors(std::string_view text, ControlType input, std::vector<Processor>& out, std::string& error) {
    std::vector<NameWithParams> entries;
    if (!ParseNameList(text, entries, error)) return false;
    out.clear();
    for (const NameWithParams& e : entries) {
        Processor p;
        if (e.name == "StickDeadzone") {
            p.kind = Processor::Kind::StickDeadzone;
            p.params = {DefaultDeadzoneMin, DefaultDeadzoneMax};
            if (!TakeParams(e, {"min", "max"}, p.params, error)) return false;
            // Checked after the defaults are merged, so "StickDeadzone(min=0.95)" alone fails
            // against the default max of 0.925.
            if (!(p.params.x >= 0 && p.params.x < p.params.y)) {
                error = "processor 'StickDeadzone' needs 0 <= min < max";
                return false;
            }
        } else if (e.name == "InvertVector2") {
            p.kind = Processor::Kind::InvertVector2;
            // Both axes are inverted unless told otherwise: "InvertVector2(invertX=false)" flips y
            // only.
            p.params = {1, 1};
            if (!TakeParams(e, {"invertX", "invertY"}, p.params, error)) return false;
        } else if (e.name == "ScaleVector2") {
            p.kind = Processor::Kind::ScaleVector2;
            p.params = {1, 1};
            if (!TakeParams(e, {"x", "y"}, p.params, error)) return false;
        } else {
            error = "unknown processor '" + e.name + "'";
            return false;
        }
        if (input != ControlType::Vector2) {
            error = "processor '" + e.name + "' works on a Vector2, the control gives a " + ControlTypeName(input);
            return false;
        }
        out.push_back(p);
    }
    return true;
}

vec2 ApplyAll(const std::vector<Processor>& processors, vec2 v) {
    // Order changes the result: (0.525, 0) through the default dead zone and then a scale of 300
    // gives (150, 0), while scaling first gives a length the dead zone cuts to 1.
    for (const Processor& p : processors) v = p.Apply(v);
    return v;
}

}  // namespace ovelka::input
