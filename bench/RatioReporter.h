// RatioReporter.h: main() for a benchmark executable that compares workloads side by side (Paired.h).
//   (no flag)       the usual console table, then each ratio timed in interleaved rounds;
//   --pairs         the interleaved ratios only;
//   --instructions  under callgrind (scripts/bench --instructions): each ratio's instruction counts only.
// Other arguments go to Google Benchmark (--benchmark_filter=...). The exit status is 1 when a benchmark or a ratio
// failed.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "Paired.h"
#include "support/WorldCore.h"

namespace ovelka::bench {

// The console table, coloured on a terminal only, noting whether any run failed.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) failed |= r.error_occurred;
    }
    bool failed = false;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    test::KeepLogs(false);  // the worlds measured write their log nowhere, as a bare engine does
    bool table = true, instructions = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--pairs") table = false;
        else if (a == "--instructions") instructions = true;
        else rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    bool failed = false;
    if (instructions) {
        CountPairedInstructions(ratios);
    } else {
        if (table) {
            TableReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            failed = reporter.failed;
        }
        failed |= PrintPairedRatios(ratios) > 0;
    }
    benchmark::Shutdown();
    return failed ? 1 : 0;
}

}  // namespace ovelka::bench
