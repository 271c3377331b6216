/*
 * Exported C entry points that make the OpenSSL TLS exchange and the Nettle SIV cipher on the
 * heap, owned by the caller.
 */
#include "platform/crypto/CryptoModule.h"

#include "platform/crypto/NettleSivCipher.h"
#include "platform/crypto/OpenSslTlsExchange.h"

extern "C" {

korvane::TlsExchange* korvaneCreateTlsExchange(korvane::Scheduler* scheduler) {
    return new korvane::OpenSslTlsExchange(*scheduler);
}

korvane::SivCipher* korvaneCreateSivCipher() {
    return new korvane::NettleSivCipher();
}
}
