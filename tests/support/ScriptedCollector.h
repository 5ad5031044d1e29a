#pragma once
// A stand-in for an analytics collector on 127.0.0.1: an HTTP server on a free port that answers
// each request as the test says, and keeps what it was sent.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mr::test {

class ScriptedCollector {
public:
    enum class Answer {
        Accept,      // 200 with an empty body
        Fail500,     // 500 with a ClickHouse-like error text
        Drop,        // reads the request, closes the connection without a word
        Drip,        // sends a status line, then a byte every 200 ms for a minute
    };
    struct Request {
        std::string target;  // "/?query=..."
        std::string body;
    };

    explicit ScriptedCollector(Answer answer = Answer::Accept);
    ~ScriptedCollector();
    ScriptedCollector(const ScriptedCollector&) = delete;
    ScriptedCollector& operator=(const ScriptedCollector&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void answer(Answer a) { answer_ = a; }
    std::vector<Request> requests() const;
    // Requests accepted (200) so far.
    std::vector<Request> accepted() const;

private:
    void serve();
    void handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<Answer> answer_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<bool> acceptedFlags_;
    std::thread thread_;
};

}  // namespace mr::test
