#pragma once
// Signatures made up by the test: `sign` hands out a text that verifies only for the
// same key and bytes, and then yields the trusted comment signed with them.

#include "platform/SignatureVerifier.h"

#include <map>
#include <string>

namespace korvane {

class FakeSignatureVerifier : public SignatureVerifier {
public:
    std::string sign(std::string_view key, std::string_view data, std::string_view comment) {
        const std::string text = "signature " + std::to_string(signatures_.size());
        signatures_[text] = Signed{std::string(key), std::string(data), std::string(comment)};
        return text;
    }
    SignatureVerdict verify(std::string_view key, std::string_view signature,
                            std::string_view data) const override {
        const auto found = signatures_.find(std::string(signature));
        if (found == signatures_.end())
            return {false, {}, "malformed signature"};
        if (found->second.key != key)
            return {false, {}, "signed with another key"};
        if (found->second.data != data)
            return {false, {}, "the file does not match"};
        return {true, found->second.comment, {}};
    }

private:
    struct Signed {
        std::string key;
        std::string data;
        std::string comment;
    };
    std::map<std::string, Signed, std::less<>> signatures_;
};

} // namespace korvane
