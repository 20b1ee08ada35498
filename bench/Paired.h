// Paired.h: compares two workloads of a benchmark executable in the same run, each a registered benchmark function
// (with its arguments). Timing: rounds of a fixed number of iterations alternate between them, which side goes
// first alternating as well (A B, B A, A B ...), and the ratio quoted is the median of the rounds' ratios, so that
// the machine's drift hits both sides alike. Instructions: under callgrind (scripts/bench --instructions) each side
// runs a fixed number of iterations and then twice as many, each run between zeroed counters and a dump; the script
// takes the difference, which leaves out the workload's set-up.
#pragma once

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ovelka::bench {

struct Workload {
    std::string name;  // as in the table: "BM_CoreFrame"
    void (*run)(benchmark::State&);
    std::vector<int64_t> args = {};  // the benchmark's arguments for this comparison, if it takes any
};

struct Ratio {
    std::string label;
    Workload measured, baseline;
    double goal = 0;  // the largest ratio that meets the goal; 0: none, the ratio is for information
    // [Limit: 1..100,000] N of the instruction count: each side's iterations N+1 to 2N are counted (fewer where an
    // iteration takes millions of instructions: callgrind runs about 50 times slower)
    int64_t instructionIterations = 400;
};

// Collects the seconds per iteration of each run by its registered name; a run that failed is kept with its message.
class RunCollector : public benchmark::BenchmarkReporter {
public:
    struct Result {
        double seconds = 0;
        std::string error;
    };
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            results[r.run_name.function_name] = {
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit),
                r.error_occurred ? (r.error_message.empty() ? "failed" : r.error_message) : ""};
    }
    std::map<std::string, Result> results;
};

inline benchmark::internal::Benchmark* Register(const std::string& name, const Workload& w) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), w.run);
    if (!w.args.empty()) b->Args(w.args);
    return b;
}

// Times each ratio's sides in interleaved rounds and prints one line per ratio. Returns the number of ratios that
// could not be measured (a side failed).
inline int PrintPairedRatios(const std::vector<Ratio>& ratios, int rounds = 15, double secondsPerRound = 0.02) {
    int failed = 0;
    for (size_t i = 0; i < ratios.size(); ++i) {
        const Ratio& ratio = ratios[i];
        const std::string prefix = "paired/" + std::to_string(i) + "/";
        const Workload* sides[2] = {&ratio.measured, &ratio.baseline};
        // A first run of each side sets the iterations per round.
        RunCollector calibration;
        for (int s = 0; s < 2; ++s) Register(prefix + "calibrate/" + std::to_string(s), *sides[s])->MinTime(0.05);
        benchmark::RunSpecifiedBenchmarks(&calibration, "^" + prefix + "calibrate/");
        std::string error;
        benchmark::IterationCount iterations[2];
        for (int s = 0; s < 2; ++s) {
            const auto& r = calibration.results[prefix + "calibrate/" + std::to_string(s)];
            if (!r.error.empty()) error = sides[s]->name + ": " + r.error;
            iterations[s] = std::clamp<benchmark::IterationCount>(
                benchmark::IterationCount(secondsPerRound / std::max(r.seconds, 1e-9)), 1, 1000000);
        }
        RunCollector collector;
        if (error.empty()) {
            for (int r = 0; r < rounds; ++r)
                for (int k = 0; k < 2; ++k) {
                    const int s = (r + k) % 2;
                    Register(prefix + std::to_string(r) + "/" + std::to_string(s), *sides[s])
                        ->Iterations(iterations[s]);
                }
            benchmark::RunSpecifiedBenchmarks(&collector, "^" + prefix + "[0-9]");
        }
        std::vector<double> quotients;
        for (int r = 0; r < rounds && error.empty(); ++r) {
            const auto& m = collector.results[prefix + std::to_string(r) + "/0"];
            const auto& b = collector.results[prefix + std::to_string(r) + "/1"];
            if (!m.error.empty() || !b.error.empty()) error = m.error.empty() ? b.error : m.error;
            else if (b.seconds > 0) quotients.push_back(m.seconds / b.seconds);
        }
        if (quotients.empty() && error.empty()) error = "no time measured";
        if (!error.empty()) {
            std::printf("%s: paired time ratio not measured (%s / %s): %s\n", ratio.label.c_str(),
                        ratio.measured.name.c_str(), ratio.baseline.name.c_str(), error.c_str());
            ++failed;
            continue;
        }
        std::nth_element(quotients.begin(), quotients.begin() + quotients.size() / 2, quotients.end());
        std::printf("%s: paired time ratio %.3f (%s / %s, median of %zu interleaved rounds)", ratio.label.c_str(),
                    quotients[quotients.size() / 2], ratio.measured.name.c_str(), ratio.baseline.name.c_str(),
                    quotients.size());
        if (ratio.goal > 0) std::printf(", goal <= %.2f", ratio.goal);
        std::printf("\n");
    }
    return failed;
}

// Under callgrind started with --instr-atstart=no: each side for the ratio's fixed number of iterations N and then
// 2N, each run between zeroed counters and a dump named "pair N|label|side|iterations" (side 0 is the measured one,
// 1 the baseline), so that two runs of the script count the same iterations. A warm-up run before them makes what
// the process makes once (else the N run would count it, and a side's difference could come out negative). Outside
// valgrind it does nothing.
inline void CountPairedInstructions(const std::vector<Ratio>& ratios) {
    if (!RUNNING_ON_VALGRIND) return;
    static std::map<std::string, void (*)(benchmark::State&)> counted;  // dump name -> the side's function
    for (size_t i = 0; i < ratios.size(); ++i) {
        const Ratio& ratio = ratios[i];
        const Workload* sides[2] = {&ratio.measured, &ratio.baseline};
        const std::string prefix = "instructions/" + std::to_string(i) + "/";
        for (int s = 0; s < 2; ++s) Register(prefix + "warm-up/" + std::to_string(s), *sides[s])->Iterations(8);
        for (int s = 0; s < 2; ++s) {
            const Workload* side = sides[s];
            const std::string name = prefix + std::to_string(s);
            const auto iterations = std::clamp<benchmark::IterationCount>(ratio.instructionIterations, 1, 100000);
            for (benchmark::IterationCount n : {iterations, 2 * iterations}) {
                const std::string dump =
                    "pair " + std::to_string(i) + "|" + ratio.label + "|" + std::to_string(s) + "|" + std::to_string(n);
                counted[dump] = side->run;
                auto* b = benchmark::RegisterBenchmark((name + "/" + std::to_string(n)).c_str(),
                                                       [dump](benchmark::State& state) {
                                                           CALLGRIND_ZERO_STATS;
                                                           CALLGRIND_START_INSTRUMENTATION;
                                                           counted[dump](state);
                                                           CALLGRIND_STOP_INSTRUMENTATION;
                                                           CALLGRIND_DUMP_STATS_AT(dump.c_str());
                                                       });
                if (!side->args.empty()) b->Args(side->args);
                b->Iterations(n);
            }
        }
        RunCollector quiet;
        benchmark::RunSpecifiedBenchmarks(&quiet, "^" + prefix + "(warm-up/|[01]/)");
    }
}

}  // namespace ovelka::bench
