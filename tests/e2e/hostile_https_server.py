#!/usr/bin/env python3
"""A misbehaving HTTPS server on loopback for the update client's tests.

Usage: hostile_https_server.py CERT KEY PORT_FILE EVENT_LOG
Binds a free port on 127.0.0.1, writes it to PORT_FILE once it listens (through a
renamed file, so a reader never sees half of it; "-" prints it on standard output
instead), and answers by the first part of the path asked for:
  /flood-headers/...  "200 OK", then 4 KB header lines without end
  /endless/...        "200 OK" without a length, then a body without end
  /declared-huge/...  "200 OK" with a length of 1 TB, then a body without end
  /stall/...          nothing at all
  /not-found/...      "404 Not Found"
  /to-http/...        a redirect to the same path over plain http
  anything else       "200 OK" and the body "9.0"
The floods are written as fast as the socket takes them. EVENT_LOG ("-": standard
output) gets a line for each request read, "PATH requested", and one when its
connection ends, "PATH closed-by-client|held SECONDS BYTES", where held means the
server gave up after HOLD_SECONDS. The server ends by itself when its
standard input, when it is a pipe, closes or after LIFETIME_SECONDS, whichever comes first.
"""
import os
import socket
import ssl
import stat
import sys
import threading
import time

HOLD_SECONDS = 30
LIFETIME_SECONDS = 300
LINE = b"X-Flood: " + b"f" * 4085 + b"\r\n"  # 4 KB with its line end
FLOOD_CHUNK = 64

cert, key, port_file, event_log = sys.argv[1:5]
log_lock = threading.Lock()


def write_event(line):
    with log_lock:
        if event_log == "-":
            print(line, flush=True)
        else:
            with open(event_log, "a") as log:
                log.write(line + "\n")


def report(path, how, started, sent):
    write_event("%s %s %.3f %d" % (path, how, time.monotonic() - started, sent))


def read_request(tls):
    request = b""
    while b"\r\n\r\n" not in request and len(request) < 65536:
        data = tls.recv(4096)
        if not data:
            return None
        request += data
    parts = request.split(b" ", 2)
    return parts[1].decode("latin-1") if len(parts) > 2 else "/"


def flood(tls, head, chunk, started):
    """Sends head, then chunk again and again; returns how it ended and the bytes sent."""
    sent = 0
    try:
        tls.sendall(head)
        sent += len(head)
        while time.monotonic() - started < HOLD_SECONDS:
            tls.sendall(chunk)
            sent += len(chunk)
        return "held", sent
    except (OSError, ssl.SSLError):
        return "closed-by-client", sent


def wait_for_close(tls, started):
    tls.settimeout(max(0.1, HOLD_SECONDS - (time.monotonic() - started)))
    try:
        while tls.recv(4096):
            pass
        return "closed-by-client"
    except socket.timeout:
        return "held"
    except (OSError, ssl.SSLError):
        return "closed-by-client"


def answer(tls, path, started):
    kind = (path.split("/") + [""])[1]
    if kind == "flood-headers":
        return flood(tls, b"HTTP/1.1 200 OK\r\n", LINE * FLOOD_CHUNK, started)
    if kind == "endless":
        return flood(tls, b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n",
                     b"b" * (len(LINE) * FLOOD_CHUNK), started)
    if kind == "declared-huge":
        return flood(tls, b"HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n",
                     b"b" * (len(LINE) * FLOOD_CHUNK), started)
    if kind == "stall":
        return wait_for_close(tls, started), 0
    if kind == "not-found":
        reply = b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
    elif kind == "to-http":
        port = tls.getsockname()[1]
        reply = ("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:%d%s\r\n"
                 "Content-Length: 0\r\nConnection: close\r\n\r\n" % (port, path)).encode()
    else:
        reply = b"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n9.0"
    tls.sendall(reply)
    return wait_for_close(tls, started), len(reply)


def serve(connection, context):
    started = time.monotonic()
    path = "-"
    try:
        connection.settimeout(HOLD_SECONDS)
        with context.wrap_socket(connection, server_side=True) as tls:
            path = read_request(tls)
            if path is None:
                report("-", "closed-by-client", started, 0)
                return
            write_event(path + " requested")
            tls.settimeout(None)
            how, sent = answer(tls, path, started)
            report(path, how, started, sent)
    except (OSError, ssl.SSLError):
        report(path, "closed-by-client", started, 0)


def stop_when_stdin_closes():
    try:
        while os.read(0, 4096):
            pass
    except OSError:
        pass
    os._exit(0)


def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.create_server(("127.0.0.1", 0))
    port = listener.getsockname()[1]
    if port_file == "-":
        print(port, flush=True)
    else:
        with open(port_file + ".tmp", "w") as out:
            out.write(str(port))
        os.replace(port_file + ".tmp", port_file)
    if stat.S_ISFIFO(os.fstat(0).st_mode):
        threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, context), daemon=True).start()


main()
