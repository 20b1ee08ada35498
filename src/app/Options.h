// Options.h: the command line of the ovelka executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ovelka::app {

struct Options {
    bool headless = false;
    std::string scene;                 // a build-list name or a scene file path; empty: the first scene of the list
    std::string script;                // input script (headless, or into the window)
    std::optional<double> seconds;     // how long a headless run lasts
    std::optional<int64_t> frames;     // or how many frames (also: the frame of --screenshot)
    double fps = 60;                   // frames per second of the manual clock
    uint64_t seed = 1;
    std::string logFile;
    std::string assetDir;              // empty: the folder beside the executable (platform/core/AssetDir.h)
    std::string settingsDir;
    std::string probeUrl;
    std::string reachability;          // none, carrier or local: forces the network reachability; empty: the system's
    std::string adsLoadError;          // non-empty: every ad load fails with this error text
    std::vector<std::string> watches;  // OBJECT/Component.field
    std::string screenshot;            // a PNG written after --frames frames (window mode)
    struct Shot {
        int64_t frame;  // the frame as the log counts it: 1 is the first
        std::string file;
    };
    std::vector<Shot> shots;           // --screenshot-at N:FILE, the run going on after each (window mode)
    bool drawOnlyShots = false;        // frames without a screenshot are simulated, not drawn nor shown
    int windowWidth = 1280, windowHeight = 720;  // [Units: pixels] the window's size at start
    std::optional<float> dpi;          // [Units: pixels per inch] forced display density; else a touch screen's
    std::optional<vec4> insets;        // forced safe-area insets (left, bottom, right, top pixels), as a notch takes
    std::string audioOut;              // a WAV file of everything the headless run sounded
    bool stats = false;                // frame-time statistics printed at exit (platform/core/FrameStats.h)
};

// Fills options from argv; on a bad command line returns false with the reason in error.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* Usage();

}  // namespace ovelka::app
