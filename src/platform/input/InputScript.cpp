/*
 * Reads an input script, one timed command per line, into a list of steps sorted by time. Parse
 * cuts off the comment, splits the line with LineParser, works out the time and hands the line to
 * ParseCommand, which fills the step and passes service commands to ParseServiceStep and call
 * arguments to ReadCallArgs. A State shared by the lines tracks fingers and gamepads, so a line
 * that contradicts an earlier one fails. Releases of UI presses gather in a separate list and are
 * merged in by time at the end.
 */
#include "InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "Controls.h"
#include "Touches.h"

namespace ovelka::input {

namespace {

using Type = InputEvent::Type;

// The largest position, move or size a line may give, pixels: far beyond any screen, small enough that the look and
// the touch controls that sum such moves stay finite.
constexpr double kMaxPixels = 100000;
// Spelled out for the messages, since std::to_string would print decimals; keep it equal to
// kMaxPixels.
constexpr const char* kMaxPixelsText = "100000";

// Splits one line into words and checks them by index, word 0 being the time. A failed check fills
// the error with the label and line number. Word does no range check, so callers test Count first.
class LineParser {
public:
    LineParser(const std::string& label, int line, const std::string& text) : _label(label), _line(line), _text(text) {
        for (size_t at = text.find_first_not_of(" \t\r"); at != std::string::npos;
             at = text.find_first_not_of(" \t\r", at)) {
            // For the last word find_first_of gives npos, which min turns into the line's length.
            // \r counts as a blank, so a script with Windows line ends splits into the same words.
            const size_t end = std::min(text.find_first_of(" \t\r", at), text.size());
            _words.push_back(text.substr(at, end - at));
            // The offset lets Rest return the line with its spacing intact, which quoted arguments
            // need.
            _starts.push_back(at);
            at = end;
        }
    }

    // Returns false so that a failing check can be written as one return statement.
    bool Fail(const std::string& message) {
        _error = _label + ":" + std::to_string(_line) + ": " + message;
        return false;
    }
    const std::string& Error() const { return _error; }
    size_t Count() const { return _words.size(); }
    const std::string& Word(size_t i) const { return _words[i]; }
    // The line as written from word i on (without the comment).
    std::string Rest(size_t i) const { return i < _words.size() ? _text.substr(_starts[i]) : std::string(); }

