/*
 * Turns the command line into a filled Options, or refuses it with one line of text saying why.
 * ParseOptions walks argv once, and three small lambdas take an option's value from the next
 * argument, checking it as text, a ranged number or a whole count. The numeric checks all rest on
 * ParseNumber, directly or through ParseList. Rules that join several options run only after the
 * walk, so options may come in any order. Fields are written as they are read, so after a failure
 * the Options may be partly filled.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ovelka::app {

// Plain text that nothing ties to the chain of names in ParseOptions: an option added there has to
// be added here by hand.
const char* Usage() {
    return "usage: ovelka [--scene NAME|PATH] [--script FILE] [--settings-dir DIR] [--probe-url URL]\n"
           "              [--screenshot FILE --frames N] [--screenshot-at N:FILE]... [--draw-only-screenshots]\n"
           "              [--window WxH] [--insets L,B,R,T] [--dpi N]\n"
           "              [--assets DIR] [--stats]\n"
           "       ovelka --headless [--scene NAME|PATH] [--script FILE] [--seconds S | --frames N] [--fps F]\n"
           "              [--seed N] [--log FILE] [--watch OBJECT/Component.field]... [--settings-dir DIR]\n"
           "              [--probe-url URL] [--audio-out FILE] [--assets DIR] [--reachability none|carrier|local]\n"
           "              [--ads-load-error TEXT] [--insets L,B,R,T] [--dpi N] [--stats]\n";
}

namespace {
// The whole text must be one finite number: "60" and "1e3" pass, while "60fps" leaves end short of
// the terminator and fails. strtod itself accepts "inf" and "nan", hence isfinite, and reports
// overflow only through errno, hence the reset before the call. out is written even when the
// result is false.
bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// Counts (frames, a seed) are whole and small enough for their integer: 2^53, past which doubles skip integers.
constexpr double kMaxCount = 9007199254740992.0;
// A manual clock steps by 1/fps; a run of seconds at fps frames still counts its frames in a double exactly.
constexpr double kMaxFps = 10000;
constexpr double kMaxSeconds = 1e9;  // about 32 years of game time

// Prints a bound without the six decimals std::to_string gives a double: 10000, not 10000.000000.
// A fraction would be cut off, so it suits whole bounds only.
std::string Whole(double v) { return std::to_string(int64_t(v)); }

constexpr int kMinWindow = 64, kMaxWindow = 16384;  // [Units: pixels] each side of --window

// Numbers separated by sep, each in min..max; false when there are not count of them.
bool ParseList(const std::string& text, char sep, size_t count, double min, double max, std::vector<double>& out) {
    out.clear();
    size_t from = 0;
    while (true) {
        const size_t at = text.find(sep, from);
        double v = 0;
        // An empty piece is no number, so a doubled or trailing separator fails here: "1280x"
        // reads 1280, then refuses the empty rest.
        if (!ParseNumber(text.substr(from, at == std::string::npos ? std::string::npos : at - from), v) || v < min ||
            v > max)
            return false;
        out.push_back(v);
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out.size() == count;
}
}  // namespace

// A repeated option overwrites its earlier value, except --watch and --screenshot-at, which add to
// their lists.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value, so the loop doesn't read it as an option. Whatever follows is
        // taken, even another option's name: "--scene --headless" sets the scene to "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](double& out, double min, double max) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseNumber(text, out) || out < min || out > max) {
                error = arg + ": '" + text + "' is not a number from " + Whole(min) + " to " + Whole(max);
                return false;
            }
            return true;
        };
        // Whole numbers may be written as doubles are, so "1e3" counts as 1000. The upper bound
        // keeps the callers' casts to 64-bit integers exact.
        auto count = [&](double& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseNumber(text, out) || out < 0 || out > kMaxCount || out != std::floor(out)) {
                error = arg + ": '" + text + "' is not a whole number from 0 to 2^53";
                return false;
            }
            return true;
        };
        double d = 0;
        std::string s;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return false;
        } else if (arg == "--script") {
            if (!value(o.script)) return false;
        } else if (arg == "--seconds") {
            if (!number(d, 0, kMaxSeconds)) return false;
            o.seconds = d;
        } else if (arg == "--frames") {
            if (!count(d)) return false;
            o.frames = int64_t(d);
        } else if (arg == "--fps") {
            if (!number(d, 1, kMaxFps)) return false;
            o.fps = d;
        } else if (arg == "--seed") {
            if (!count(d)) return false;
            o.seed = uint64_t(d);
        } else if (arg == "--log") {
            if (!value(o.logFile)) return false;
        } else if (arg == "--assets") {
            if (!value(o.assetDir)) return false;
        } else if (arg == "--settings-dir") {
            if (!value(o.settingsDir)) return false;
        } else if (arg == "--probe-url") {
            if (!value(o.probeUrl)) return false;
        } else if (arg == "--reachability") {
            if (!value(o.reachability)) return false;
            if (o.reachability != "none" && o.reachability != "carrier" && o.reachability != "local") {
                error = "--reachability wants none, carrier or local, got '" + o.reachability + "'";
                return false;
            }
        } else if (arg == "--ads-load-error") {
            if (!value(o.adsLoadError)) return false;
        } else if (arg == "--watch") {
            if (!value(s)) return false;
            // The dot is sought from the last slash on: "Door/Hinge.angle" passes, but "a.b/Hinge"
            // fails, its only dot being in the object part.
            if (s.find('/') == std::string::npos || s.find('.', s.rfind('/')) == std::string::npos) {
                error = "--watch wants OBJECT/Component.field, got '" + s + "'";
                return false;
            }
            o.watches.push_back(s);
        } else if (arg == "--audio-out") {
            if (!value(o.audioOut)) return false;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (arg == "--screenshot-at") {
            if (!value(s)) return false;
            const size_t colon = s.find(':');
            // The first colon splits the text, so the file name may hold more: "120:a:b.png" is
            // frame 120 and file "a:b.png". An empty file or an empty frame is refused.
            if (colon == std::string::npos || colon + 1 == s.size() || !ParseNumber(s.substr(0, colon), d) ||
                d < 1 || d > kMaxCount || d != std::floor(d)) {
                error = "--screenshot-at wants FRAME:FILE, a whole frame from 1, got '" + s + "'";
                return false;
            }
            o.shots.push_back({int64_t(d), s.substr(colon + 1)});
        } else if (arg == "--draw-only-screenshots") {
            o.drawOnlyShots = true;
        } else if (arg == "--window") {
            if (!value(s)) return false;
            std::vector<double> size;
            // ParseList lets fractions through, so "1280.5x720" is caught by the floor tests. They
            // may index both sides because a true result means exactly two numbers.
            if (!ParseList(s, 'x', 2, kMinWindow, kMaxWindow, size) || size[0] != std::floor(size[0]) ||
                size[1] != std::floor(size[1])) {
                error = "--window wants WIDTHxHEIGHT in whole pixels from " + std::to_string(kMinWindow) + " to " +
                        std::to_string(kMaxWindow) + ", got '" + s + "'";
                return false;
            }
            o.windowWidth = int(size[0]);
            o.windowHeight = int(size[1]);
        } else if (arg == "--dpi") {
            if (!number(d, 1, 4000)) return false;
            o.dpi = float(d);
        } else if (arg == "--insets") {
            if (!value(s)) return false;
            std::vector<double> px;
            if (!ParseList(s, ',', 4, 0, kMaxWindow, px)) {
                error = "--insets wants LEFT,BOTTOM,RIGHT,TOP in pixels from 0, got '" + s + "'";
                return false;
            }
            o.insets = vec4(float(px[0]), float(px[1]), float(px[2]), float(px[3]));
        } else if (arg == "--help" || arg == "-h") {
            // False with an empty error marks a request for help; each other failure sets a text.
            error = "";
            return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // These test whether the options were given, not their values, so "--seconds 0 --frames 0" is
    // refused too.
    if (o.seconds && o.frames) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    if (!o.audioOut.empty() && !o.headless) {
        error = "--audio-out needs --headless";
        return false;
    }
    // --frames alone may be 0, but frames are numbered from 1, so there would be no frame to
    // picture.
    if (!o.screenshot.empty() && (!o.frames || *o.frames < 1)) {
        error = "--screenshot needs --frames N of at least 1: the screenshot is of frame N";
        return false;
    }
    if ((!o.screenshot.empty() || !o.shots.empty()) && o.headless) {
        error = "--screenshot needs the window; headless nothing is drawn";
        return false;
    }
    if (o.drawOnlyShots && o.screenshot.empty() && o.shots.empty()) {
        error = "--draw-only-screenshots needs --screenshot or --screenshot-at";
        return false;
    }
    // The run's last frame, worked out here because --fps may follow --seconds: 2.5 seconds at 60
    // fps end at frame 150, so a shot at 150 is accepted and one at 151 refused. Given neither
    // option, the run has no known end and no shot is refused for being late.
    const std::optional<int64_t> last = o.frames ? o.frames
                                        : o.seconds ? std::optional<int64_t>(std::llround(*o.seconds * o.fps))
                                                    : std::nullopt;
    for (const Options::Shot& shot : o.shots)
        if (last && shot.frame > *last) {
            error = "--screenshot-at " + std::to_string(shot.frame) + ": the run ends at frame " +
                    std::to_string(*last);
            return false;
        }
    return true;
}

}  // namespace ovelka::app
