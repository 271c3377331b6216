// A server's reply: decoding and the rejection rules take any 48 bytes.
#include "timesync/SntpCodec.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::SntpPacket packet{};
    std::copy_n(data, std::min(size, packet.size()), packet.begin());
    const korvane::SntpReply reply = korvane::readSntpReply(packet);
    (void)korvane::sntpRejection(reply);
    return 0;
}
