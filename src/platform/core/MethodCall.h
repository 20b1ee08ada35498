// MethodCall.h: calls a reflected method by names, with its arguments as JSON values (an input script's call step).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Reflection.h"

namespace ovelka {

class Scene;

// Calls `method` of the component `component` of the object `object` (by name or path, inactive objects included;
// the component "GameObject" names the object's own methods). Left-out trailing optional arguments get no value; an
// object argument is an object's name or path. Returns "" or what is wrong, and then calls nothing.
std::string CallMethod(Scene& scene, std::string_view object, std::string_view component, std::string_view method,
                       const std::vector<Json>& args);

}  // namespace ovelka
