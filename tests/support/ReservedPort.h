#pragma once

#include <cstdint>

namespace Zorvik::Test {

/// A free UDP port that no other test gets while this lives, whichever process it runs in.
class ReservedPort {
public:
    ReservedPort();
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;
    ~ReservedPort();

    [[nodiscard]] uint16_t number() const { return port; }

private:
    uint16_t port = 0;
    int lock = -1;
};

} // namespace Zorvik::Test
