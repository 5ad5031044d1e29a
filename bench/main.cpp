// Runs every registered benchmark. Unless the command line says otherwise, each one is repeated
// with the repetitions interleaved at random (so drifts of the machine spread over all of them),
// only the aggregates are printed, and a table of ratios between medians closes the output.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/RatioReporter.h"

int main(int argc, char** argv) {
    // Defaults first: flags given on the command line come later and win.
    std::vector<std::string> args{argv[0], "--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                                  "--benchmark_report_aggregates_only=true"};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> argvWithDefaults;
    for (std::string& a : args) argvWithDefaults.push_back(a.data());
    int count = static_cast<int>(argvWithDefaults.size());
    argvWithDefaults.push_back(nullptr);

    benchmark::Initialize(&count, argvWithDefaults.data());
    if (benchmark::ReportUnrecognizedArguments(count, argvWithDefaults.data())) return 1;
    mr::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