    bool Number(size_t i, const char* what, double& out) {
        if (i >= _words.size()) return Fail(std::string("missing ") + what);
        const std::string& w = _words[i];
        // from_chars stops at the first character that does not fit, so "1.5x" is caught by
        // comparing ptr with the end of the word. It also accepts "inf" and "nan", hence the
        // isfinite test.
        auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
        if (ec != std::errc() || ptr != w.data() + w.size() || !std::isfinite(out))
            return Fail(std::string("expected ") + what + ", got '" + w + "'");
        return true;
    }
    // Two pixel values: positions, moves, wheel steps, sizes; each within kMaxPixels either way.
    bool Vec(size_t i, const char* what, vec2& out) {
        double v[2] = {0, 0};
        for (size_t k = 0; k < 2; ++k) {
            if (!Number(i + k, what, v[k])) return false;
            if (std::abs(v[k]) > kMaxPixels)
                return Fail(_words[i + k] + " is outside -" + kMaxPixelsText + ".." + kMaxPixelsText + " pixels");
        }
        // Written only after both numbers have passed, so a failure leaves out as it was.
        out = vec2(float(v[0]), float(v[1]));
        return true;
    }
    bool Int(size_t i, const char* what, int& out) {
        double d = 0;
        if (!Number(i, what, d)) return false;
        // Reading through a double lets "1e3" pass as 1000. The bound of 1e6 keeps the cast to int
        // in range.
        if (d != std::floor(d) || d < 0 || d > 1e6) return Fail(std::string(what) + " must be a whole number >= 0");
        out = int(d);
        return true;
    }
    // The count includes the time, so a line such as '1 key down NAME' ends at 4.
    bool Ends(size_t count) {
        if (_words.size() > count) return Fail("unexpected '" + _words[count] + "'");
        return true;
    }

private:
    // Held by reference, so the label must outlive the parser.
    const std::string& _label;
    int _line;
    std::string _text;
    std::vector<std::string> _words;
    std::vector<size_t> _starts;
    std::string _error;
};

// Splits a call's arguments at spaces outside brackets, braces and quotes; each is a JSON value, or a bare word
// (a name) that stands for a string.
bool ReadCallArgs(LineParser& p, const std::string& text, std::vector<Json>& out) {
    std::vector<std::string> tokens;
    std::string token;
    // One depth serves both kinds of bracket; a mismatch such as "[1}" gets through the split and
    // is refused by Json::parse below.
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Copies an escaped pair as a whole, so that \" does not end the quote.
            if (c == '\\' && i + 1 < text.size()) {
                token += c;
                token += text[++i];
                continue;
            }
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth < 0) return p.Fail("unmatched '" + std::string(1, c) + "' in the arguments");
        } else if ((c == ' ' || c == '\t' || c == '\r') && depth == 0) {
            if (!token.empty()) tokens.push_back(std::move(token));
            // A moved-from string has unspecified content; clear makes it empty for certain.
            token.clear();
            continue;
        }
        token += c;
    }
    if (quoted || depth > 0) return p.Fail("unclosed " + std::string(quoted ? "quote" : "bracket") + " in the arguments");
    if (!token.empty()) tokens.push_back(std::move(token));
    for (const std::string& t : tokens) {
        const char c = t[0];
        // Mostly the first character decides: 5, "a b", [1, 2] and Foo give a number, a string, an
        // array and the string Foo. A name that starts with a digit or '-' has to be quoted.
        const bool json = c == '[' || c == '{' || c == '"' || c == '-' || (c >= '0' && c <= '9') || t == "true" ||
                          t == "false" || t == "null";
        if (!json) {
            out.push_back(t);
            continue;
        }
        // With exceptions turned off, bad text gives a discarded value instead of a throw.
        Json j = Json::parse(t, nullptr, false);
        if (j.is_discarded()) return p.Fail("argument '" + t + "' is not a value");
        out.push_back(std::move(j));
    }
    return true;
}

// What the lines so far have left down or connected, to catch a move of a finger that is not down.
struct State {
    // Parse walks the lines in time order, so these sets hold the state at the moment of the
    // current line.
    std::set<int> fingers, pads;
};

// ads next-load ok | ads next-load fail TEXT | ads next-show fail TEXT | ads click | ads pay MICROS CURRENCY |
// ads close | network none|carrier|local|system | app background|foreground|context-lost
bool ParseServiceStep(LineParser& p, ScriptStep& step) {
    // The step's words start with the verb; next-load and next-show add ok or fail and then the
    // error text, pay adds the value and the currency.
    step.kind = ScriptStep::Kind::Service;
    step.path = p.Word(1);
    // A missing verb becomes an empty one and ends in one of the error messages below.
    const std::string verb = p.Count() > 2 ? p.Word(2) : "";
    step.words.push_back(verb);
    // The rest of the line, one space apart: an error text.
    auto text = [&](size_t from) {
        std::string t;
        for (size_t i = from; i < p.Count(); ++i) t += (t.empty() ? "" : " ") + p.Word(i);
        return t;
    };
    if (step.path == "app") {
        if (verb != "background" && verb != "foreground" && verb != "context-lost")
            return p.Fail("expected 'app background', 'foreground' or 'context-lost', got '" + text(2) + "'");
        return p.Ends(3);
    }
    if (step.path == "network") {
        if (verb != "none" && verb != "carrier" && verb != "local" && verb != "system")
            return p.Fail("expected 'network none', 'carrier', 'local' or 'system', got '" + text(2) + "'");
        return p.Ends(3);
    }
    if (verb == "next-load" || verb == "next-show") {
        const std::string how = p.Count() > 3 ? p.Word(3) : "";
        step.words.push_back(how);
        const bool load = verb == "next-load";
        if (load && how == "ok") return p.Ends(4);
        if (how != "fail" || p.Count() < 5)
            return p.Fail(load ? "expected 'ads next-load ok' or 'ads next-load fail TEXT'"
                               : "expected 'ads next-show fail TEXT'");
        step.words.push_back(text(4));
        return true;
    }
    if (verb == "click" || verb == "close") return p.Ends(3);
    if (verb == "pay") {
        // Parsed only to check it; the step keeps the number as written.
        int micros = 0;
        if (!p.Int(3, "the value in micros", micros)) return false;
        if (p.Count() < 5) return p.Fail("'ads pay' needs a currency code after the value");
        step.words.push_back(p.Word(3));
        step.words.push_back(p.Word(4));
        return p.Ends(5);
    }
    return p.Fail("unknown ads step '" + text(2) + "' (next-load, next-show, click, pay, close)");
}

