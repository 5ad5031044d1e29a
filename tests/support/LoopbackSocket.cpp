/*
 * Wraps the plain IPv4 socket calls so that the servers need not deal with byte order, port choice
 * or partial sends.
 */
#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cstdint>

namespace mr::test {

sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

int listenOnLoopback(int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Port 0 lets the system choose a free port, which is why getsockname has to read it back
    // after the bind.
    sockaddr_in address = loopbackAddress(0);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 16);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return listener;
}

bool sendAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that would end the
        // test process.
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        // send may take only a part: if 600 of 1000 bytes went out, the next turn starts at byte
        // 600.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace mr::test
