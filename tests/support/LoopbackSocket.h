#pragma once
// The socket pieces the tests' small servers on 127.0.0.1 share: a listener on a free port, the
// address of a local port, and a send that finishes or says the peer is gone.
#include <netinet/in.h>

#include <cstddef>
#include <string_view>

namespace mr::test {

// The address of `port` on 127.0.0.1.
sockaddr_in loopbackAddress(int port);
// A listening socket on a free port of 127.0.0.1; its port in `port`.
int listenOnLoopback(int& port);
// Sends all of `data`; false when the peer went away first.
bool sendAll(int fd, std::string_view data);

}  // namespace mr::test
