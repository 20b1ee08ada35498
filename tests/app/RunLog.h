// RunLog.h: the lines of a headless run's log file (t=SECONDS frame=N [level] text), for the playthrough tests.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace ovelka::app::test {

struct LogLine {
    double t = 0;        // game time
    unsigned frame = 0;  // at 60 fps, frame / 60 is real time since start
    std::string level, text;
};

inline std::vector<LogLine> ReadRunLog(const std::string& path) {
    std::vector<LogLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        double t = 0;
        unsigned frame = 0;
        char level[16] = {};
        int textAt = 0;
        if (std::sscanf(text.c_str(), "t=%lf frame=%u [%15[a-z]]%n", &t, &frame, level, &textAt) == 3 && textAt > 0 &&
            size_t(textAt) < text.size() && text[size_t(textAt)] == ' ')
            lines.push_back({t, frame, level, text.substr(size_t(textAt) + 1)});
        else if (!lines.empty())  // a text with line feeds goes on in the lines below
            lines.back().text += "\n" + text;
    }
    return lines;
}

}  // namespace ovelka::app::test