// Device commands fill step.event and leave step.kind at its default; the other commands set the
// kind themselves. Calls to Ends turn surplus words into an error.
bool ParseCommand(LineParser& p, ScriptStep& step, State& state, std::vector<ScriptStep>& extra, int& presses) {
    if (p.Count() < 2) return p.Fail("a time needs a command");
    const std::string& cmd = p.Word(1);
    InputEvent& e = step.event;
    if (cmd == "key") {
        if (p.Count() < 4) return p.Fail("expected 'key down NAME' or 'key up NAME'");
        if (p.Word(2) != "down" && p.Word(2) != "up") return p.Fail("expected down or up, got '" + p.Word(2) + "'");
        const auto key = KeyFromName(p.Word(3));
        if (!key) return p.Fail("unknown key '" + p.Word(3) + "'");
        e.type = p.Word(2) == "down" ? Type::KeyDown : Type::KeyUp;
        e.code = uint8_t(*key);
        return p.Ends(4);
    }
    if (cmd == "mouse") {
        if (p.Count() < 3) return p.Fail("expected 'mouse move|to|down|up|scroll ...'");
        const std::string& what = p.Word(2);
        if (what == "move" || what == "to" || what == "scroll") {
            e.type = what == "move" ? Type::MouseMove : what == "to" ? Type::MouseMoveTo : Type::MouseScroll;
            return p.Vec(3, "two numbers", e.value) && p.Ends(5);
        }
        if (what == "down" || what == "up") {
            if (p.Count() < 4) return p.Fail("expected a mouse button (left, right, middle)");
            const auto b = MouseButtonFromName(p.Word(3));
            if (!b) return p.Fail("unknown mouse button '" + p.Word(3) + "'");
            e.type = what == "down" ? Type::MouseButtonDown : Type::MouseButtonUp;
            e.code = uint8_t(*b);
            return p.Ends(4);
        }
        return p.Fail("unknown mouse command '" + what + "'");
    }
    if (cmd == "touch") {
        int finger = 0;
        if (!p.Int(2, "a finger id", finger)) return false;
        if (finger >= Touches::MouseFingerId)
            return p.Fail("finger ids from " + std::to_string(Touches::MouseFingerId) + " up are reserved");
        e.device = finger;
        if (p.Count() < 4) return p.Fail("expected a phase (began, moved, ended, canceled)");
        const std::string& phase = p.Word(3);
        const bool down = state.fingers.count(finger) != 0;
        if (phase == "began") {
            if (down) return p.Fail("finger " + std::to_string(finger) + " is down already");
            e.type = Type::TouchDown;
            // The set changes before the position is read; a bad position then fails the whole
            // parse, so the set is not used again.
            state.fingers.insert(finger);
        } else if (phase == "moved" || phase == "ended" || phase == "canceled") {
            if (!down) return p.Fail("finger " + std::to_string(finger) + " is not down");
            e.type = phase == "moved" ? Type::TouchMove : phase == "ended" ? Type::TouchUp : Type::TouchCancel;
            if (phase != "moved") state.fingers.erase(finger);
            // A cancel carries no position; the other phases need one.
            if (phase == "canceled") return p.Ends(4);
        } else {
            return p.Fail("unknown touch phase '" + phase + "' (began, moved, ended, canceled)");
        }
        return p.Vec(4, "a position x y", e.value) && p.Ends(6);
    }
    if (cmd == "pad") {
        int pad = 0;
        if (!p.Int(2, "a gamepad number", pad)) return false;
        e.device = pad;
        if (p.Count() < 4) return p.Fail("expected 'pad N added|removed|axis|down|up ...'");
        const std::string& what = p.Word(3);
        const bool connected = state.pads.count(pad) != 0;
        if (what == "added" || what == "removed") {
            if (what == "added" && connected) return p.Fail("gamepad " + std::to_string(pad) + " is connected already");
            if (what == "removed" && !connected) return p.Fail("gamepad " + std::to_string(pad) + " is not connected");
            e.type = what == "added" ? Type::GamepadAdded : Type::GamepadRemoved;
            if (what == "added") state.pads.insert(pad);
            else state.pads.erase(pad);
            return p.Ends(4);
        }
        if (!connected)
            return p.Fail("gamepad " + std::to_string(pad) + " is not connected (add it first: 'pad " +
                          std::to_string(pad) + " added')");
        if (what == "axis") {
            if (p.Count() < 5) return p.Fail("expected an axis (leftX, leftY, rightX, rightY, leftTrigger, rightTrigger)");
            const auto axis = GamepadAxisFromName(p.Word(4));
            if (!axis) return p.Fail("unknown gamepad axis '" + p.Word(4) + "'");
            double v = 0;
            if (!p.Number(5, "an axis value", v)) return false;
            // Triggers have no negative side, so -0.5 is valid for leftX but not for leftTrigger.
            const bool trigger = *axis == GamepadAxis::LeftTrigger || *axis == GamepadAxis::RightTrigger;
            if (v > 1 || v < (trigger ? 0 : -1))
                return p.Fail("axis value " + p.Word(5) + " is outside " + (trigger ? "0..1" : "-1..1"));
            e.type = Type::GamepadAxis;
            e.code = uint8_t(*axis);
            e.value = vec2(float(v), 0);
            return p.Ends(6);
        }
        if (what == "down" || what == "up") {
            if (p.Count() < 5) return p.Fail("expected a gamepad button");
            const auto b = GamepadButtonFromName(p.Word(4));
            if (!b) return p.Fail("unknown gamepad button '" + p.Word(4) + "'");
            e.type = what == "down" ? Type::GamepadButtonDown : Type::GamepadButtonUp;
            e.code = uint8_t(*b);
            return p.Ends(5);
        }
        return p.Fail("unknown gamepad command '" + what + "'");
    }
    if (cmd == "press") {
        if (p.Count() < 3) return p.Fail("expected the object path of a UI control");
        step.kind = ScriptStep::Kind::Press;
        step.path = p.Word(2);
        // Press and release share this number, which pairs them even when the same control is
        // pressed twice.
        step.press = presses++;
        double hold = 0;
        if (p.Count() > 3) {
            if (p.Word(3) != "for") return p.Fail("expected 'for SECONDS', got '" + p.Word(3) + "'");
            if (!p.Number(4, "seconds to hold", hold)) return false;
            if (hold < 0) return p.Fail("a press cannot last less than 0 seconds");
            if (!p.Ends(5)) return false;
        }
        // Copied once the path and number are set. '1 press A for 0.5' gives a Press at 1 and a
        // Release at 1.5; without 'for' both are at 1. The release goes to extra because later
        // lines may come before it.
        ScriptStep release = step;
        release.kind = ScriptStep::Kind::Release;
        release.time = step.time + hold;
        extra.push_back(release);
        return true;
    }
    if (cmd == "screen") {
        step.kind = ScriptStep::Kind::Screen;
        if (!p.Vec(2, "a width and a height", step.size)) return false;
        if (step.size.x < 1 || step.size.y < 1) return p.Fail("the screen needs at least one pixel each way");
        if (p.Count() > 4) {
            if (p.Word(4) != "insets") return p.Fail("expected 'insets L B R T', got '" + p.Word(4) + "'");
            vec2 lb, rt;
            // Read as two pairs, L B and then R T; || stops at the first failure, so its message
            // is the one kept.
            if (!p.Vec(5, "four insets", lb) || !p.Vec(7, "four insets", rt) || !p.Ends(9)) return false;
            step.insets = vec4(lb, rt);
            // Left plus right must stay below the width: 100 pixels with insets of 50 and 50 leave
            // nothing and fail.
            if (glm::any(glm::lessThan(step.insets, vec4(0))) || lb.x + rt.x >= step.size.x ||
                lb.y + rt.y >= step.size.y)
                return p.Fail("the insets leave no screen");
        }
        return true;
    }
    if (cmd == "call") {
        if (p.Count() < 3) return p.Fail("expected 'call OBJECT/Component.Method [arguments]'");
        // A target with spaces in its names is quoted: "Main Camera/CameraShake.TriggerShake".
        std::string target = p.Word(2), rest = p.Rest(3);
        if (target.starts_with('"')) {
            // Takes Rest and not Word, since the words were split at the spaces inside the quotes.
            const std::string quoted = p.Rest(2);
            const size_t close = quoted.find('"', 1);
            if (close == std::string::npos) return p.Fail("unclosed quote in the call's target");
            target = quoted.substr(1, close - 1);
            rest = quoted.substr(close + 1);
        }
        // The last slash ends the object path and the dot is looked for after it, so object names
        // may contain dots: UI/v1.2/Panel.Open gives UI/v1.2, Panel and Open.
        const size_t slash = target.rfind('/');
        const size_t dot = target.find('.', slash == std::string::npos ? 0 : slash);
        // Refuses an empty object, component or method.
        if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot == slash + 1 ||
            dot + 1 == target.size())
            return p.Fail("expected OBJECT/Component.Method, got '" + target + "'");
        step.kind = ScriptStep::Kind::Call;
        step.path = target.substr(0, slash);
        step.component = target.substr(slash + 1, dot - slash - 1);
        step.method = target.substr(dot + 1);
        return ReadCallArgs(p, rest, step.args);
    }
    if (cmd == "load") {
        if (p.Count() < 3) return p.Fail("expected 'load SCENE' (a name, a build index or a path)");
        step.kind = ScriptStep::Kind::Load;
        step.path = p.Word(2);
        return p.Ends(3);
    }
    if (cmd == "ads" || cmd == "network" || cmd == "app") return ParseServiceStep(p, step);
    return p.Fail("unknown command '" + cmd +
                  "' (key, mouse, touch, pad, press, screen, call, load, ads, network, app)");
}

}  // namespace

