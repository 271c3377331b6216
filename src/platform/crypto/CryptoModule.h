#pragma once
// What the module korvane-crypto.so exports: the implementations that need OpenSSL,
// libcurl, Nettle and libsodium, made by name once the module is loaded (platform/linux/
// LoadedCrypto), so a program that never needs them never loads those libraries.

#include "platform/HttpClient.h"
#include "platform/Scheduler.h"
#include "platform/SignatureVerifier.h"
#include "platform/SivCipher.h"
#include "platform/TlsExchange.h"

extern "C" {
korvane::TlsExchange* korvaneCreateTlsExchange(korvane::Scheduler* scheduler);
korvane::SivCipher* korvaneCreateSivCipher();
korvane::SignatureVerifier* korvaneCreateSignatureVerifier();
korvane::HttpClient* korvaneCreateHttpClient(korvane::Scheduler* scheduler);
}
