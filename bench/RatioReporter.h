// RatioReporter.h: the usual console table, then the ratio of one benchmark's time to another's for each argument
// they share ("BM_CoreFrame/1000" against "BM_PlainVirtualLoop/1000").
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace ovelka::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string measured, std::string baseline, std::string label, double goal)
        : _measured(std::move(measured)), _baseline(std::move(baseline)), _label(std::move(label)), _goal(goal) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const size_t slash = name.find('/');
            const std::string base = name.substr(0, slash), arg = slash == std::string::npos ? "" : name.substr(slash);
            if (base == _measured) _times[arg].first = r.GetAdjustedRealTime();
            if (base == _baseline) _times[arg].second = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [arg, t] : _times)
            if (t.first > 0 && t.second > 0)
                std::printf("%s%s: %.2f (goal <= %.2f)\n", _label.c_str(), arg.c_str(), t.first / t.second, _goal);
    }

private:
    std::string _measured, _baseline, _label;
    double _goal;
    std::map<std::string, std::pair<double, double>> _times;
};

// main() for a benchmark executable that prints one ratio.
inline int RunWithRatio(int argc, char** argv, const char* measured, const char* baseline, const char* label,
                        double goal) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(measured, baseline, label, goal);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace ovelka::bench
