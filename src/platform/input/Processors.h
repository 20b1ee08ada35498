// Processors.h: what a binding does to its control's value before the action sees it, and the small text form that
// processors and composites are written in: "InvertVector2(invertX=false),StickDeadzone,ScaleVector2(x=300,y=300)".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ControlPath.h"

namespace ovelka::input {

// "Name(a=1,b=true)": a name and numeric parameters (true and false read as 1 and 0).
struct NameWithParams {
    std::string name;
    std::vector<std::pair<std::string, float>> params;
};
// Parses a comma-separated list; an empty text gives an empty list.
bool ParseNameList(std::string_view text, std::vector<NameWithParams>& out, std::string& error);

// The stick dead zone's bounds when a processor names none.
inline constexpr float DefaultDeadzoneMin = 0.125f;
inline constexpr float DefaultDeadzoneMax = 0.925f;

struct Processor {
    enum class Kind : uint8_t {
        StickDeadzone,  // radial: below min gives 0, above max gives length 1, in between rescaled
        InvertVector2,  // negates x and/or y
        ScaleVector2,   // multiplies x and y
    };
    Kind kind = Kind::StickDeadzone;
    vec2 params{0};  // dead zone: min, max; invert: 1 or 0 per axis; scale: factor per axis

    vec2 Apply(vec2 v) const;
};

// Parses a binding's processors for a control of the given type; an unknown processor or parameter, or one that
// does not fit the control, fails with the reason in error.
bool ParseProcessors(std::string_view text, ControlType input, std::vector<Processor>& out, std::string& error);

vec2 ApplyAll(const std::vector<Processor>& processors, vec2 v);

}  // namespace ovelka::input
