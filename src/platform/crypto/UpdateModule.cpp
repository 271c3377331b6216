/*
 * Exported C entry points that make the minisign verifier and the curl HTTP client on the heap,
 * owned by the caller.
 */
#include "platform/crypto/CryptoModule.h"

#include "platform/crypto/CurlHttpClient.h"
#include "platform/crypto/MinisignVerifier.h"

extern "C" {

korvane::SignatureVerifier* korvaneCreateSignatureVerifier() {
    return new korvane::MinisignVerifier();
}

korvane::HttpClient* korvaneCreateHttpClient(korvane::Scheduler* scheduler) {
    return new korvane::CurlHttpClient(*scheduler);
}
}
