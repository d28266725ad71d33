#!/usr/bin/env python3
"""Serves the browser build's site folder as a static host should (Python's standard
library only):

  tools/web-server.py [--root build-web/site] [--host 127.0.0.1] [--port 8080] [--quiet]

- a file with a .br or .gz copy beside it is sent compressed when the request's
  Accept-Encoding allows (brotli first), with Content-Encoding and Vary set;
- Content-Type by extension, application/wasm for the program (so browsers compile
  it while it downloads);
- names that carry a content hash (tumbleline.1a2b3c4d5e6f.wasm) may be kept for a
  year and never revalidated; everything else (index.html, sw.js, the manifest) is
  no-cache: browsers ask every time, and an unchanged file costs a 304;
- --port 0 picks a free port. The first line on stdout is always
  "serving <root> on http://<host>:<port>/" (the browser test reads the port there).
"""
import argparse
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.css': 'text/css; charset=utf-8',
    '.txt': 'text/plain; charset=utf-8',
}
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z0-9]+$')
FOREVER = 'public, max-age=31536000, immutable'
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]  # preferred first


def accepted_encodings(header):
    """The content codings a request accepts (q=0 refuses one)."""
    accepted = set()
    for part in (header or '').split(','):
        fields = [f.strip() for f in part.split(';')]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith('q='):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            accepted.add(fields[0].lower())
    return accepted


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'TumblelineStatic/1'
    protocol_version = 'HTTP/1.1'

    def do_GET(self):
        self.respond(send_body=True)

    def do_HEAD(self):
        self.respond(send_body=False)

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        root = self.server.root
        file = os.path.realpath(os.path.join(root, path.lstrip('/')))
        if file != root and not file.startswith(root + os.sep):
            return None
        if os.path.isdir(file):
            file = os.path.join(file, 'index.html')
        return file if os.path.isfile(file) else None

    def respond(self, send_body):
        file = self.resolve()
        if not file:
            self.send_error(404, 'Not Found')
            return
        name = os.path.basename(file)
        encoding, sent = None, file
        accepted = accepted_encodings(self.headers.get('Accept-Encoding'))
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(file + suffix):
                encoding, sent = coding, file + suffix
                break
        stat = os.stat(sent)
        etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + encoding if encoding else ""}"'
        headers = {
            'Content-Type': TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'),
            'Cache-Control': FOREVER if HASHED.search(name) else 'no-cache',
            'ETag': etag,
            'Last-Modified': email.utils.formatdate(stat.st_mtime, usegmt=True),
        }
        if any(os.path.isfile(file + suffix) for _, suffix in ENCODINGS):
            headers['Vary'] = 'Accept-Encoding'
        if encoding:
            headers['Content-Encoding'] = encoding
        if name == 'sw.js':
            headers['Service-Worker-Allowed'] = '/'
        if etag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            for key in ('Cache-Control', 'ETag', 'Vary'):
                if key in headers:
                    self.send_header(key, headers[key])
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if send_body:
            with open(sent, 'rb') as f:
                while True:
                    block = f.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(block)

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write(f'{self.address_string()} {fmt % args}\n')


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--root', default=os.path.join(here, '..', 'build-web', 'site'))
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--quiet', action='store_true', help='no line per request')
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.exit(f'web-server: {root} has no index.html (./web.sh --build-only makes it)')
    server = Server((args.host, args.port), Handler)
    server.root, server.quiet = root, args.quiet
    print(f'serving {root} on http://{args.host}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
