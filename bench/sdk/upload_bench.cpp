// Frames of a game that stores an analytics event every frame (far more than a level does) while
// the background upload sends them: to no collector, to one that takes them, to one that answers
// 500, and to one that drip-feeds its answer; with the game's own pauses between passes (busy:0)
// and with passes every millisecond (busy:1). The frame loop must not feel the collector
// (docs/analytics.md has the figures).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "engine/core/Engine.h"
#include "sdk/analytics/BackgroundUpload.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The values travel as the benchmark's first argument and show up as numbers in its name
// (collector:0 is None, collector:3 DripFeeding), so reordering them renumbers the results.
enum class Collector { None, Accepting, Failing, DripFeeding };

// An HTTP server on the loopback address with a thread of its own. The constructor returns only
// once the server is running, so the first upload pass can't meet a closed port.
class BenchCollector {
public:
    explicit BenchCollector(Collector kind) {
        server_.Post("/", [kind](const httplib::Request&, httplib::Response& res) {
            if (kind == Collector::Failing) {
                res.status = 500;
                res.set_content("Code: 241, e.displayText() = DB::Exception: Memory limit exceeded", "text/plain");
                return;
            }
            if (kind == Collector::DripFeeding) {
                // Nothing here calls sink.done(), so the answer has no end of its own: one space
                // every 200 ms until a write fails or the server stops.
                res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(200ms);
                    return sink.write(" ", 1);
                });
                return;
            }
            res.status = 200;
        });
        // Binding comes before the thread starts, so the port the system picked is already in
        // port_ when url() is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~BenchCollector() {
        // Stopping makes listen_after_bind() return; joining first would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Times one logged event plus one engine frame per iteration. Engine, collector and upload are set
// up before the loop and taken down after it, outside the timing.
void AnalyticsUpload_Frame(benchmark::State& state) {
    const auto kind = static_cast<Collector>(state.range(0));
    // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
    // folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "morphrace-upload-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        mr::Engine engine(mr::EngineOptions{false, dir});
        mr::sdk::SandboxOptions options;
        options.dataDir = dir;
        mr::sdk::SandboxPlatform& platform = mr::sdk::installSandboxPlatform(engine, std::move(options));
        // Declared in order of dependence: the upload reads from the store and sends to the
        // collector, so it has to be the first of the three to go.
        std::unique_ptr<BenchCollector> collector;
        std::unique_ptr<mr::sdk::EventStore> reading;
        std::unique_ptr<mr::sdk::BackgroundUpload> upload;
        if (kind != Collector::None) {
            collector = std::make_unique<BenchCollector>(kind);
            std::string error;
            reading = mr::sdk::EventStore::openForReading(dir / mr::sdk::kAnalyticsFile, error);
            mr::sdk::BackgroundUploadOptions o;  // the game's own pauses
            if (state.range(1)) {                // as busy as it gets
                o.idle = 1ms;
                o.firstRetry = 1ms;
                o.longestRetry = 5ms;
            }
            upload = std::make_unique<mr::sdk::BackgroundUpload>(*reading, platform.sandbox().eventStore(),
                                                                 *mr::sdk::collectorTarget(collector->url(), "t", error), o,
                                                                 [](const std::string&) {});
        }
        mr::sdk::Analytics& analytics = platform.analytics();
        for (auto _ : state) {
            analytics.logEvent("InterestitialShown");
            engine.frame(1.0 / 60.0);
        }
        upload.reset();
    }
    std::error_code ec;
    // The block above has closed by now, so the engine and the stores are gone before their folder
    // is. With the error code, a failed removal doesn't throw.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

// None runs with busy:0 only, because the second argument is read just when there is a collector.
BENCHMARK(AnalyticsUpload_Frame)
    ->Name("AnalyticsUpload/Frame")
    ->ArgNames({"collector", "busy"})
    ->Args({static_cast<int>(Collector::None), 0})
    ->Args({static_cast<int>(Collector::Accepting), 0})
    ->Args({static_cast<int>(Collector::Failing), 0})
    ->Args({static_cast<int>(Collector::DripFeeding), 0})
    ->Args({static_cast<int>(Collector::Accepting), 1})
    ->Args({static_cast<int>(Collector::Failing), 1})
    ->Args({static_cast<int>(Collector::DripFeeding), 1})
    ->Unit(benchmark::kMicrosecond);
