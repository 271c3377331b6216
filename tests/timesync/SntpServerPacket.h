#pragma once
// A sound server reply for the tests: version 4, server mode, stratum 1, no leap
// warning, answering the request whose transmit timestamp was `originate`.

#include "timesync/SntpCodec.h"

#include <cstdint>

namespace korvane::test {

inline SntpPacket sntpServerPacket(std::uint64_t originate, std::uint64_t transmit) {
    SntpPacket packet{};
    packet[0] = 0x24;
    packet[1] = 1;
    for (int i = 0; i < 8; ++i) {
        packet[24 + i] = static_cast<std::uint8_t>(originate >> (56 - 8 * i));
        packet[32 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
        packet[40 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
    }
    return packet;
}

} // namespace korvane::test
