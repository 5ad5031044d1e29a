#pragma once
// Spreads a software rasteriser's threads (Mesa's llvmpipe names them "llvmpipe-N") over the CPUs
// the process may run on, one CPU each.
//
// Why: a frame is done when the slowest raster thread is. When the rasteriser has no spare CPU
// (as many threads as CPUs, or more), the scheduler now and then leaves two of them on one CPU for
// several milliseconds while another CPU idles: at 1080x1920 on two cores one frame in about
// fifteen took 6 ms longer than the others, which made the slowest hundredth of the frames half as
// long again as the mean (docs/performance.md, "A steady frame on two cores"). With a spare CPU
// the scheduler does well on its own, so then nothing is pinned.
#include <string>
#include <utility>
#include <vector>

namespace mr {

class Log;

struct RasterThread {
    long id = 0;    // the kernel's thread id
    int index = 0;  // N of "llvmpipe-N"
};

// The raster threads among a process's threads, given as (thread id, thread name), by index.
std::vector<RasterThread> rasterThreadsAmong(const std::vector<std::pair<long, std::string>>& threads);

// The CPU for each of `threads` raster threads (in index order), or nothing when there are more
// CPUs than raster threads. CPUs are handed out in turn, so each CPU gets at least one thread.
std::vector<int> rasterThreadCpus(std::size_t threads, const std::vector<int>& allowedCpus);

// This process's threads, as (thread id, thread name); empty where the system does not list them.
std::vector<std::pair<long, std::string>> processThreads();
// The CPUs the calling thread may run on, lowest first.
std::vector<int> allowedCpus();
// The CPUs thread `id` may run on, lowest first; empty when it cannot be asked.
std::vector<int> allowedCpusOf(long id);

// Pins this process's raster threads as rasterThreadCpus() says; logs what it did. Returns how
// many threads it pinned.
int spreadRasterThreads(Log& log);

}  // namespace mr
