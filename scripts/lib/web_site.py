"""Makes the folder a web server serves from a page that Emscripten linked (PAGE.html beside its
.js, .wasm and .data), for the browser build (cmake/web.cmake):

- every file but the page, the service worker and the manifest is named after its content
  (souk.0123456789ab.wasm), so that a server may let browsers keep it for a year unasked
  (scripts/lib/web_server.py does) and a new build never meets an old copy;
- the page learns those names, the files' sizes (for its progress bar) and the build's version;
- with --module, another program (its .js and .wasm) named and listed alike, which the page
  loads only when it needs it and the service worker leaves to the network;
- with --data-loader, the loader of the data package (PAGE.data, made by Emscripten's
  file_packager) put in the page in front of the program's script: the data is asked for as the
  page is read, and a change of the data changes the page and the data alone, never the program
  or its script;
- with --icons, the icons (PAM files from tools/web_icons.cpp) as PNG, the web app manifest and
  the service worker (from --worker, a template) that keeps the game's files for offline play,
  as sw.js and under a name of its version's;
- every file is written beside a Brotli (.br) and a gzip (.gz) copy of itself, for a server that
  sends a compressed copy to a browser that takes it.

    web_site.py OUT_DIR PAGE.html [--icons DIR --worker SW.js] [--extra FILE]... [--module M.js]...
                [--data-loader LOADER.js]

Prints each file's size as written, gzip and Brotli, and writes them to OUT_DIR/../NAME-sizes.json.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

HASH_LENGTH = 12
# The colours of the page (shell.html) for the installed app's splash and title bar.
GROUND = '#1b1410'


def digest(data):
    return hashlib.sha256(data).hexdigest()[:HASH_LENGTH]


def hashed_name(name, data):
    stem, dot, ext = name.rpartition('.')
    return '%s.%s.%s' % (stem, digest(data), ext)


def read_pam(path):
    with open(path, 'rb') as f:
        data = f.read()
    end = data.index(b'ENDHDR\n') + len(b'ENDHDR\n')
    fields = dict(line.split(' ', 1) for line in data[:end].decode().splitlines()[1:-1])
    w, h = int(fields['WIDTH']), int(fields['HEIGHT'])
    if fields.get('DEPTH') != '4' or fields.get('MAXVAL') != '255' or len(data) - end != w * h * 4:
        raise ValueError('%s is not an 8-bit RGBA PAM file' % path)
    return w, h, data[end:]


def png(w, h, rgba):
    """8-bit RGBA PNG; each row with the filter that leaves the smallest sum of its bytes."""
    stride = w * 4
    rows = []
    previous = bytes(stride)
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        candidates = []
        for kind in range(5):
            out = bytearray(stride)
            for i in range(stride):
                a = row[i - 4] if i >= 4 else 0
                b = previous[i]
                c = previous[i - 4] if i >= 4 else 0
                if kind == 0:
                    p = 0
                elif kind == 1:
                    p = a
                elif kind == 2:
                    p = b
                elif kind == 3:
                    p = (a + b) // 2
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                out[i] = (row[i] - p) & 0xFF
            candidates.append((sum(v if v < 128 else 256 - v for v in out), kind, out))
        _, kind, out = min(candidates, key=lambda t: (t[0], t[1]))
        rows.append(bytes([kind]) + bytes(out))
        previous = row

    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


def brotli(data):
    run = subprocess.run(['brotli', '--quality=11', '--stdout', '-'], input=data,
                         stdout=subprocess.PIPE, check=True)
    return run.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('out')
    ap.add_argument('page')
    ap.add_argument('--icons')
    ap.add_argument('--worker')
    ap.add_argument('--extra', action='append', default=[])
    ap.add_argument('--module', action='append', default=[])
    ap.add_argument('--data-loader')
    args = ap.parse_args()
    if shutil.which('brotli') is None:
        sys.exit('web_site: brotli is missing (Debian package brotli)')

    build = os.path.dirname(os.path.abspath(args.page))
    page_name = os.path.basename(args.page)
    stem = page_name.rsplit('.', 1)[0]
    files = {}   # name as served -> bytes
    names = {}   # name as linked -> name as served
    for ext in ('js', 'wasm', 'data'):
        path = os.path.join(build, '%s.%s' % (stem, ext))
        if os.path.exists(path):
            with open(path, 'rb') as f:
                data = f.read()
            names['%s.%s' % (stem, ext)] = hashed_name('%s.%s' % (stem, ext), data)
            files[names['%s.%s' % (stem, ext)]] = data
    on_demand = set()  # names as linked that the worker does not keep
    for module in args.module:
        for path in (module, module[:-len('.js')] + '.wasm'):
            with open(path, 'rb') as f:
                data = f.read()
            linked = os.path.basename(path)
            names[linked] = hashed_name(linked, data)
            files[names[linked]] = data
            on_demand.add(linked)
    extras = []
    for extra in args.extra:
        with open(extra, 'rb') as f:
            files[os.path.basename(extra)] = f.read()
        extras.append(os.path.basename(extra))

    icons = {}
    if args.icons:
        for pam in sorted(os.listdir(args.icons)):
            if not pam.endswith('.pam'):
                continue
            # Encoded once for each drawing: the encoder is plain Python, and slow.
            source, made = os.path.join(args.icons, pam), os.path.join(args.icons, pam[:-4] + '.png')
            if os.path.exists(made) and os.path.getmtime(made) >= os.path.getmtime(source):
                with open(made, 'rb') as f:
                    data = f.read()
            else:
                data = png(*read_pam(source))
                with open(made, 'wb') as f:
                    f.write(data)
            name = hashed_name(pam[:-4] + '.png', data)
            icons[pam[:-4]] = name
            files[name] = data

    with open(args.page, encoding='utf-8') as f:
        page = f.read()
    script = '%s.js' % stem
    loader = ''
    if args.data_loader:
        with open(args.data_loader, encoding='utf-8') as f:
            code = f.read()
        if '</script' in code.lower():
            sys.exit('web_site: %s cannot be put in a page as it is' % args.data_loader)
        loader = '<script>\n%s</script>\n' % code
    page, count = re.subn(r'<script[^>]*src="%s"[^>]*></script>' % re.escape(script),
                          lambda m: loader + '<script async src="%s"></script>' % names[script], page)
    if count != 1:
        sys.exit('web_site: %s does not load %s once' % (args.page, script))

    manifest_name = None
    if args.icons:
        manifest_name = '%s.webmanifest' % stem
        manifest = {
            'name': 'Souk', 'short_name': 'Souk', 'id': page_name, 'start_url': page_name,
            'scope': './', 'display': 'standalone', 'orientation': 'any',
            'theme_color': GROUND, 'background_color': GROUND,
            'description': 'A property-trading board game: buy the cities, collect the rent.',
            'icons': [
                {'src': icons['icon-192'], 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
                {'src': icons['icon-512'], 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
                {'src': icons['maskable-512'], 'sizes': '512x512', 'type': 'image/png',
                 'purpose': 'maskable'},
            ],
        }
        files[manifest_name] = (json.dumps(manifest, indent=1, ensure_ascii=False) + '\n').encode()
        for key, name in icons.items():
            page = page.replace('@SOUK_ICON:%s@' % key, name)

    # The build's version: what the page and the worker are made of.
    version = digest(page.encode() + ''.join(sorted(files)).encode())
    # The worker is named after the version, so that a browser may keep it as it keeps the other
    # hashed files and check for a new one without asking the server on every visit: the
    # connectivity probe names the newest (an extra's @SOUK_WORKER@), and the page registers it
    # when it is another. sw.js, the same worker, stays for the registrations of earlier
    # versions, which the browser updates through it.
    worker_name = 'sw.%s.js' % version if args.worker else None
    for name in extras:
        files[name] = files[name].replace(b'@SOUK_WORKER@', (worker_name or '').encode())
    site = {
        'version': version,
        'files': {linked: dict({'url': served, 'bytes': len(files[served])},
                               **({'on_demand': True} if linked in on_demand else {}))
                  for linked, served in names.items()},
        'worker': worker_name,
    }
    page = page.replace('@SOUK_SITE@', json.dumps(site, separators=(',', ':')))
    leftover = re.findall(r'@SOUK_[A-Z_]+(?::[^@]*)?@', page)
    if leftover:
        sys.exit('web_site: %s: nothing to put in for %s' % (args.page, ', '.join(sorted(set(leftover)))))
    files[page_name] = page.encode()

    if args.worker:
        with open(args.worker, encoding='utf-8') as f:
            worker = f.read()
        # The page first; then what a start without the network needs. The large icons are the
        # launcher's, kept by it once the game is installed.
        kept = [page_name] + [names[n] for n in names if n not in on_demand] + [manifest_name] + \
               [icons[k] for k in ('icon-192', 'favicon-32', 'apple-touch-icon-180') if k in icons]
        worker = worker.replace('@SOUK_VERSION@', version).replace('@SOUK_FILES@', json.dumps(kept))
        files['sw.js'] = files[worker_name] = worker.encode()

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    sizes = {}
    for name in sorted(files):
        data = files[name]
        with open(os.path.join(args.out, name), 'wb') as f:
            f.write(data)
        gz = gzip.compress(data, 9, mtime=0)
        br = brotli(data)
        with open(os.path.join(args.out, name + '.gz'), 'wb') as f:
            f.write(gz)
        with open(os.path.join(args.out, name + '.br'), 'wb') as f:
            f.write(br)
        sizes[name] = {'bytes': len(data), 'gzip': len(gz), 'brotli': len(br)}
    with open(os.path.join(os.path.dirname(os.path.abspath(args.out)), '%s-sizes.json' % stem), 'w') as f:
        json.dump(sizes, f, indent=1)
        f.write('\n')
    width = max(len(n) for n in sizes)
    for name, s in sizes.items():
        print('%-*s %9d bytes  gzip %8d  brotli %8d' % (width, name, s['bytes'], s['gzip'], s['brotli']))
    total = {k: sum(s[k] for s in sizes.values()) for k in ('bytes', 'gzip', 'brotli')}
    print('%-*s %9d bytes  gzip %8d  brotli %8d' % (width, 'all', total['bytes'], total['gzip'], total['brotli']))


if __name__ == '__main__':
    main()
