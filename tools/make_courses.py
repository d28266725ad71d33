#!/usr/bin/env python3
"""Writes the course templates: the eight single pieces that generated stages draw
from, and the thirty hand-made stage layouts, from a small description of blocks
and coins.

Run from the repository root:  tools/make_courses.py
  --root DIR            write under DIR/Resources instead of assets/Resources
  --lab A,B,...         a design lab: stage k is the start piece, piece k of the list
                        and the goal (use with --root and the level checker's --assets);
                        an entry A+B+... puts those pieces in a row, to try combinations

A piece's origin is the middle of its 10-unit length (z) at the height of its track
surface where it starts; `lowerNextCourseY` is the height change to the next piece.
The run loop counts a body as fallen once its centre plus its stroke's height is more
than 1 below the origin of the piece under it, so no surface inside a piece lies more
than 0.9 below where the piece starts: a flat body resting on it stays on the course.

Readability: every hazard can be told from the deck from the game camera: holes have
a dark pit below them and yellow marks on their lips and no deck or curb across them;
walls, bars and bumps use the red obstacle colour. Marks and pits have no collider.

Every hand-made stage has a stroke that wins it in tests/data/reference-strokes, played
by a test: after changing a layout, write new ones with the level checker
(--check-levels 1-30 --difficulty 400 --save-winners tests/data/reference-strokes; it writes a three-star stroke beside each).

Physics content: each box is one static collider, so pieces use as few as they can:
curbs run the whole length of a piece wherever the deck beside them is continuous.
"""
import argparse
import json
import math
import os

COURSES = "Prefabs/Game/Courses"
WIDTH = 7.0      # track width (x)
HALF = WIDTH / 2
DECK = 1.0       # deck thickness: far above the 0.06 a body moves in one step
CURB_H = 0.35    # curb height above the deck
CURB_W = 0.2
MARK = 0.45      # depth of the yellow marks on a hole's lips
PIT_DEPTH = 3.0

MATERIALS = {
    # name: (colour, outline) for the materials the pieces add to the shared ones
    "Pit": ([0.05, 0.06, 0.12, 1], [0.02, 0.02, 0.05, 1]),
    "Hazard": ([1.0, 0.86, 0.05, 1], [0.35, 0.25, 0.0, 1]),
    # The faces of a raised hazard that look back at the camera, a shade darker than its
    # top, and the shadow it throws on the deck beyond it: together they give it height.
    "ObstacleSide": ([0.62, 0.15, 0.1, 1], [0.35, 0.06, 0.04, 1]),
    "RampSide": ([0.78, 0.42, 0.04, 1], [0.45, 0.22, 0.0, 1]),
    "Shadow": ([0.1, 0.3, 0.62, 1], [0.1, 0.3, 0.62, 1]),
}
# Drawn-only parts: materials that have a template without a collider.
VISUAL_MATERIALS = ("Pit", "Hazard", "Obstacle", "ObstacleSide", "RampSide", "Shadow")


def block(name, center, size, material="Track", rotation=None, solid=True):
    """A box; `solid` False: drawn only (marks and pits), no collider."""
    prefab = "%s/Parts/%s%s" % (COURSES, "Block" if solid else "Visual", material)
    node = {"prefab": prefab, "name": name,
            "transform": {"position": [round(v, 4) for v in center], "scale": [round(v, 4) for v in size]}}
    if rotation:
        node["transform"]["rotation"] = list(rotation)
    return node


def slab(name, z0, z1, top=0.0, x0=-HALF, x1=HALF, bottom=None):
    """A deck from z0 to z1 with its top at `top` (solid down to `bottom`, default one deck below)."""
    bottom = top - DECK if bottom is None else bottom
    return block(name, ((x0 + x1) / 2, (top + bottom) / 2, (z0 + z1) / 2), (x1 - x0, top - bottom, z1 - z0))


