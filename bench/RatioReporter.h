// RatioReporter.h: the usual console table, then the ratio of one benchmark's time to another's for each argument
// they share ("BM_CoreFrame/1000" against "BM_PlainVirtualLoop/1000"), one line per ratio asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ovelka::bench {

struct Ratio {
    std::string measured, baseline, label;
    double goal = 0;  // the largest ratio that meets the goal; 0: none, the ratio is for information
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : _ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With repetitions the mean stands for the runs (it comes after them); other aggregates are left out.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            const size_t slash = name.find('/');
            // In seconds, so that runs reported in different units compare.
            _seconds[name.substr(0, slash)][slash == std::string::npos ? "" : name.substr(slash)] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : _ratios) {
            const auto& measured = _seconds[ratio.measured];
            const auto& baseline = _seconds[ratio.baseline];
            for (const auto& [arg, t] : measured) {
                const auto base = baseline.find(arg);
                if (base == baseline.end() || t <= 0 || base->second <= 0) continue;  // filtered out
                std::printf("%s%s: %.2f", ratio.label.c_str(), arg.c_str(), t / base->second);
                if (ratio.goal > 0) std::printf(" (goal <= %.2f)", ratio.goal);
                std::printf("\n");
            }
        }
    }

private:
    std::vector<Ratio> _ratios;
    std::map<std::string, std::map<std::string, double>> _seconds;  // benchmark -> argument -> seconds
};

// main() for a benchmark executable that prints its ratios.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace ovelka::bench
