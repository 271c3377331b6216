// An NTS-protected reply. The cipher here opens anything (the plaintext being what
// follows the tag), so the fuzzer reaches the encrypted fields as well as the framing.
#include "timesync/NtsPacket.h"

#include <span>

namespace {

class OpenEverything : public korvane::SivCipher {
public:
    std::vector<std::uint8_t> seal(std::span<const std::uint8_t>, std::span<const std::uint8_t>,
                                   std::span<const std::uint8_t>,
                                   std::span<const std::uint8_t> plaintext) override {
        std::vector<std::uint8_t> out(korvane::kSivTagBytes);
        out.insert(out.end(), plaintext.begin(), plaintext.end());
        return out;
    }
    std::optional<std::vector<std::uint8_t>>
    open(std::span<const std::uint8_t>, std::span<const std::uint8_t>,
         std::span<const std::uint8_t>, std::span<const std::uint8_t> ciphertext) override {
        if (ciphertext.size() < korvane::kSivTagBytes)
            return std::nullopt;
        return std::vector<std::uint8_t>(ciphertext.begin() + korvane::kSivTagBytes,
                                         ciphertext.end());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenEverything cipher;
    const std::vector<std::uint8_t> key(korvane::kSivKeyBytes, 1);
    // The Unique Identifier is the input's own first field body when it has one, so
    // that matching replies are reachable.
    const std::span<const std::uint8_t> bytes(data, size);
    const auto uniqueId = size >= 84 ? bytes.subspan(52, 32) : bytes.first(0);
    (void)korvane::readNtsReply(bytes, uniqueId, key, cipher);
    return 0;
}