def curbs(name, z0, z1, top=0.0, bottom=None, sides=(-1, 1)):
    """Curbs along the outer edges from z0 to z1, CURB_H above `top`, down to `bottom`."""
    bottom = top - DECK if bottom is None else bottom
    h = top + CURB_H - bottom
    return [block(name + ("L" if s < 0 else "R"), (s * (HALF + CURB_W / 2), bottom + h / 2, (z0 + z1) / 2),
                  (CURB_W, h, z1 - z0), "TrackEdge") for s in sides]


def hole(name, z0, z1, x0=-HALF, x1=HALF, top=0.0, marks=("near", "far")):
    """What makes a hole read as one: a dark pit filling it below the deck and yellow
    marks on the deck at its near and far lips (drawn only)."""
    nodes = [block(name + "Pit", ((x0 + x1) / 2, top - 0.25 - PIT_DEPTH / 2, (z0 + z1) / 2),
                   (x1 - x0 - 0.02, PIT_DEPTH, z1 - z0 - 0.02), "Pit", solid=False)]
    if "near" in marks:
        nodes.append(block(name + "MarkNear", ((x0 + x1) / 2, top + 0.011, z0 - MARK / 2), (x1 - x0, 0.02, MARK),
                           "Hazard", solid=False))
    if "far" in marks:
        nodes.append(block(name + "MarkFar", ((x0 + x1) / 2, top + 0.011, z1 + MARK / 2), (x1 - x0, 0.02, MARK),
                           "Hazard", solid=False))
        # The far lip's face is what the camera looks at across the hole: dark, it reads as depth, not deck.
        nodes.append(block(name + "FarWall", ((x0 + x1) / 2, top - DECK / 2 - 0.01, z1 - 0.006),
                           (x1 - x0 - 0.02, DECK - 0.02, 0.01), "Pit", solid=False))
    return nodes


def side_marks(name, z0, z1, xs, top=0.0):
    """Yellow marks along the long edges of a hole between z0 and z1, at the lips `xs`."""
    return [block("%sMark%d" % (name, i), (x, top + 0.011, (z0 + z1) / 2), (MARK, 0.02, z1 - z0), "Hazard", solid=False)
            for i, x in enumerate(xs)]


def shadow(name, z0, z1, x0=-HALF, x1=HALF, top=0.0):
    """A darker patch on the deck from z0 to z1 (drawn only): what a raised part throws."""
    return block(name, ((x0 + x1) / 2, top + 0.006, (z0 + z1) / 2), (x1 - x0, 0.01, z1 - z0), "Shadow", solid=False)


def front_face(name, center, size):
    """A darker skin over the camera-facing side of a box with `center` and `size` (drawn only)."""
    x, y, z = center
    w, h, d = size
    return block(name, (x, y, z - d / 2 - 0.006), (w + 0.01, h + 0.01, 0.01), "ObstacleSide", solid=False)


def coin(i, x, y, z):
    return {"prefab": COURSES + "/Parts/Coin", "name": "Coin%d" % i, "transform": {"position": [x, y, z]}}


def coins(points):
    return [coin(i, *p) for i, p in enumerate(points)]


def flat(name="Deck"):
    return [slab(name, -5, 5)] + curbs(name + "Curb", -5, 5)


# ---------------------------------------------------------------------------
# Piece builders: each returns (children, lowerNextCourseY).

def start_piece():
    return flat() + coins([(0, 0.6, 2.5), (0, 0.6, 4.0)]), 0.0


def goal_piece(first_coin_z=-3.0):
    """The last piece of a stage: the attempt is won once the body's middle reaches its
    middle, so its coins lie before that line, where a body can still take them."""
    return flat() + coins([(0, 0.6, first_coin_z), (0, 0.6, -1.0)]), 0.0


def end_piece():
    """Generated stages start and end on this piece (id 0): the goal piece with its first
    coin just ahead of where the body lands at the start (z -2.5), so that the attempt
    can take both on either use."""
    return goal_piece(-2.0)


def gap(width=1.4, coin_y=0.5):
    """A gap across the whole track: a body must be long along the run, or tumble over it."""
    a, b = -width / 2, width / 2
    nodes = [slab("DeckA", -5, a), slab("DeckB", b, 5)]
    nodes += curbs("CurbA", -5, a) + curbs("CurbB", b, 5)
    nodes += hole("Gap", a, b)
    return nodes + coins([(0, coin_y, 0.0), (0, 0.6, 3.0)]), 0.0


