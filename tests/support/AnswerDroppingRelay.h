#pragma once
// A TCP relay on 127.0.0.1 between a client and a server on another local port: it forwards each
// connection's bytes both ways, except that for the first connections it is told to drop it reads
// the server's whole answer and then closes the connection towards the client without passing a
// byte of it on. The server has done the work by then; the client only sees a connection that
// ended without an answer, as when the network loses an acknowledgement.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mr::test {

class AnswerDroppingRelay {
public:
    AnswerDroppingRelay(int serverPort, int answersToDrop);
    ~AnswerDroppingRelay();
    AnswerDroppingRelay(const AnswerDroppingRelay&) = delete;
    AnswerDroppingRelay& operator=(const AnswerDroppingRelay&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The first line of each answer the server gave and the client never saw ("HTTP/1.1 200 OK").
    std::vector<std::string> droppedAnswers() const;
    // Connections whose answer was passed on.
    int relayed() const { return relayed_; }

private:
    void serve();
    // Forwards one connection until the server ends it; a dropped answer is kept, not passed on.
    void pump(int client, bool dropAnswer);

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    int toDrop_;
    std::atomic<int> relayed_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> dropped_;
    std::thread thread_;
};

}  // namespace mr::test
