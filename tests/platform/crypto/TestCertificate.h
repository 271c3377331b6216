/*
 * Builds a self-signed X.509 v3 certificate and its P-256 key with the OpenSSL library. The key is
 * generated first. The certificate gets serial 1, dates offset from the current time, a subject
 * with the given common name that also serves as issuer, and a subjectAltName DNS entry for the
 * host. It is then signed with SHA-256 by its own key. Both are written as PEM files, the key
 * unencrypted. The key and certificate live in unique_ptr holders, so each early return frees
 * them.
 */
#pragma once
// Self-signed certificates made for a test with chosen dates, which the openssl
// command of Debian 12 cannot give: an EC key and a certificate for `host`, valid from
// `fromSeconds` to `toSeconds` relative to now.

#include <cstdio>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <string>

namespace korvane::test {

// Returns false when any step fails.
inline bool writeCertificate(const std::string& certificatePath, const std::string& keyPath,
                             const std::string& commonName, const std::string& host,
                             long fromSeconds, long toSeconds) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"),
                                                                  EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate)
        return false;
    X509* made = certificate.get();
    // The value 2 in the version field means X.509 v3, the version that carries extensions such as
    // subjectAltName.
    X509_set_version(made, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
    X509_gmtime_adj(X509_getm_notBefore(made), fromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(made), toSeconds);
    X509_NAME* name = X509_get_subject_name(made);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    X509_set_issuer_name(made, name);
    X509_set_pubkey(made, key.get());
    const std::string alternative = "DNS:" + host;
    X509_EXTENSION* extension =
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, alternative.c_str());
    // X509_add_ext stores its own copy of the extension, so it is freed here whether or not adding
    // succeeded.
    const bool extended = extension && X509_add_ext(made, extension, -1);
    X509_EXTENSION_free(extension);
    if (!extended || !X509_sign(made, key.get(), EVP_sha256()))
        return false;
    // Succeeds only if the file opened, the writer succeeded and fclose succeeded; fclose runs
    // even after a failed write. Because of the && below, the key file is not written once the
    // certificate file fails.
    const auto write = [](const std::string& path, auto writer) {
        FILE* file = std::fopen(path.c_str(), "w");
        const bool written = file && writer(file);
        return file && std::fclose(file) == 0 && written;
    };
    return write(certificatePath, [&](FILE* file) { return PEM_write_X509(file, made) == 1; }) &&
           write(keyPath, [&](FILE* file) {
               return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr,
                                           nullptr) == 1;
           });
}

} // namespace korvane::test