def steps(drops=(0.45, 0.45), coin_x=0.0):
    """Steps down (no lower than 0.9 below the start, see the module note)."""
    n = len(drops) + 1
    bounds = [-5 + 10.0 * k / n for k in range(n + 1)]
    tops = [0.0]
    for d in drops:
        tops.append(tops[-1] - d)
    nodes = []
    for k in range(n):
        # Each step is solid down to the lowest deck's bottom, so curbs can run the whole piece.
        nodes.append(slab("Step%d" % (k + 1), bounds[k], bounds[k + 1], tops[k], bottom=tops[-1] - DECK))
    nodes += curbs("Curb", -5, 5, 0.0, bottom=tops[-1] - DECK)
    nodes += coins([(coin_x, tops[1] + 0.6, (bounds[1] + bounds[2]) / 2), (-coin_x, tops[-1] + 0.6, bounds[-2] + 1.5)])
    return nodes, tops[-1]


def kicker(angle=14, length=3.6, height=0.5):
    """A kicker ramp in the middle of a flat deck: bodies hop and land tumbling."""
    center = (0, height / 2, -0.8)
    a = math.radians(angle)
    nodes = flat() + [block("Ramp", center, (WIDTH, height, length), "Ramp", (-angle, 0, 0))]
    # What shows its height from the camera: dark cheeks along the curbs under its top face
    # (the curbs hide what lies below them) and stripes across the slope, drawn only. The
    # deck beyond the lip is out of the camera's sight behind the ramp.
    cheek = 1.4
    down = (cheek - height) / 2
    for s, side in ((-1, "L"), (1, "R")):
        nodes.append(block("Cheek" + side, (s * (HALF + CURB_W / 2), center[1] - down * math.cos(a), center[2] + down * math.sin(a)),
                           (CURB_W - 0.04, cheek, length), "RampSide", (-angle, 0, 0), solid=False))
    for k, t in enumerate((-0.3, 0.05, 0.4)):
        # t: where along the slope, as a share of its length from the middle.
        along = t * length
        nodes.append(block("Stripe%d" % k, (0, center[1] + (height / 2 + 0.006) * math.cos(a) + along * math.sin(a),
                                           center[2] + along * math.cos(a) - (height / 2 + 0.006) * math.sin(a)),
                           (WIDTH, 0.01, 0.3), "RampSide", (-angle, 0, 0), solid=False))
    return nodes + coins([(0, 1.3, 1.8), (0, 0.8, 3.2)]), 0.0


def gate(opening=3.2, height=3.0, offset=0.0):
    """A gate: two tall walls leave an opening `opening` wide, centred at `offset`."""
    left = (-HALF, offset - opening / 2)
    right = (offset + opening / 2, HALF)
    nodes = flat()
    for name, (x0, x1) in (("WallL", left), ("WallR", right)):
        if x1 - x0 > 0.05:
            nodes.append(block(name, ((x0 + x1) / 2, height / 2, 0.5), (x1 - x0, height, 0.4), "Obstacle"))
    # The second coin keeps to the opening's side: what squeezed through can reach it.
    return nodes + coins([(offset, 0.6, 0.5), (offset / 2, 0.6, 2.0)]), 0.0


def rails(hole_width=1.8, length=7.6):
    """Two rails along the run with a hole between them: narrow bodies drop through."""
    z0, z1 = -length / 2, length / 2
    h = hole_width / 2
    nodes = [slab("DeckIn", -5, z0), slab("DeckOut", z1, 5),
             slab("RailL", z0, z1, 0.0, -HALF, -h), slab("RailR", z0, z1, 0.0, h, HALF)]
    nodes += curbs("Curb", -5, 5)
    nodes += hole("Hole", z0, z1, -h, h) + side_marks("Rail", z0, z1, (-h - MARK / 2, h + MARK / 2))
    # One coin on each rail, near the hole: what crosses on both rails takes both.
    return nodes + coins([(-(h + 0.3), 0.5, 0.0), (h + 0.3, 0.5, 0.0)]), 0.0


