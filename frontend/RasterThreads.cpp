/*
 * Reads the process's threads from /proc, picks out the raster threads by name and gives each an
 * affinity mask of a single CPU. spreadRasterThreads() drives it: processThreads() feeds
 * rasterThreadsAmong(), whose count goes with the allowed CPUs into rasterThreadCpus(). Those two
 * selection steps work on plain values and touch no system state. The thread list is taken once
 * per call, so raster threads must already exist by then. Off Linux the affinity functions are
 * stubs giving an empty list or 0.
 */
#include "frontend/RasterThreads.h"

#include "engine/core/ParseWhole.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace mr {

namespace {

constexpr std::string_view kRasterThreadPrefix = "llvmpipe-";

std::string cpuList(const std::vector<int>& cpus) {
    std::string text;
    for (const int cpu : cpus) text += (text.empty() ? "" : ",") + std::to_string(cpu);
    return text;
}

}  // namespace

std::vector<RasterThread> rasterThreadsAmong(const std::vector<std::pair<long, std::string>>& threads) {
    std::vector<RasterThread> found;
    for (const auto& [id, name] : threads) {
        const std::string_view n(name);
        if (!n.starts_with(kRasterThreadPrefix)) continue;
        int index = 0;
        if (parseWhole(n.substr(kRasterThreadPrefix.size()), index)) found.push_back({id, index});
    }
    // Equal indices fall back to the thread id, so the order does not depend on how the threads
    // were listed.
    std::sort(found.begin(), found.end(),
              [](const RasterThread& a, const RasterThread& b) { return a.index != b.index ? a.index < b.index : a.id < b.id; });
    return found;
}

std::vector<int> rasterThreadCpus(std::size_t threads, const std::vector<int>& allowed) {
    if (threads == 0 || allowed.empty() || allowed.size() > threads) return {};
    std::vector<int> cpus(threads);
    // Wraps round when threads outnumber CPUs: 5 threads on CPUs {2, 3} get 2, 3, 2, 3, 2. The
    // check above keeps the divisor from being zero.
    for (std::size_t i = 0; i < threads; ++i) cpus[i] = allowed[i % allowed.size()];
    return cpus;
}

std::vector<std::pair<long, std::string>> processThreads() {
    std::vector<std::pair<long, std::string>> threads;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
        long id = 0;
        if (!parseWhole(it->path().filename().string(), id)) continue;
        // A thread can end between being listed and being read; it is then left out.
        std::ifstream comm(it->path() / "comm");
        std::string name;
        if (comm && std::getline(comm, name)) threads.emplace_back(id, name);
    }
    return threads;
}

#ifdef __linux__

namespace {

std::vector<int> cpusIn(const cpu_set_t& set) {
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    }
    return cpus;
}

}  // namespace

std::vector<int> allowedCpusOf(long id) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Id 0 means the calling thread to the kernel, which allowedCpus() relies on.
    if (sched_getaffinity(static_cast<pid_t>(id), sizeof(set), &set) != 0) return {};
    return cpusIn(set);
}

std::vector<int> allowedCpus() { return allowedCpusOf(0); }

int spreadRasterThreads(Log& log) {
    const std::vector<RasterThread> threads = rasterThreadsAmong(processThreads());
    const std::vector<int> allowed = allowedCpus();
    const std::vector<int> cpus = rasterThreadCpus(threads.size(), allowed);
    // Nothing to pin, so nothing is logged either.
    if (cpus.empty()) return 0;
    int pinned = 0;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpus[i], &one);
        // cpus has one entry per thread, so i matches in both. A refused thread keeps its old mask
        // and only lowers the count.
        if (sched_setaffinity(static_cast<pid_t>(threads[i].id), sizeof(one), &one) == 0) ++pinned;
    }
    if (pinned == static_cast<int>(threads.size())) {
        log.info("render: " + std::to_string(pinned) + " raster threads pinned one to a CPU, on CPUs " + cpuList(allowed));
    } else {
        log.warning("render: pinned " + std::to_string(pinned) + " of " + std::to_string(threads.size()) + " raster threads to CPUs " +
                    cpuList(allowed) + "; the others move as the system decides");
    }
    return pinned;
}

#else

std::vector<int> allowedCpusOf(long) { return {}; }
std::vector<int> allowedCpus() { return {}; }
int spreadRasterThreads(Log&) { return 0; }

#endif

}  // namespace mr
