/*
 * Builds an OpenSSL BIO that reads with recv and writes with send(MSG_NOSIGNAL) on a socket, with
 * the descriptor kept in the BIO's data pointer. One method table is made on first use and shared
 * by every such BIO. Would-block errors set OpenSSL's retry flags, and a zero-byte read marks end
 * of file.
 */
#include "platform/crypto/NoSignalSocketBio.h"

#include <cerrno>
#include <cstdint>
#include <sys/socket.h>

namespace korvane {

namespace {

int descriptor(BIO* bio) {
    // The descriptor travels through the data pointer by way of intptr_t, reversing the cast in
    // newNoSignalSocketBio.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
}

bool wouldBlock() {
    // EINTR counts as would-block too, so OpenSSL retries the call instead of failing it.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

int readSocket(BIO* bio, char* buffer, int size) {
    BIO_clear_retry_flags(bio);
    const auto got = ::recv(descriptor(bio), buffer, static_cast<std::size_t>(size), 0);
    if (got == 0)
        BIO_set_flags(bio, BIO_FLAGS_IN_EOF); // OpenSSL tells a close from a failure by it
    else if (got < 0 && wouldBlock())
        BIO_set_retry_read(bio);
    return static_cast<int>(got);
}

int writeSocket(BIO* bio, const char* buffer, int size) {
    BIO_clear_retry_flags(bio);
    const auto sent = ::send(descriptor(bio), buffer, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (sent < 0 && wouldBlock())
        BIO_set_retry_write(bio);
    return static_cast<int>(sent);
}

// Only flush and the end-of-file query are answered. Every other command returns 0, which means it
// is not supported.
long control(BIO* bio, int command, long, void*) {
    switch (command) {
    case BIO_CTRL_FLUSH:
        return 1;
    case BIO_CTRL_EOF:
        return BIO_test_flags(bio, BIO_FLAGS_IN_EOF) != 0;
    default:
        return 0;
    }
}

const BIO_METHOD* method() {
    // A function-local static, so concurrent first calls still build one table. If OpenSSL cannot
    // allocate it, it stays null and every later BIO creation fails.
    static BIO_METHOD* const made = [] {
        BIO_METHOD* bioMethod =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "socket without SIGPIPE");
        if (bioMethod) {
            BIO_meth_set_read(bioMethod, readSocket);
            BIO_meth_set_write(bioMethod, writeSocket);
            BIO_meth_set_ctrl(bioMethod, control);
        }
        return bioMethod;
    }();
    return made;
}

} // namespace

BIO* newNoSignalSocketBio(int fd) {
    const BIO_METHOD* bioMethod = method();
    BIO* bio = bioMethod ? BIO_new(bioMethod) : nullptr;
    if (!bio)
        return nullptr;
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
    // Marks the BIO initialised so OpenSSL will call read and write on it. No destroy hook is set,
    // so freeing the BIO leaves the descriptor open.
    BIO_set_init(bio, 1);
    return bio;
}

} // namespace korvane
