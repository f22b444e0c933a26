#include "support/ReservedPort.h"

#include <netinet/in.h>
#include <unistd.h>

#include <stdexcept>

namespace Zorvik::Test {

namespace {

// Below the range from which the system gives ports to sockets that don't ask for one.
constexpr int FIRST_PORT = 20000;
constexpr int PORT_COUNT = 10000;

/// -1 when the port is taken.
int bindSocket(int type, uint16_t port) {
    const int handle = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}, {}};
    if (bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return handle;
    close(handle);
    return -1;
}

} // namespace

// The TCP port of the same number serves as the lock, which leaves the UDP port free for the test.
ReservedPort::ReservedPort() {
    for (int attempt = 0; attempt < PORT_COUNT; ++attempt) {
        port = static_cast<uint16_t>(FIRST_PORT + (getpid() + attempt) % PORT_COUNT);
        lock = bindSocket(SOCK_STREAM, port);
        if (lock < 0)
            continue;
        if (const int probe = bindSocket(SOCK_DGRAM, port); probe >= 0) {
            close(probe);
            return;
        }
        close(lock);
    }
    throw std::runtime_error("No port is free");
}

ReservedPort::~ReservedPort() {
    close(lock);
}

} // namespace Zorvik::Test
