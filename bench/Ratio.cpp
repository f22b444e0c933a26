/*
 * Keeps the list of speed targets, checks them against the finished runs, and holds the program's
 * `main`. Targets are static objects whose constructors fill the list before `main` starts. The
 * reporter collects runs while the library reports them, and at the end prints a line for each
 * target. A missed target shows only in that output, not in the exit code.
 */
#include "Ratio.h"
#include "loaders/fbx/assimp/ImportProcess.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Zorvik::Bench {
namespace {

struct Target {
    const char* title;
    const char* numerator;
    const char* denominator; ///< Null for a plain figure.
    const char* counter;     ///< Null for time.
    // The highest figure that meets the target, or the lowest if `limitIsMinimum`.
    double limit;
    bool limitIsMinimum;
};

std::vector<Target>& targets() {
    // Made on first use, because targets in other source files may be constructed before this
    // file's own statics.
    static std::vector<Target> list;
    return list;
}

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        // Means and other aggregates are left out, and so are runs that ended with an error.
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                runs.push_back(run);
    }

    void Finalize() override {
        for (const Target& target : targets())
            print(target);
    }

private:
    static std::string nameOf(const Run& run) {
        // Leaves out the suffixes: "pile/silent/iterations:200" is found as "pile/silent".
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + '/' + name.args;
    }

    static double costOf(const Run& run, const char* counter) {
        if (counter)
            return run.counters.at(counter);
        const double seconds = run.real_accumulated_time;
        const auto rate = run.counters.find("items_per_second");
        if (rate == run.counters.end())
            return seconds / static_cast<double>(run.iterations);
        // The library's rate is per second of whichever clock the benchmark chose.
        const bool ratedByCpu = run.run_name.time_type.find("_time") == std::string::npos;
        // Rate times time gives back the number of items: 50,000 per second over 4 seconds are
        // 200,000, so each cost 20 microseconds.
        return seconds / (rate->second * (ratedByCpu ? run.cpu_accumulated_time : seconds));
    }

    /// The best of the repetitions: noise only ever adds to a cost.
    std::optional<double> cost(const char* name, const char* counter) const {
        std::optional<double> best;
        for (const Run& run : runs)
            if (nameOf(run) == name)
                best = std::min(costOf(run, counter), best.value_or(costOf(run, counter)));
        return best;
    }

    void print(const Target& target) const {
        const auto numerator = cost(target.numerator, target.counter);
        // Dividing by 1 leaves a plain figure as it is.
        const auto denominator = target.denominator ? cost(target.denominator, target.counter) : 1.0;
        // Happens when a filter on the command line leaves out one of the two benchmarks, for
        // example.
        if (!numerator || !denominator) {
            std::printf("not run | %s\n", target.title);
            return;
        }
        const double figure = *numerator / *denominator;
        const bool met = target.limitIsMinimum ? figure >= target.limit : figure <= target.limit;
        std::printf("%-7s | %-72s | %7.2f | %s %g\n", met ? "met" : "MISSED", target.title, figure,
                    target.limitIsMinimum ? ">=" : "<=", target.limit);
    }

    std::vector<Run> runs;
};

} // namespace

AtMost::AtMost(const char* title, const char* subject, const char* baseline, double factor, const char* counter) {
    targets().push_back({title, subject, baseline, counter, factor, false});
}

FasterBy::FasterBy(const char* title, const char* subject, const char* baseline, double factor) {
    // The baseline goes on top: 50 ms against the subject's 4 ms gives 12.5, which meets a factor
    // of 10.
    targets().push_back({title, baseline, subject, nullptr, factor, true});
}

CounterAtMost::CounterAtMost(const char* title, const char* subject, const char* counter, double limit) {
    targets().push_back({title, subject, nullptr, counter, limit, false});
}

} // namespace Zorvik::Bench

int main(int argc, char** argv) {
    // Comes first, since a process that was started to serve an import must end without running
    // benchmarks.
    if (const std::optional<int> exitCode = Zorvik::serveImportIfAsked())
        return *exitCode;
    benchmark::Initialize(&argc, argv);
    // `Initialize` has taken out the arguments it knows, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Zorvik::Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
