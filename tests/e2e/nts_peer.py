#!/usr/bin/env python3
"""Scripted peers on loopback for the NTS end-to-end test.

Usage: nts_peer.py MODE PORT_FILE ARGS...
Writes the port it serves on to PORT_FILE and serves until killed. Modes:
  tls CERT KEY ALPN   a TLS 1.3 server with this certificate that agrees to ALPN (none
                      when "-") and then closes; stands in for a key exchange that must
                      fail before any record is read
  proxy ADDRESS PORT ACTION
                      a UDP relay on ADDRESS:PORT to chronyd on 127.0.0.1:PORT that
                      passes each reply on after ACTION: flip (one byte changed), strip
                      (the NTS Authenticator removed), replay (the first reply, again
                      and again)
"""
import socket
import ssl
import sys


def serve_tls(port_file, cert, key, alpn):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_3
    context.load_cert_chain(cert, key)
    if alpn != "-":
        context.set_alpn_protocols([alpn])
    listener = socket.create_server(("127.0.0.1", 0))
    with open(port_file, "w") as f:
        f.write(str(listener.getsockname()[1]))
    while True:
        connection, _ = listener.accept()
        connection.settimeout(5)
        try:
            with context.wrap_socket(connection, server_side=True) as tls:
                tls.recv(1024)
        except (ssl.SSLError, OSError):
            pass


def without_authenticator(reply):
    kept, at = reply[:48], 48
    while at + 4 <= len(reply):
        kind = int.from_bytes(reply[at:at + 2], "big")
        length = int.from_bytes(reply[at + 2:at + 4], "big")
        if kind != 0x0404:
            kept += reply[at:at + length]
        at += max(length, 4)
    return kept


def serve_proxy(port_file, address, port, action):
    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind((address, port))
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    back.connect(("127.0.0.1", port))
    back.settimeout(3)
    with open(port_file, "w") as f:
        f.write(str(port))
    first = None
    while True:
        request, client = front.recvfrom(4096)
        back.send(request)
        try:
            reply = back.recv(4096)
        except socket.timeout:
            continue
        if action == "flip":
            reply = reply[:40] + bytes([reply[40] ^ 1]) + reply[41:]
        elif action == "strip":
            reply = without_authenticator(reply)
        elif action == "replay":
            first = first or reply
            reply = first
        front.sendto(reply, client)


if __name__ == "__main__":
    mode, port_file = sys.argv[1], sys.argv[2]
    if mode == "tls":
        serve_tls(port_file, *sys.argv[3:6])
    else:
        serve_proxy(port_file, sys.argv[3], int(sys.argv[4]), sys.argv[5])
