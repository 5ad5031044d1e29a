#include "tests/support/AnswerDroppingRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace mr::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

bool sendAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Long enough for any insert of a test; a relay that waits longer is stuck, not slow.
constexpr int kQuietLimitMs = 20000;

}  // namespace

AnswerDroppingRelay::AnswerDroppingRelay(int serverPort, int answersToDrop) : serverPort_(serverPort), toDrop_(answersToDrop) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(0);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

AnswerDroppingRelay::~AnswerDroppingRelay() {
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
        if (drop) --toDrop_;
        pump(client, drop);
        ::close(client);
    }
}

void AnswerDroppingRelay::pump(int client, bool dropAnswer) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(serverPort_);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(server);
        return;
    }
    std::string answer;
    bool clientOpen = true;
    char buffer[65536];
    // Until the server ends the connection (the client asks it to close after its answer).
    while (!stopping_) {
        pollfd p[2] = {{server, POLLIN, 0}, {clientOpen ? client : -1, POLLIN, 0}};
        if (::poll(p, 2, kQuietLimitMs) <= 0) break;
        if (p[1].revents) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n > 0) {
                if (!sendAll(server, buffer, static_cast<std::size_t>(n))) break;
            } else {
                clientOpen = false;
                ::shutdown(server, SHUT_WR);
            }
        }
        if (p[0].revents) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
            if (!dropAnswer && !sendAll(client, buffer, static_cast<std::size_t>(n))) break;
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
