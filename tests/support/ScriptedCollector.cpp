/*
 * A background thread accepts one connection at a time, reads a full HTTP request, records it, and
 * then replies as the chosen answer says. Requests and their accepted flags are two lists that
 * grow together under one mutex, so the same index means the same request in both. A request that
 * does not arrive whole is neither recorded nor answered.
 */
#include "tests/support/ScriptedCollector.h"

#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace mr::test {

namespace {

// Reads one request (headers and a Content-Length body); false if the peer went away.
bool readRequest(int fd, std::string& target, std::string& body) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The 5 second limit applies to each wait for more bytes, not to the whole request.
        if (::poll(&p, 1, 5000) <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::size_t space = data.find(' ');
            // The target lies between the first two spaces: "POST /?q=1 HTTP/1.1" gives "/?q=1".
            target = data.substr(space + 1, data.find(' ', space + 1) - space - 1);
            for (const char* key : {"Content-Length: ", "content-length: "}) {
                const std::size_t at = data.find(key);
                // Both spellings of the key are 16 characters long, so the number starts there. A
                // match past the headers belongs to the body and is ignored; without a header the
                // length stays 0.
                if (at != std::string::npos && at < headerEnd) length = std::strtoul(data.c_str() + at + 16, nullptr, 10);
            }
        }
        // The 4 is the blank line's "\r\n\r\n": with headers ending at 100 and a length of 20, the
        // request is whole at 124 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) {
            body = data.substr(headerEnd + 4, length);
            return true;
        }
    }
}

}  // namespace

ScriptedCollector::ScriptedCollector(Answer answer) : answer_(answer) {
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { serve(); });
}

ScriptedCollector::~ScriptedCollector() {
    // Set before the join, as both the accept loop and a slow reply check it to end.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

void ScriptedCollector::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        handle(client);
        ::close(client);
    }
}

void ScriptedCollector::handle(int client) {
    Request r;
    if (!readRequest(client, r.target, r.body)) return;
    // Read once, so that the recorded flag and the reply agree.
    const Answer a = answer_;
    {
        std::lock_guard lock(mutex_);
        // Recorded before replying, so a client that has its answer can count on the request being
        // listed.
        requests_.push_back(r);
        acceptedFlags_.push_back(a == Answer::Accept);
    }
    switch (a) {
    case Answer::Accept: sendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"); break;
    case Answer::Fail500: {
        const std::string text = "Code: 60, e.displayText() = DB::Exception: Table default.nope doesn't exist.\n";
        sendAll(client, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: " + std::to_string(text.size()) +
                            "\r\nConnection: close\r\n\r\n" + text);
        break;
    }
    case Answer::Drop: break;
    case Answer::Drip:
        sendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n");
        // Promises 1000 bytes but sends at most 300, one every 200 ms, so the body stays
        // incomplete for up to about a minute. It ends early when the client leaves or the
        // collector stops.
        for (int i = 0; i < 300 && !stopping_ && sendAll(client, " "); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        break;
    }
}

std::vector<ScriptedCollector::Request> ScriptedCollector::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ScriptedCollector::Request> ScriptedCollector::accepted() const {
    std::lock_guard lock(mutex_);
    std::vector<Request> out;
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        if (acceptedFlags_[i]) out.push_back(requests_[i]);
    }
    return out;
}

}  // namespace mr::test
