#!/usr/bin/env python3
"""Draws the game's icon: a piece of track under the sky, a coin on it and a drawn
loop about to tumble down it, in the colours of the game's own materials
(assets/Resources/Materials). Python's standard library only.

  tools/make-icons.py --assets assets --out DIR [--sizes 192,512] [--maskable 512] [--svg]

Writes DIR/icon-<size>.png for each size (a rounded square with clear corners),
DIR/icon-maskable-<size>.png for each maskable size (the square filled to its edges,
the picture inside the middle 80 %, the safe zone of launchers that cut icons to a
circle or a squircle) and, with --svg, DIR/icon.svg (the same picture as vectors, for
desktop icon themes). Any size works: the desktop's 48, 128, 256 and 512 included.
"""
import argparse
import json
import math
import os
import struct
import sys
import zlib


def material_colour(assets, name, key='_Color'):
    path = os.path.join(assets, 'Resources', 'Materials', name + '.json')
    with open(path, encoding='utf-8') as f:
        colours = json.load(f)['colors']
    if key not in colours:
        sys.exit(f'make-icons: {path} has no colour {key}')
    return tuple(colours[key][:3])


def palette(assets):
    return {
        'skyTop': material_colour(assets, 'Sky', '_TopColor'),
        'skyHorizon': material_colour(assets, 'Sky', '_HorizonColor'),
        'track': material_colour(assets, 'Track'),
        'trackDark': material_colour(assets, 'Track', '_OutlineColor'),
        'edge': material_colour(assets, 'TrackEdge'),
        'obstacle': material_colour(assets, 'Obstacle'),
        'line': material_colour(assets, 'Body'),  # the drawn stroke becomes the body
        'coin': material_colour(assets, 'Coin'),
        'coinFace': material_colour(assets, 'CoinFace'),
    }


# The picture in the unit square (x right, y down). The maskable icon draws the same
# shapes scaled by 0.8 about the centre.
TRACK = [(0.40, 0.40), (0.60, 0.40), (0.94, 1.10), (0.06, 1.10)]  # runs off the bottom edge
EDGE_WIDTH = 0.035
STRIPE = (0.58, 0.66)  # the obstacle across the track, top and bottom y
LOOP = {'centre': (0.5, 0.66), 'radius': 0.2, 'width': 0.075, 'gap': (-0.95, -0.45)}  # gap angles, radians
COIN = {'centre': (0.5, 0.30), 'radius': 0.085, 'face': 0.055}
CORNER = 0.2  # the rounded square's corner radius


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def track_edge_x(y, side):
    """The track's left (side 0) or right (side 1) border at height y."""
    (x0, y0), (x1, y1) = (TRACK[0], TRACK[3]) if side == 0 else (TRACK[1], TRACK[2])
    return x0 + (x1 - x0) * (y - y0) / (y1 - y0)


def loop_distance(x, y):
    cx, cy = LOOP['centre']
    dx, dy = x - cx, y - cy
    angle = math.atan2(dy, dx)
    g0, g1 = LOOP['gap']
    half = LOOP['width'] / 2
    if not g0 < angle < g1:
        return abs(math.hypot(dx, dy) - LOOP['radius']) - half
    # In the gap: the distance to the nearer round end of the stroke.
    r = LOOP['radius']
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (g0, g1)]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half


def rounded_square_distance(x, y):
    qx = abs(x - 0.5) - (0.5 - CORNER)
    qy = abs(y - 0.5) - (0.5 - CORNER)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - CORNER


def shade(colours, x, y, pixel):
    """The picture's colour at (x, y) in picture units; `pixel` is one pixel's size."""
    def cover(distance):
        return min(1.0, max(0.0, 0.5 - distance / pixel))

    colour = lerp(colours['skyTop'], colours['skyHorizon'], min(1.0, max(0.0, y / 0.45)))
    if y > TRACK[0][1] - pixel:
        left, right = track_edge_x(y, 0), track_edge_x(y, 1)
        across = min(x - left, right - x)  # > 0 inside the track
        width = EDGE_WIDTH * (y - 0.2)  # the white borders widen towards the viewer
        top = TRACK[0][1] - y
        colour = lerp(colour, colours['edge'], cover(max(-across - width, top)))
        colour = lerp(colour, colours['track'], cover(max(-across, top)))
        stripe = max(STRIPE[0] - y, y - STRIPE[1], -across)
        colour = lerp(colour, colours['obstacle'], cover(stripe))
    cx, cy = COIN['centre']
    to_coin = math.hypot(x - cx, y - cy)
    if to_coin < COIN['radius'] + pixel:
        colour = lerp(colour, colours['coin'], cover(to_coin - COIN['radius']))
        colour = lerp(colour, colours['coinFace'], cover(to_coin - COIN['face']))
    lx, ly = LOOP['centre']
    if abs(math.hypot(x - lx, y - ly) - LOOP['radius']) < LOOP['width'] + pixel:
        colour = lerp(colour, colours['line'], cover(loop_distance(x, y)))
    return colour


