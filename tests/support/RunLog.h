// RunLog.h: the lines of a headless run's log file ("t=SECONDS frame=N [level] text"), for tests that play a scene
// through the runner and read what it logged.
#pragma once

#include <string>
#include <vector>

namespace ovelka::test {

struct RunLine {
    double t;           // game seconds
    std::string level;  // "info", "warning", "error"
    std::string text;
};

// Every line of the file in that form, in order; lines in any other form are left out.
std::vector<RunLine> ReadRunLog(const std::string& path);

}  // namespace ovelka::test
