#!/usr/bin/env python3
"""Serves a folder over HTTPS on loopback for the update tests.

Usage: https_server.py FOLDER CERT KEY PORT_FILE REQUEST_LOG
Binds a free port on 127.0.0.1, writes it to PORT_FILE once it listens, appends each
requested path to REQUEST_LOG, and serves until it is stopped. Paths under
/to-http/ are redirected to the same path over plain http.
"""
import functools
import http.server
import os
import ssl
import sys

folder, cert, key, port_file, request_log = sys.argv[1:6]


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/to-http/"):
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d%s" % (self.server.server_address[1], self.path))
            self.end_headers()
            return
        super().do_GET()

    def log_message(self, format, *args):
        with open(request_log, "a") as log:
            log.write(self.path + "\n")


server = http.server.HTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(port_file + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
os.replace(port_file + ".tmp", port_file)
server.serve_forever()