def render(colours, size, maskable):
    rows = []
    pixel = 1.0 / size
    scale = 0.8 if maskable else 1.0
    for j in range(size):
        row = bytearray([0])  # PNG filter: none
        for i in range(size):
            u, v = (i + 0.5) * pixel, (j + 0.5) * pixel
            x, y = 0.5 + (u - 0.5) / scale, 0.5 + (v - 0.5) / scale
            r, g, b = shade(colours, x, y, pixel / scale)
            alpha = 1.0 if maskable else min(1.0, max(0.0, 0.5 - rounded_square_distance(u, v) / pixel))
            row += bytes((round(r * 255), round(g * 255), round(b * 255), round(alpha * 255)))
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(b''.join(rows), 9))
                + chunk(b'IEND', b''))


def hex_colour(c):
    return '#' + ''.join(f'{round(v * 255):02x}' for v in c)


def write_svg(path, colours):
    # The same shapes in a 512 unit view box.
    u = 512
    def p(v):
        return f'{v * u:.1f}'
    lx, ly = LOOP['centre']
    r = LOOP['radius']
    g0, g1 = LOOP['gap']
    start = (lx + r * math.cos(g1), ly + r * math.sin(g1))
    end = (lx + r * math.cos(g0), ly + r * math.sin(g0))
    edge_polygon = [(track_edge_x(y, 0) - EDGE_WIDTH * (y - 0.2), y) for y in (TRACK[0][1], 1.0)]
    edge_polygon += [(track_edge_x(y, 1) + EDGE_WIDTH * (y - 0.2), y) for y in (1.0, TRACK[0][1])]
    def polygon(points, colour):
        return f'  <polygon points="{" ".join(p(x) + "," + p(y) for x, y in points)}" fill="{hex_colour(colour)}"/>\n'
    left, right = track_edge_x(STRIPE[0], 0), track_edge_x(STRIPE[0], 1)
    left2, right2 = track_edge_x(STRIPE[1], 0), track_edge_x(STRIPE[1], 1)
    cx, cy = COIN['centre']
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {u} {u}" width="{u}" height="{u}">\n'
        '  <defs>\n'
        '    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">\n'
        f'      <stop offset="0" stop-color="{hex_colour(colours["skyTop"])}"/>\n'
        f'      <stop offset="0.45" stop-color="{hex_colour(colours["skyHorizon"])}"/>\n'
        '    </linearGradient>\n'
        f'    <clipPath id="square"><rect width="{u}" height="{u}" rx="{p(CORNER)}"/></clipPath>\n'
        '  </defs>\n'
        '  <g clip-path="url(#square)">\n'
        f'  <rect width="{u}" height="{u}" fill="url(#sky)"/>\n'
        + polygon(edge_polygon, colours['edge'])
        + polygon([TRACK[0], TRACK[1], (track_edge_x(1.0, 1), 1.0), (track_edge_x(1.0, 0), 1.0)], colours['track'])
        + polygon([(left, STRIPE[0]), (right, STRIPE[0]), (right2, STRIPE[1]), (left2, STRIPE[1])], colours['obstacle'])
        + f'  <circle cx="{p(cx)}" cy="{p(cy)}" r="{p(COIN["radius"])}" fill="{hex_colour(colours["coin"])}"/>\n'
        + f'  <circle cx="{p(cx)}" cy="{p(cy)}" r="{p(COIN["face"])}" fill="{hex_colour(colours["coinFace"])}"/>\n'
        + f'  <path d="M {p(start[0])} {p(start[1])} A {p(r)} {p(r)} 0 1 1 {p(end[0])} {p(end[1])}" fill="none" '
          f'stroke="{hex_colour(colours["line"])}" stroke-width="{p(LOOP["width"])}" stroke-linecap="round"/>\n'
        '  </g>\n'
        '</svg>\n')
    with open(path, 'w', encoding='utf-8') as f:
        f.write(svg)


def sizes(text):
    values = [int(v) for v in text.split(',') if v.strip()]
    if any(v < 16 or v > 2048 for v in values):
        raise argparse.ArgumentTypeError('sizes are 16 to 2048 pixels')
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--assets', required=True, help='the game\'s assets folder (its materials give the colours)')
    parser.add_argument('--out', required=True)
    parser.add_argument('--sizes', type=sizes, default=[192, 512])
    parser.add_argument('--maskable', type=sizes, default=[512])
    parser.add_argument('--svg', action='store_true')
    args = parser.parse_args()
    colours = palette(args.assets)
    os.makedirs(args.out, exist_ok=True)
    for size in args.sizes:
        write_png(os.path.join(args.out, f'icon-{size}.png'), size, render(colours, size, False))
    for size in args.maskable:
        write_png(os.path.join(args.out, f'icon-maskable-{size}.png'), size, render(colours, size, True))
    if args.svg:
        write_svg(os.path.join(args.out, 'icon.svg'), colours)


if __name__ == '__main__':
    main()