def bumps(size=0.45, zs=(-3, 0, 3)):
    """Low ridges across the track."""
    nodes = flat() + [block("Bump%d" % i, (0, 0, z), (WIDTH, size, size), "Obstacle", (45, 0, 0))
                      for i, z in enumerate(zs)]
    return nodes + coins([(0, 0.8, -1.5), (0, 0.8, 1.5)]), 0.0


def bar(height=1.6, thickness=0.3, zs=(0,)):
    """Bars across the track (at each z of `zs`) between two posts: bodies that stand tall hit them."""
    nodes = flat()
    for i, z in enumerate(zs):
        suffix = "" if i == 0 else str(i + 1)
        # The posts stand outside the bar's span, where no body reaches past the curbs: drawn only.
        nodes += [block("PostL" + suffix, (-3.3, (height + thickness) / 2, z), (0.4, height + thickness, 0.4), "Obstacle",
                        solid=False),
                  block("PostR" + suffix, (3.3, (height + thickness) / 2, z), (0.4, height + thickness, 0.4), "Obstacle",
                        solid=False),
                  block("Bar" + suffix, (0, height, z), (6.2, thickness, thickness), "Obstacle")]
    return nodes + coins([(0, 0.5, zs[0]), (0, 0.5, 2.5)]), 0.0


def bridge(width=2.4, length=6.0):
    """A narrow bridge over a pit: wide bodies overhang it, wobbly ones fall off its sides."""
    z0, z1 = -length / 2, length / 2
    w = width / 2
    nodes = [slab("DeckIn", -5, z0), slab("DeckOut", z1, 5), slab("Bridge", z0, z1, 0.0, -w, w)]
    nodes += curbs("CurbIn", -5, z0) + curbs("CurbOut", z1, 5)
    for s, name in ((-1, "L"), (1, "R")):
        x0, x1 = sorted((s * w, s * HALF))
        nodes += hole("Side" + name, z0, z1, x0, x1, marks=())
    nodes += side_marks("Edge", z0, z1, (-w - MARK / 2, w + MARK / 2))
    return nodes + coins([(0, 0.6, -1.0), (0, 0.6, 1.5)]), 0.0


def tunnel(clearance=1.3, length=3.0):
    """A low roof over the whole track: only bodies lying down (or that topple) pass under it."""
    roof = ((0, clearance + 0.25, 0.5), (WIDTH + 2 * CURB_W, 0.5, length))
    nodes = flat() + [block("Roof", *roof, "Obstacle")]
    # It reads as a slab on posts with a way under it, not as a wall: posts outside the
    # curbs at its four corners, its edge facing the camera darker than its top, and
    # the deck in its shade beneath it and just before it (all drawn only).
    z0, z1 = 0.5 - length / 2, 0.5 + length / 2
    post_x = HALF + CURB_W + 0.2
    for s, side in ((-1, "L"), (1, "R")):
        for z, end in ((z0 + 0.2, "Near"), (z1 - 0.2, "Far")):
            nodes.append(block("Post%s%s" % (side, end), (s * post_x, (clearance - 1.0) / 2, z), (0.4, clearance + 1.0, 0.4),
                               "Obstacle", solid=False))
    nodes.append(front_face("RoofEdge", *roof))
    nodes.append(shadow("Shade", z0 - 0.4, z1))
    return nodes + coins([(0, 0.5, 0.5), (0, 0.5, 3.5)]), 0.0