// The first bad line returns false with error set and out unchanged; on success error is not
// written. Blank and comment-only lines are skipped but still counted, so messages give the line
// as an editor shows it.
bool InputScript::Parse(const std::string& text, const std::string& label, InputScript& out, std::string& error) {
    InputScript script;
    script.label = label;
    std::vector<ScriptStep> releases;
    State state;
    std::istringstream in(text);
    std::string line;
    // The time of the last command line, from which '+' counts, starting at 0. A press's hold does
    // not move it: after '1 press A for 0.5', '+0.1' means 1.1.
    double last = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        LineParser p(label, number, line);
        if (p.Count() == 0) continue;
        ScriptStep step;
        step.line = number;
        const bool relative = p.Word(0).starts_with('+');
        std::string timeText = relative ? p.Word(0).substr(1) : p.Word(0);
        double t = 0;
        auto [ptr, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), t);
        // from_chars takes no leading '+', so '++1' fails here.
        if (ec != std::errc() || ptr != timeText.data() + timeText.size() || !std::isfinite(t) || t < 0) {
            p.Fail("expected a time in seconds (or +seconds), got '" + p.Word(0) + "'");
            error = p.Error();
            return false;
        }
        step.time = relative ? last + t : t;
        // Only an absolute time can fail this, as a relative one adds a t that is not negative.
        if (step.time < last) {
            p.Fail("time " + p.Word(0) + " is before the line above (" + std::to_string(last) + " s)");
            error = p.Error();
            return false;
        }
        last = step.time;
        if (!ParseCommand(p, step, state, releases, script.presses)) {
            error = p.Error();
            return false;
        }
        script.steps.push_back(std::move(step));
    }
    for (ScriptStep& r : releases) script.steps.push_back(std::move(r));
    // The lines are in order already, so only releases move. They were appended last and the sort
    // is stable, so a release follows every line's step of the same time, and a press held for 0
    // seconds still comes before its release.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
    out = std::move(script);
    return true;
}

}  // namespace ovelka::input
