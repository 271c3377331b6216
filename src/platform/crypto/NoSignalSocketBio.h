#pragma once
// A socket BIO that sends with MSG_NOSIGNAL. OpenSSL's own socket BIO uses write(), so
// an alert sent into a connection the peer has reset raises SIGPIPE, which ends the
// program; here it is an error like any other.

#include <openssl/bio.h>

namespace korvane {

// A BIO over the connected socket `fd`, which it never closes; null when out of memory.
BIO* newNoSignalSocketBio(int fd);

} // namespace korvane
