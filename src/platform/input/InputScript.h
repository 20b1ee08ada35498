// InputScript.h: the headless input script (docs/headless.md): timed device events, one per line, presses of UI
// controls by object path, calls of reflected methods, scene loads, and steps that drive the ads and network
// services as their player or network would.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "InputEvent.h"
#include "platform/core/Reflection.h"

namespace ovelka::input {

struct ScriptStep {
    enum class Kind : uint8_t {
        Event,    // a device event
        Press,    // a finger goes down on the centre of the UI control at path
        Release,  // and comes up again
        Screen,   // the screen size and insets change
        Call,     // a reflected method is called: path names the object, component and method the component
        Load,     // a scene switch is requested: path names the scene
        Service,  // a service is driven: path names it ("ads", "network", "app"), words say what to do
    };
    double time = 0;  // real seconds since start
    int line = 0;
    Kind kind = Kind::Event;
    InputEvent event;
    std::string path;       // Press: the control's object path; Call: the object's; Load: the scene
    std::string component;  // Call: the component's type ("GameObject": the object's own methods)
    std::string method;     // Call
    std::vector<Json> args; // Call: the arguments as written
    int press = 0;     // Press and Release: which press
    vec2 size{0};      // Screen: width, height
    vec4 insets{0};    // Screen: left, bottom, right, top
    std::vector<std::string> words;  // Service: the verb, then its values (an error text is one value)
};

struct InputScript {
    std::string label;  // the file, for messages
    std::vector<ScriptStep> steps;  // in time order
    int presses = 0;

    // Parses the script; false with "LABEL:LINE: what is wrong" in error.
    static bool Parse(const std::string& text, const std::string& label, InputScript& out, std::string& error);
};

}  // namespace ovelka::input