def hurdle(height=0.35, depth=0.5):
    """A low wall across the track: a body must ride or tumble over it."""
    wall = ((0, height / 2, 0.5), (WIDTH, height, depth))
    nodes = flat() + [block("Hurdle", *wall, "Obstacle")]
    # Its height from the camera (the deck beyond it is out of sight behind it): the face
    # toward the camera darker than its top, a yellow edge along the top, the shade at its
    # foot and a stand outside each curb (all drawn only).
    nodes.append(front_face("HurdleFace", *wall))
    front = 0.5 - depth / 2
    nodes.append(block("HurdleTop", (0, height + 0.006, 0.5), (WIDTH, 0.01, depth), "Hazard", solid=False))
    nodes.append(shadow("Shadow", front - 0.3 - 1.2 * height, front))
    for s, side in ((-1, "L"), (1, "R")):
        nodes.append(block("Stand" + side, (s * (HALF + CURB_W + 0.15), (height + 0.3 - 1.0) / 2, 0.5),
                           (0.3, height + 0.3 + 1.0, 0.3), "Obstacle", solid=False))
    return nodes + coins([(0, 1.0, 0.5), (0, 0.6, 3.0)]), 0.0


def drop(depth=0.9, at=0.0):
    """A sheer drop at z = `at`: bodies land and tumble on the lower deck."""
    nodes = [slab("Upper", -5, at, 0.0, bottom=-depth - DECK), slab("Lower", at, 5, -depth)]
    nodes += curbs("Curb", -5, 5, 0.0, bottom=-depth - DECK)
    nodes.append(block("Mark", (0, 0.011, at - MARK / 2), (WIDTH, 0.02, MARK), "Hazard", solid=False))
    return nodes + coins([(0, -depth + 0.6, at + 1.5), (0, -depth + 0.6, 3.5)]), -depth


def ramp_up(rise=0.8, length=5.0):
    """A slope up onto a higher deck: bodies must keep their footing while they climb."""
    z0, z1 = -length / 2, length / 2
    angle = math.degrees(math.atan2(rise, length))
    slope = math.hypot(length, rise)
    nodes = [slab("DeckIn", -5, z0), slab("DeckOut", z1, 5, rise, bottom=-DECK),
             # The slope's top face joins the two decks: its centre lies half a deck below that face.
             block("Slope", (0, rise / 2 - DECK / 2 * math.cos(math.radians(angle)), DECK / 2 * math.sin(math.radians(angle))),
                   (WIDTH, DECK, slope), "Ramp", (-angle, 0, 0))]
    nodes += curbs("Curb", -5, 5, rise, bottom=-DECK)
    return nodes + coins([(0, rise / 2 + 0.6, 0.0), (0, rise + 0.6, 3.5)]), rise


# The pieces that generated stages draw from; their identifiers are fixed.
PIECES = {
    0: end_piece,
    # Tuned against the level checker over stages 31-1030 (--difficulty 48, and the
    # box below as a stroke file). Lying flat, a body is tested on two sizes: the gate
    # lets through what is narrower than its opening, the rails hold what is wider than
    # their hole or longer than it. The gate stays narrow enough to stop `square` lying
    # flat (at 2.5 it wins 86 % of the stages). The rails' hole is wider than a small
    # centred box (0.32 x 0.48 of the area: at 2.1 it wins every stage) and short, so
    # that a narrow but long body bridges it and passes the gate as well: rails and
    # gates in one stage no longer leave almost no stroke a way through. The gap is
    # narrower than the hand-made ones: stages with two gaps besides rails and gates
    # were won by under a stroke in fifty. The bar is low enough to catch a body still
    # upright after the start.
    103: lambda: gap(0.7),
    201: steps,
    202: kicker,
    301: lambda: gate(2.45),
    302: lambda: rails(2.25, 2.8),
    303: bumps,
    304: lambda: bar(1.35),
}

