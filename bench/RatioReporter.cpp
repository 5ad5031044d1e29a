/*
 * Collects one entry per benchmark while runs are reported, then prints the ratio table when the
 * benchmarks are finished. ReportRuns passes everything on to the console first and files CPU
 * times under group and arguments, then implementation. Finalize must come last because a ratio
 * needs the entries of its siblings, which may arrive in any order.
 */
#include "bench/RatioReporter.h"

#include <cstdio>
#include <ostream>

namespace mr::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as the mean or deviation, would overwrite the time with a
        // different statistic.
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string& name = run.run_name.function_name;
        // The last slash splits the name: "Level1Race/Game" gives group "Level1Race" and
        // implementation "Game". Names without a slash stay out of the table.
        const auto slash = name.rfind('/');
        if (slash == std::string::npos) continue;
        Entry& e = entries_[Key{name.substr(0, slash), run.run_name.args}][name.substr(slash + 1)];
        // Once a median is stored, a later single run may not replace it. Among single runs the
        // latest wins.
        if (e.fromMedian && !median) continue;
        e.cpuTime = run.GetAdjustedCPUTime();
        e.fromMedian = median;
        // Counters of the replaced run would otherwise survive under names the new run lacks.
        e.counters.clear();
        for (const auto& [counterName, counter] : run.counters) e.counters[counterName] = counter.value;
    }
}

void RatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << "\nRatios of CPU time (medians when repeated); x < 1 means faster than the floor\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-24s %-8s %12s %14s\n", "benchmark", "impl", "vs Floor", "Tweeny/Store");
    out << line;
    for (const auto& [key, impls] : entries_) {
        const auto floor = impls.find("Floor");
        const auto tweeny = impls.find("Tweeny");
        const std::string label = key.args.empty() ? key.group : key.group + "/" + key.args;
        for (const auto& [impl, entry] : impls) {
            if (impl == "Floor") continue;
            // A group without a floor (loading, the HUD) has no ratio to show.
            std::string vsFloor = "-";
            // The zero check avoids a division by zero. With a floor of 2.0 and an entry of 3.0
            // the column shows 1.50x.
            if (floor != impls.end() && floor->second.cpuTime > 0.0) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2fx", entry.cpuTime / floor->second.cpuTime);
                vsFloor = buf;
            }
            std::string speedup = "-";
            // This ratio is inverted, so larger is better for Store: Tweeny at 30 and Store at 3
            // give 10.0x. Only the Store row shows it.
            if (impl == "Store" && tweeny != impls.end() && entry.cpuTime > 0.0) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.1fx", tweeny->second.cpuTime / entry.cpuTime);
                speedup = buf;
            }
            std::snprintf(line, sizeof line, "%-24s %-8s %12s %14s", label.c_str(), impl.c_str(), vsFloor.c_str(),
                          speedup.c_str());
            out << line;
            for (const auto& [counterName, value] : entry.counters) {
                std::snprintf(line, sizeof line, "  %s=%.3g", counterName.c_str(), value);
                out << line;
            }
            out << '\n';
        }
    }
    ConsoleReporter::Finalize();
}

}  // namespace mr::bench
