#pragma once
// What the cryptography modules export, made by name once a module is loaded
// (platform/linux/LoadedCrypto), so a program that never needs them never loads their
// libraries: korvane-nts.so the TLS exchange and the SIV cipher of Network Time Security
// (OpenSSL, Nettle), korvane-update.so the update's HTTPS client and signature check
// (libcurl, libsodium).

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
