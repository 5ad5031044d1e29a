/*
 * A background thread takes connections one at a time and copies bytes between each client and a
 * new connection to the server. The answer is gathered whole as it flows, so that its first line
 * can be recorded when the client is to get nothing. The dropped lines are shared with the test's
 * thread under a mutex, the stop flag and the relayed count are atomic, and after construction
 * only the serving thread touches the count left to drop.
 */
#include "tests/support/AnswerDroppingRelay.h"

#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace mr::test {

namespace {

// Long enough for any insert of a test; a relay that waits longer is stuck, not slow.
constexpr int kQuietLimitMs = 20000;

}  // namespace

AnswerDroppingRelay::AnswerDroppingRelay(int serverPort, int answersToDrop) : serverPort_(serverPort), toDrop_(answersToDrop) {
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { serve(); });
}

AnswerDroppingRelay::~AnswerDroppingRelay() {
    // The flag is set first so that the serving thread sees it once its poll returns. The listener
    // is closed only after the join, because the thread uses it until then.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

std::vector<std::string> AnswerDroppingRelay::droppedAnswers() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void AnswerDroppingRelay::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        const bool drop = toDrop_ > 0;
        // Counted per connection, before the server is reached: with 2 to drop, the first two
        // connections lose their answers and the third gets its own.
        if (drop) --toDrop_;
        pump(client, drop);
        ::close(client);
    }
}

void AnswerDroppingRelay::pump(int client, bool dropAnswer) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopbackAddress(serverPort_);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(server);
        return;
    }
    std::string answer;
    bool clientOpen = true;
    char buffer[65536];
    // Until the server ends the connection (the client asks it to close after its answer).
    while (!stopping_) {
        // poll skips a negative descriptor, so a client that has finished sending does not wake
        // the loop again and again.
        pollfd p[2] = {{server, POLLIN, 0}, {clientOpen ? client : -1, POLLIN, 0}};
        if (::poll(p, 2, kQuietLimitMs) <= 0) break;
        if (p[1].revents) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n > 0) {
                if (!sendAll(server, std::string_view(buffer, static_cast<std::size_t>(n)))) break;
            } else {
                // Closing only the sending side tells the server that the request is over while
                // its answer can still arrive.
                clientOpen = false;
                ::shutdown(server, SHUT_WR);
            }
        }
        if (p[0].revents) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
            if (!dropAnswer && !sendAll(client, std::string_view(buffer, static_cast<std::size_t>(n)))) break;
        }
    }
    ::close(server);
    if (dropAnswer) {
        std::lock_guard lock(mutex_);
        dropped_.push_back(answer.substr(0, answer.find("\r\n")));
    } else {
        ++relayed_;
    }
}

}  // namespace mr::test
