// ovelka: the game. Opens the window, or runs headless on a manual clock (--headless).
#include <cstdio>

#include "Options.h"
#include "Runner.h"

int main(int argc, char** argv) {
    ovelka::app::Options options;
    std::string error;
    if (!ovelka::app::ParseOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "ovelka: %s\n", error.c_str());
        std::fputs(ovelka::app::Usage(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    return ovelka::app::Run(options);
}