# Pieces of the hand-made stages: a generated kind or a variant with its own settings.
VARIANTS = {
    "start": start_piece,
    "goal": goal_piece,
    "gap": gap, "steps": steps, "kicker": kicker, "gate": gate, "rails": rails, "bumps": bumps, "bar": bar,
    "gap_narrow": lambda: gap(1.0),
    "gap_wide": lambda: gap(1.9),
    "steps_three": lambda: steps((0.3, 0.3, 0.3)),
    "kicker_steep": lambda: kicker(22, 3.0, 0.8),
    "gate_wide": lambda: gate(4.2),
    "gate_narrow": lambda: gate(2.6),
    "gate_left": lambda: gate(3.0, 3.0, -1.2),
    "rails_wide": lambda: rails(2.6),
    "rails_narrow": lambda: rails(1.2),
    "bumps_big": lambda: bumps(0.65),
    "bumps_many": lambda: bumps(0.45, (-4, -2, 0, 2, 4)),
    "bar_low": lambda: bar(1.1),
    "bar_high": lambda: bar(2.2),
    "bridge": bridge,
    "bridge_narrow": lambda: bridge(1.6),
    "tunnel": tunnel,
    "tunnel_low": lambda: tunnel(0.9),
    "hurdle": hurdle,
    "hurdle_high": lambda: hurdle(0.6),
    "drop": drop,
    "ramp_up": ramp_up,
}

# The generated kinds by their identifier, for the design lab and the piece screenshots.
VARIANTS.update({"piece%d" % pid: build for pid, build in PIECES.items() if pid})

# Hand-made stages: the pieces in order (the first is the start, the last the goal).
# Stages 1-5 teach (half the random strokes or more win), each later one adds or
# combines one idea, 21-30 are hard (5-20 % win); the level checker's --difficulty
# measures it. The comment says what the stage brings in.
STAGES = {
    1: ["start", "bumps", "start"],                                 # ridges to ride over
    2: ["start", "steps", "kicker", "gate", "start"],               # steps, a kicker, a gate
    3: ["start", "bar", "gate_wide", "bumps", "start"],             # a bar: tall bodies must topple
    4: ["start", "bar", "tunnel", "gate", "start"],                 # a roof after the bar
    5: ["start", "bar", "rails_narrow", "ramp_up", "start"],        # a hole between rails, a climb
    6: ["start", "gate", "bumps", "start"],                         # a gate first: wide bodies stop
    7: ["start", "tunnel_low", "steps", "start"],                   # a low roof: lie down or stop
    8: ["start", "kicker_steep", "bumps_big", "start"],             # a steep kicker, then high ridges
    9: ["start", "gate_narrow", "tunnel", "start"],                 # a narrow gate
    10: ["start", "gate_narrow", "bar", "bumps", "start"],          # narrow gate, then a bar
    11: ["start", "gate", "bridge_narrow", "start"],                # a narrow bridge over a pit
    12: ["start", "bar_low", "rails", "start"],                     # a lower bar
    13: ["start", "gap_narrow", "start"],                           # a gap on its own
    14: ["start", "gate_narrow", "gap_narrow", "start"],            # a gap after a narrow gate
    15: ["start", "gate_narrow", "rails", "drop", "start"],         # squeeze, then a wider hole, a drop
    16: ["start", "tunnel_low", "gate_left", "gap_narrow", "start"],  # lie down, squeeze past the side, cross a gap
    17: ["start", "gap_narrow", "bridge", "start"],                 # gap, then a bridge
    18: ["start", "bar_low", "rails_wide", "start"],                # a hole only wide bodies span
    19: ["start", "hurdle", "gate", "start"],                       # a hurdle to climb
    20: ["start", "bar_low", "gap", "start"],                       # duck, then a wider gap
    21: ["start", "tunnel_low", "gap", "bumps", "kicker", "gate", "start"],  # lie down, a gap, tumbling pieces, a gate
    22: ["start", "hurdle", "gap_narrow", "gate_narrow", "start"],  # climb, cross, then squeeze
    23: ["start", "rails_wide", "bridge_narrow", "gate_left", "start"],  # wide for the hole, narrow for the bridge and the side gate
    24: ["start", "gap_narrow", "gate_narrow", "bar", "start"],     # gap, squeeze, duck
    25: ["start", "hurdle_high", "steps", "gate_wide", "start"],    # a high hurdle, then steps down to a gate
    26: ["start", "gap_narrow", "rails_wide", "bar", "start"],      # gap, the wide hole, bar
    27: ["start", "bridge_narrow", "tunnel_low", "rails_wide", "gate_wide", "start"],  # four in a row
    28: ["start", "gate_wide", "gap", "rails_wide", "start"],       # the wide gap, then the wide hole
    29: ["start", "bar_low", "rails_wide", "gap_narrow", "start"],  # duck, span the hole, cross the gap
    30: ["start", "hurdle", "rails_wide", "bar_low", "start"],      # climb, span, duck
}


