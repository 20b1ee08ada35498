/*
 * Parses a log file line by line with one sscanf pattern and keeps what matches.
 */
#include "RunLog.h"

#include <cstdio>
#include <fstream>

namespace ovelka::test {

std::vector<RunLine> ReadRunLog(const std::string& path) {
    std::vector<RunLine> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        double t = 0;
        char level[16] = {};
        int textAt = 0;
        // The skipped frame number and %n do not count towards the 2; textAt stays 0 unless the
        // closing bracket matched.
        if (std::sscanf(text.c_str(), "t=%lf frame=%*u [%15[a-z]]%n", &t, level, &textAt) == 2 && textAt > 0 &&
            size_t(textAt) < text.size() && text[size_t(textAt)] == ' ')
            lines.push_back({t, level, text.substr(size_t(textAt) + 1)});
    }
    return lines;
}

}  // namespace ovelka::test
