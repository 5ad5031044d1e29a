#pragma once
// Console output plus, at the end, a table of ratios between implementations of the same work.
// Benchmarks named "<Group>/<Impl>[/<args>]" are compared with "<Group>/Floor/<args>" (the
// hand-written lower bound) and, where both exist, "<Group>/Tweeny" with "<Group>/Store".
// Uses the median CPU time when repetitions produce one, else the single run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace mr::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Entry {
        double cpuTime = 0.0;
        bool fromMedian = false;
        std::map<std::string, double> counters;
    };
    struct Key {
        std::string group;
        std::string args;
        auto operator<=>(const Key&) const = default;
    };
    // group+args -> impl -> entry
    std::map<Key, std::map<std::string, Entry>> entries_;
};

}  // namespace mr::bench