def piece_node(name, children, next_y):
    return {"name": name, "components": [{"type": "CourseView", "lowerNextCourseY": round(next_y, 4)}],
            "children": children}


def write(path, node):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def layout(stage, names):
    """A hand-made stage: its pieces in place, each a CourseView one course length long."""
    children, y = [], 0.0
    for k, name in enumerate(names):
        if k == len(names) - 1 and name == "start":
            name = "goal"  # the same flat piece, its coins before the goal line
        nodes, next_y = VARIANTS[name]()
        node = piece_node("Piece%d_%s" % (k, name), nodes, next_y)
        node["transform"] = {"position": [0, round(y, 4), 10.0 * k]}
        children.append(node)
        y += next_y
    return {"name": "Stage%d" % stage, "children": children}


def write_parts(resources):
    parts = os.path.join(resources, COURSES, "Parts")
    for material in ("Track", "TrackEdge", "Obstacle", "Ramp") + tuple(MATERIALS):
        mesh = [{"type": "MeshFilter", "primitive": "Box", "primitiveSize": [1, 1, 1]},
                {"type": "MeshRenderer", "material": {"asset": "Materials/" + material}}]
        if material not in MATERIALS:
            write(os.path.join(parts, "Block%s.json" % material),
                  {"name": "Block", "components": mesh + [{"type": "BoxCollider", "size": [1, 1, 1]}]})
        if material in VISUAL_MATERIALS:
            write(os.path.join(parts, "Visual%s.json" % material), {"name": "Mark", "components": mesh})
    for material, (colour, outline) in MATERIALS.items():
        path = os.path.join(resources, "Materials", material + ".json")
        with open(path, "w") as f:
            json.dump({"shader": "Lit/Color", "colors": {"_Color": colour, "_OutlineColor": outline},
                       "floats": {"_Glossiness": 0.1, "_Outline": 1.2}}, f)
            f.write("\n")
    write(os.path.join(parts, "Coin.json"), {
        "name": "Coin", "tag": "Coin",
        "components": [{"type": "SphereCollider", "radius": 0.45, "isTrigger": True}],
        "children": [{"name": "Disc", "transform": {"rotation": [90, 0, 0], "scale": [0.6, 0.12, 0.6]},
                      "components": [{"type": "MeshFilter", "primitive": "Cylinder", "primitiveSize": [1, 1, 1]},
                                     {"type": "MeshRenderer", "material": {"asset": "Materials/Coin"}}]},
                     # A raised, lighter face inside the rim: reads as a coin from afar.
                     {"name": "Face", "transform": {"rotation": [90, 0, 0], "scale": [0.44, 0.14, 0.44]},
                      "components": [{"type": "MeshFilter", "primitive": "Cylinder", "primitiveSize": [1, 1, 1]},
                                     {"type": "MeshRenderer", "material": {"asset": "Materials/CoinFace"}}]}]})


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default="assets", help="the asset folder (holds Resources/)")
    parser.add_argument("--lab", help="comma-separated variants (or A+B rows of them): stage k plays entry k")
    args = parser.parse_args()
    resources = os.path.join(args.root, "Resources")
    write_parts(resources)
    for pid, build in PIECES.items():
        nodes, next_y = build()
        write(os.path.join(resources, COURSES, "Dynamic", "CourseView_%d.json" % pid),
              piece_node("CourseView_%d" % pid, nodes, next_y))
    stages = STAGES
    if args.lab:
        stages = {k + 1: ["start"] + entry.split("+") + ["start"] for k, entry in enumerate(args.lab.split(","))}
    for stage, names in stages.items():
        write(os.path.join(resources, COURSES, "Manual", "Stage%d.json" % stage), layout(stage, names))


if __name__ == "__main__":
    main()
