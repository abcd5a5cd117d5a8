"""Serves the browser build's site folder (scripts/lib/web_site.py made it) on 127.0.0.1, the way
a web server for it should:

- a file goes out compressed when the browser takes it and the build wrote a compressed copy
  beside it (NAME.br, NAME.gz, the smaller first), with its Content-Encoding and
  Vary: Accept-Encoding; a copy older than its file is stale and never sent;
- a name that carries its content's hash (souk.0123456789ab.wasm) may be kept for a year without
  asking again (immutable); every other file (the page, the service worker, the manifest, the
  probe) is asked for again each time, and an unchanged one costs a 304 (ETag);
- / is the page (souk.html).

Prints the address once it listens. With SOUK_WEB_LOG set, appends a line of JSON to that file
for each answer: the path, the status, the coding and the bytes sent (headers, body).

    web_server.py FOLDER PORT     (PORT 0: any free port)
"""
import email.utils
import functools
import hashlib
import http.server
import json
import os
import re
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
         '.wasm': 'application/wasm', '.data': 'application/octet-stream',
         '.webmanifest': 'application/manifest+json', '.json': 'application/json',
         '.png': 'image/png', '.txt': 'text/plain; charset=utf-8', '.ttf': 'font/ttf'}
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z]+$')
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The content codings an Accept-Encoding header takes (q=0 refuses)."""
    out = set()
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
            out.add(fields[0].lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    log_file = os.environ.get('SOUK_WEB_LOG')

    def end_headers(self):
        self.header_bytes = sum(len(line) for line in getattr(self, '_headers_buffer', [])) + 2
        super().end_headers()

    def sent(self, status, coding, body_bytes):
        if not self.log_file:
            return
        line = json.dumps({'path': self.path, 'status': status, 'coding': coding,
                           'headers': getattr(self, 'header_bytes', 0), 'body': body_bytes})
        with open(self.log_file, 'a') as f:
            f.write(line + '\n')

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if path == '/':
            path = '/souk.html'
        local = self.translate_path(path)
        if not os.path.isfile(local) or local.endswith(('.br', '.gz')):
            self.send_error(404)
            return
        name = os.path.basename(local)
        mtime = os.path.getmtime(local)
        chosen, coding = local, None
        takes = accepted(self.headers.get('Accept-Encoding'))
        options = []
        for enc, suffix in ENCODINGS:
            copy = local + suffix
            if enc in takes and os.path.isfile(copy) and os.path.getmtime(copy) >= mtime:
                options.append((os.path.getsize(copy), enc, copy))
        if options:
            size, coding, chosen = min(options)
            if size >= os.path.getsize(local):
                chosen, coding = local, None
        with open(chosen, 'rb') as f:
            data = f.read()
        with open(local, 'rb') as f:
            tag = '"%s%s"' % (hashlib.sha256(f.read()).hexdigest()[:16], '-' + coding if coding else '')

        immutable = bool(HASHED.search(name))
        if not immutable and self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Content-Length', '0')
            self.end_headers()
            self.sent(304, None, 0)
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Last-Modified', email.utils.formatdate(mtime, usegmt=True))
        self.send_header('ETag', tag)
        self.send_header('Cache-Control',
                         'public, max-age=31536000, immutable' if immutable else 'no-cache')
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.sent(200, coding, len(data) if body else 0)

    def log_message(self, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print('souk-web: serving %s at http://127.0.0.1:%d/' % (folder, server.server_address[1]),
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
