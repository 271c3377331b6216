#pragma once
// Checks minisign signatures with libsodium: only the prehashed form ("ED", Ed25519
// over the file's BLAKE2b-512), from the key the public key names, with the trusted
// comment covered by the global signature.

#include "platform/SignatureVerifier.h"

namespace korvane {

class MinisignVerifier : public SignatureVerifier {
public:
    MinisignVerifier();
    SignatureVerdict verify(std::string_view publicKey, std::string_view signature,
                            std::string_view data) const override;
};

} // namespace korvane
