#!/usr/bin/env python3
"""A scripted SNTP server on loopback for the end-to-end tests: it answers each request
the way its mode says, including what a real server would never send.

Usage: sntp_responder.py MODE PORT_FILE [ADDRESS]
Binds ADDRESS (default 127.0.0.1) on a free UDP port, writes the port to PORT_FILE and
serves until killed. Modes:
  sound            a correct stratum-1 reply, the server's clock 2 s ahead
  kiss             a kiss-o'-death with code DENY
  leap3            leap indicator 3 (clock not synchronised)
  wrong-originate  a correct reply whose originate timestamp is not the request's
  wrong-sender     first a reply 1000 s ahead from another port, then a sound reply
  short-first      first 47 bytes, then a sound reply
"""
import os
import socket
import struct
import sys
import time

NTP_TO_UNIX = 2208988800
OFFSET = 2.0


def ntp_timestamp(unix_time):
    ntp = unix_time + NTP_TO_UNIX
    seconds = int(ntp)
    return (seconds % 2**32) << 32 | int((ntp - seconds) * 2**32)


def reply(request, leap=0, stratum=1, reference=b"GPS\0", offset=OFFSET, originate=None):
    if originate is None:
        originate = struct.unpack("!Q", request[40:48])[0]
    now = ntp_timestamp(time.time() + offset)
    return struct.pack("!BBbbII4sQQQQ", leap << 6 | 4 << 3 | 4, stratum, 4, -20, 0, 0,
                       reference, now, originate, now, now)


def main():
    mode, port_file = sys.argv[1], sys.argv[2]
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    family = socket.AF_INET6 if ":" in address else socket.AF_INET
    server = socket.socket(family, socket.SOCK_DGRAM)
    server.bind((address, 0))
    other = socket.socket(family, socket.SOCK_DGRAM)
    other.bind((address, 0))
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    while True:
        request, client = server.recvfrom(1024)
        if len(request) != 48:
            continue
        if mode == "sound":
            server.sendto(reply(request), client)
        elif mode == "kiss":
            server.sendto(reply(request, leap=3, stratum=0, reference=b"DENY"), client)
        elif mode == "leap3":
            server.sendto(reply(request, leap=3), client)
        elif mode == "wrong-originate":
            server.sendto(reply(request, originate=ntp_timestamp(time.time())), client)
        elif mode == "wrong-sender":
            other.sendto(reply(request, offset=1000.0), client)
            server.sendto(reply(request), client)
        elif mode == "short-first":
            server.sendto(reply(request)[:47], client)
            server.sendto(reply(request), client)


if __name__ == "__main__":
    main()
