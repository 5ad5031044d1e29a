// One of the game's chatty lines ("Increase Speed", every physics step in a zone) written through
// the engine log with only its file sink on, as a run with a data folder writes it; the floor
// writes the same finished line with fwrite.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A scratch folder for the benchmark's log file, removed afterwards.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morphrace-log-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

void LogLine_FileSink(benchmark::State& state) {
    ScratchFolder dir;
    mr::Log log(false, 4096);
    if (dir.path.empty() || !log.attachFile(dir.path / "morphrace.log")) {
        state.SkipWithError("no log file");
        return;
    }
    for (auto _ : state) log.info("Increase Speed");
}

void LogLine_Floor(benchmark::State& state) {
    ScratchFolder dir;
    std::FILE* f = dir.path.empty() ? nullptr : std::fopen((dir.path / "floor.log").c_str(), "a");
    if (!f) {
        state.SkipWithError("no log file");
        return;
    }
    static constexpr char kLine[] = "2027-01-02 08:00:00.000 [info] Increase Speed\n";
    for (auto _ : state) std::fwrite(kLine, 1, sizeof kLine - 1, f);
    std::fclose(f);
}

}  // namespace

BENCHMARK(LogLine_FileSink)->Name("LogLine/FileSink");
BENCHMARK(LogLine_Floor)->Name("LogLine/Floor");
