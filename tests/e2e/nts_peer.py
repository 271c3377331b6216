#!/usr/bin/env python3
"""Scripted peers on loopback for the NTS tests.

Usage: nts_peer.py MODE PORT_FILE ARGS...
Writes the port it serves on to PORT_FILE once bound and serves until killed. Modes:
  close [LOG]         accepts each connection and closes it at once, unread (a key
                      exchange server that cannot read its certificate does this),
                      adding a line to LOG for each
  plain               answers in plain text instead of TLS
  tls CERT KEY ALPN   a TLS 1.3 server with this certificate that agrees to ALPN (none
                      when "-") and then closes; stands in for a key exchange that must
                      fail before any record is read
  alert CERT KEY CODE ends each handshake with the TLS alert CODE (120: no application
                      protocol, as a server without NTS does)
  tls12 CERT KEY      a server that speaks TLS 1.2 at most
  answer CERT KEY HOW agrees to ntske/1, reads the request and answers 4 bytes; then,
                      by HOW: whole (6 bytes more), close (closes the TLS session),
                      forge (a record that does not decrypt) or flood (bytes without end)
  proxy ADDRESS PORT ACTION
                      a UDP relay on ADDRESS:PORT to chronyd on 127.0.0.1:PORT; before
                      each reply it passes the datagrams that ACTION forges: forge (a
                      plain 48-byte reply, the reply with one byte changed, with the
                      NTS Authenticator removed, and the reply to the request before)
                      or none
"""
import os
import socket
import ssl
import sys


def write_port(port_file, port):
    with open(port_file + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(port_file + ".tmp", port_file)


def listen(port_file):
    listener = socket.create_server(("127.0.0.1", 0))
    write_port(port_file, listener.getsockname()[1])
    return listener


def server_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def serve_tls(port_file, context, converse):
    listener = listen(port_file)
    while True:
        connection, _ = listener.accept()
        connection.settimeout(5)
        try:
            with context.wrap_socket(connection, server_side=True) as tls:
                converse(tls)
        except (ssl.SSLError, OSError):
            pass


def serve_close(port_file, log=None):
    listener = listen(port_file)
    while True:
        connection, _ = listener.accept()
        connection.close()
        if log:
            with open(log, "a") as f:
                f.write("closed\n")


def serve_plain(port_file):
    listener = listen(port_file)
    while True:
        connection, _ = listener.accept()
        connection.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n")
        connection.close()


def answer(how):
    def converse(tls):
        tls.recv(1024)
        tls.sendall(b"\x80\x01\x00\x02")
        if how == "whole":
            tls.sendall(b"\x00\x00\x80\x00\x00\x00")
        elif how == "close":
            tls.unwrap().close()
            return
        elif how == "forge":
            raw = socket.socket(fileno=os.dup(tls.fileno()))
            raw.sendall(b"\x17\x03\x03\x00\x20" + os.urandom(32))
            raw.close()
        elif how == "flood":
            while True:
                tls.sendall(b"\x00" * 4096)
        tls.recv(1024)  # until the client is done
    return converse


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
    write_port(port_file, port)
    earlier = []
    while True:
        request, client = front.recvfrom(4096)
        back.send(request)
        try:
            reply = back.recv(4096)
        except socket.timeout:
            continue
        if action == "forge":
            for forged in [reply[:48], reply[:40] + bytes([reply[40] ^ 1]) + reply[41:],
                           without_authenticator(reply)] + earlier:
                front.sendto(forged, client)
            earlier = [reply]
        front.sendto(reply, client)


def main():
    mode, port_file, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    if mode == "close":
        serve_close(port_file, *args)
    elif mode == "plain":
        serve_plain(port_file)
    elif mode == "proxy":
        serve_proxy(port_file, args[0], int(args[1]), args[2])
    else:
        context = server_context(args[0], args[1])
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        converse = lambda tls: tls.recv(1024)
        if mode == "tls":
            context.minimum_version = ssl.TLSVersion.TLSv1_3
            if args[2] != "-":
                context.set_alpn_protocols([args[2]])
        elif mode == "alert":
            context.sni_callback = lambda *_: int(args[2])
        elif mode == "tls12":
            context.maximum_version = ssl.TLSVersion.TLSv1_2
        elif mode == "answer":
            context.set_alpn_protocols(["ntske/1"])
            converse = answer(args[2])
        serve_tls(port_file, context, converse)


if __name__ == "__main__":
    main()
