#pragma once
// Detached minisign signatures: a file signed with the prehashed Ed25519 form ("ED"),
// with a trusted comment covered by a second signature.

#include <string>
#include <string_view>

namespace korvane {

struct SignatureVerdict {
    bool valid = false;
    // The trusted comment's text, when valid.
    std::string trustedComment;
    // Why not valid, for the log.
    std::string problem;
};

class SignatureVerifier {
public:
    virtual ~SignatureVerifier() = default;
    // `publicKey`: the base64 line of a minisign public key file; `signature`: the text
    // of a .minisig file; `data`: the signed file's bytes.
    virtual SignatureVerdict verify(std::string_view publicKey, std::string_view signature,
                                    std::string_view data) const = 0;
};

} // namespace korvane
