#!/usr/bin/env python3
"""Makes the folder a web server publishes (build-web/site/) from the linked page.

  tools/web-site.py --program DIR --web app/web --icons DIR --assets assets --out build-web/site

DIR holds the linker's tumbleline.js, .wasm and .data. What it writes:
- the program, the data file and the icons under names that carry a hash of their
  content (tumbleline.1a2b3c4d5e6f.wasm): a name never stands for two contents, so a
  host may let browsers keep them for a year;
- index.html from app/web/shell.html, with the page's scripts inlined (one request
  before the downloads start), the hashed names, their sizes (for the loading bar)
  and the build's hash;
- manifest.webmanifest (the installed app) and sw.js (the offline cache: the build's
  hash names its cache, and each file's SHA-256 lets it refuse a file of another build);
- beside each file worth it, a .gz and (when Debian's brotli is installed) a .br copy.
The old folder is replaced in one rename at the end, so a server never sees half a site.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

NAME = 'tumbleline'
SHORT_NAME = 'Tumbleline'
HASH_DIGITS = 12
COMPRESS_AT_LEAST = 1024  # bytes; smaller files gain nothing worth a request header
# The page's scripts, inlined into index.html in this order.
SCRIPTS = ['loader.js', 'app-feel.js', 'offline.js']


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def hashed_name(name, data):
    stem, dot, ext = name.rpartition('.')
    return f'{stem}.{sha256(data)[:HASH_DIGITS]}.{ext}'


def colour(assets, material, key):
    with open(os.path.join(assets, 'Resources', 'Materials', material + '.json'), encoding='utf-8') as f:
        rgb = json.load(f)['colors'][key][:3]
    return '#' + ''.join(f'{round(v * 255):02x}' for v in rgb)


def compress(path):
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) < COMPRESS_AT_LEAST:
        return
    with open(path + '.gz', 'wb') as f:
        # mtime 0: the same input gives the same bytes (and the same ETag).
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    if shutil.which('brotli'):
        subprocess.run(['brotli', '--quality=11', '--force', '--keep', '--output=' + path + '.br', path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', required=True)
    parser.add_argument('--web', required=True)
    parser.add_argument('--icons', required=True)
    parser.add_argument('--assets', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    staging = out + '.new'
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(os.path.join(staging, 'icons'))

    files = {}  # the name the code asks for -> {url, size, sha256}
    def publish(source, name, folder=''):
        with open(source, 'rb') as f:
            data = f.read()
        url = (folder + '/' if folder else '') + hashed_name(name, data)
        with open(os.path.join(staging, url), 'wb') as f:
            f.write(data)
        files[name] = {'url': url, 'size': len(data), 'sha256': sha256(data)}

    for ext in ('js', 'wasm', 'data'):
        publish(os.path.join(args.program, f'{NAME}.{ext}'), f'{NAME}.{ext}')
    icons = sorted(n for n in os.listdir(args.icons) if n.endswith('.png'))
    for icon in icons:
        publish(os.path.join(args.icons, icon), icon, 'icons')

    theme = colour(args.assets, 'Sky', '_TopColor')
    background = colour(args.assets, 'Sky', '_HorizonColor')

    def read(name):
        with open(os.path.join(args.web, name), encoding='utf-8') as f:
            return f.read()

    shell = read('shell.html')
    scripts = ''.join(f'<script>\n{read(name)}</script>\n' for name in SCRIPTS)
    worker = read('sw.js')
    # The build: every published name (each carries its content's hash) and the page's own sources.
    build = sha256(json.dumps([sorted(v['url'] for v in files.values()), shell, scripts, worker]).encode())[:HASH_DIGITS]
    page_files = {name: {'url': v['url'], 'size': v['size']} for name, v in files.items() if not name.endswith('.png')}
    setup = ('<script>window.tumblelineBuild = ' + json.dumps({'hash': build, 'files': page_files}, sort_keys=True)
             + ';</script>\n')
    if '{{{ SCRIPT }}}' not in shell:
        sys.exit('web-site: app/web/shell.html has no {{{ SCRIPT }}} line for the page\'s scripts')
    index = (shell.replace('{{{ SCRIPT }}}', setup + scripts)
                  .replace('{{{ THEME_COLOR }}}', theme)
                  .replace('{{{ BACKGROUND_COLOR }}}', background)
                  .replace('{{{ BUILD }}}', build))
    left = re.findall(r'\{\{\{ [A-Z_]+ \}\}\}', index)
    if left:
        sys.exit(f'web-site: app/web/shell.html has placeholders nobody fills: {sorted(set(left))}')
    index_bytes = index.encode('utf-8')
    with open(os.path.join(staging, 'index.html'), 'wb') as f:
        f.write(index_bytes)

    def icon_entry(name, purpose):
        size = re.search(r'(\d+)\.png$', name).group(1)
        return {'src': files[name]['url'], 'sizes': f'{size}x{size}', 'type': 'image/png', 'purpose': purpose}

    manifest = {
        'name': SHORT_NAME,
        'short_name': SHORT_NAME,
        'description': 'Draw a shape, watch it tumble down the track.',
        'id': './',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'display_override': ['fullscreen', 'standalone'],
        'orientation': 'portrait',
        'theme_color': theme,
        'background_color': background,
        'icons': [icon_entry(n, 'maskable' if 'maskable' in n else 'any') for n in icons],
    }
    manifest_bytes = (json.dumps(manifest, indent=2) + '\n').encode('utf-8')
    with open(os.path.join(staging, 'manifest.webmanifest'), 'wb') as f:
        f.write(manifest_bytes)

    # What the offline cache holds: the page (under the scope's own address, as it is
    # opened), its manifest, the program, the data file (with the fonts) and the icons.
    cached = [{'url': './', 'sha256': sha256(index_bytes)},
              {'url': 'manifest.webmanifest', 'sha256': sha256(manifest_bytes)}]
    cached += [{'url': v['url'], 'sha256': v['sha256']} for _, v in sorted(files.items())]
    with open(os.path.join(staging, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write('self.tumblelineBuild = ' + json.dumps({'hash': build, 'files': cached}, indent=1) + ';\n' + worker)

    for root, _, names in os.walk(staging):
        for name in names:
            if not name.endswith(('.png', '.gz', '.br')):
                compress(os.path.join(root, name))

    old = out + '.old'
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(staging, out)
    shutil.rmtree(old, ignore_errors=True)
    print(f'web-site: build {build} in {out}')


if __name__ == '__main__':
    main()
