#!/usr/bin/env python3
"""Writes the course templates: the eight single pieces and the thirty hand-made
stage layouts, from a small description of blocks and coins.

Run from the repository root: tools/make_courses.py
A piece's origin is the middle of its 10-unit length (z) at the height of its
track surface where it starts; `lowerNextCourseY` is the height change to the next.
"""
import json
import os

ROOT = "assets/Resources/Prefabs/Game/Courses"
WIDTH = 7.0      # track width (x)
DECK = 1.0       # deck thickness: far above the 0.06 a body moves in one step
CURB_H = 0.35    # curb height above the deck


def block(name, center, size, material="Track", rotation=None):
    node = {"prefab": "Prefabs/Game/Courses/Parts/Block", "name": name,
            "transform": {"position": list(center), "scale": list(size)}}
    if rotation:
        node["transform"]["rotation"] = list(rotation)
    node["prefab"] = "Prefabs/Game/Courses/Parts/Block" + material
    return node


def deck(name, z0, z1, top=0.0, x0=-WIDTH / 2, x1=WIDTH / 2, curbs=True):
    """A deck from z0 to z1 with its top at `top`, and curbs on its open sides."""
    length = z1 - z0
    nodes = [block(name, ((x0 + x1) / 2, top - DECK / 2, (z0 + z1) / 2), (x1 - x0, DECK, length))]
    if curbs:
        h = DECK + CURB_H
        if x0 <= -WIDTH / 2 + 1e-6:
            nodes.append(block(name + "CurbL", (x0 - 0.1, top + CURB_H - h / 2, (z0 + z1) / 2), (0.2, h, length), "TrackEdge"))
        if x1 >= WIDTH / 2 - 1e-6:
            nodes.append(block(name + "CurbR", (x1 + 0.1, top + CURB_H - h / 2, (z0 + z1) / 2), (0.2, h, length), "TrackEdge"))
    return nodes


def coin(i, x, y, z):
    return {"prefab": "Prefabs/Game/Courses/Parts/Coin", "name": "Coin%d" % i, "transform": {"position": [x, y, z]}}


def coins_line(xyzs):
    return [coin(i, *p) for i, p in enumerate(xyzs)]


def piece(name, children, next_y=0.0):
    return {"name": name, "components": [{"type": "CourseView", "lowerNextCourseY": next_y}], "children": children}


PIECES = {
    # Flat start and goal piece.
    0: piece("CourseView_0", deck("Deck", -5, 5) + coins_line([(0, 0.6, 2.5), (0, 0.6, 4.0)])),
    # A gap across the whole track: only a body long along the run bridges it.
    103: piece("CourseView_103", deck("DeckA", -5, -0.7) + deck("DeckB", 0.7, 5)
               + coins_line([(0, 0.7, -0.6), (0, 0.7, 0.6)])),
    # Three steps down.
    201: piece("CourseView_201", deck("Step1", -5, -1.6, 0.0) + deck("Step2", -1.6, 1.7, -0.8) + deck("Step3", 1.7, 5, -1.6)
               + coins_line([(0, 0.2, -0.2), (0, -0.6, 3.2)]), -1.6),
    # A kicker ramp in the middle of a flat deck.
    202: piece("CourseView_202", deck("Deck", -5, 5)
               + [block("Ramp", (0, 0.25, -0.8), (WIDTH, 0.5, 3.6), "Ramp", (-14, 0, 0))]
               + coins_line([(0, 1.6, 1.6), (0, 1.3, 3.0)])),
    # A narrow gate: two tall walls leave a 3.2-wide opening.
    301: piece("CourseView_301", deck("Deck", -5, 5)
               + [block("WallL", (-2.55, 1.5, 0.5), (1.9, 3.0, 0.4), "Obstacle"),
                  block("WallR", (2.55, 1.5, 0.5), (1.9, 3.0, 0.4), "Obstacle")]
               + coins_line([(0, 0.6, 0.5), (0, 0.6, 2.0)])),
    # Two rails with a 1.8-wide hole between them.
    302: piece("CourseView_302", deck("DeckIn", -5, -3.8) + deck("DeckOut", 3.8, 5)
               + deck("RailL", -3.8, 3.8, 0.0, -WIDTH / 2, -0.9) + deck("RailR", -3.8, 3.8, 0.0, 0.9, WIDTH / 2)
               + coins_line([(-2.2, 0.6, 0.0), (2.2, 0.6, 0.0)])),
    # Bumps: three low ridges across the track.
    303: piece("CourseView_303", deck("Deck", -5, 5)
               + [block("Bump%d" % i, (0, 0, z), (WIDTH, 0.45, 0.45), "Obstacle", (45, 0, 0)) for i, z in enumerate((-3, 0, 3))]
               + coins_line([(0, 0.8, -1.5), (0, 0.8, 1.5)])),
    # A low bar between two posts: bodies that stand up hit it.
    304: piece("CourseView_304", deck("Deck", -5, 5)
               + [block("PostL", (-3.3, 0.9, 0), (0.4, 1.8, 0.4), "Obstacle"),
                  block("PostR", (3.3, 0.9, 0), (0.4, 1.8, 0.4), "Obstacle"),
                  block("Bar", (0, 1.6, 0), (6.2, 0.3, 0.3), "Obstacle")]
               + coins_line([(0, 0.5, 0.0), (0, 0.5, 2.5)])),
}

# Hand-made stages: the piece kinds in order (first and last are the start and goal).
STAGES = {
    1: [0, 303, 0],
    2: [0, 201, 0],
    3: [0, 202, 0],
    4: [0, 303, 201, 0],
    5: [0, 202, 303, 0],
    6: [0, 304, 0],
    7: [0, 201, 304, 0],
    8: [0, 103, 0],
    9: [0, 303, 103, 0],
    10: [0, 301, 0],
    11: [0, 201, 301, 0],
    12: [0, 302, 0],
    13: [0, 303, 302, 0],
    14: [0, 202, 201, 303, 0],
    15: [0, 103, 201, 0],
    16: [0, 301, 303, 201, 0],
    17: [0, 302, 201, 303, 0],
    18: [0, 304, 202, 0],
    19: [0, 103, 303, 201, 0],
    20: [0, 301, 304, 201, 0],
    21: [0, 202, 302, 303, 0],
    22: [0, 103, 201, 303, 202, 0],
    23: [0, 301, 201, 304, 303, 0],
    24: [0, 302, 303, 201, 202, 0],
    25: [0, 103, 304, 201, 303, 0],
    26: [0, 301, 303, 304, 201, 202, 0],
    27: [0, 302, 201, 303, 202, 201, 0],
    28: [0, 103, 201, 103, 303, 0],
    29: [0, 301, 201, 301, 304, 303, 0],
    30: [0, 302, 201, 303, 302, 202, 201, 0],
}


def write(path, node):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def main():
    for material in ("Track", "TrackEdge", "Obstacle", "Ramp"):
        write(os.path.join(ROOT, "Parts", "Block%s.json" % material), {
            "name": "Block",
            "components": [
                {"type": "MeshFilter", "primitive": "Box", "primitiveSize": [1, 1, 1]},
                {"type": "MeshRenderer", "material": {"asset": "Materials/" + material}},
                {"type": "BoxCollider", "size": [1, 1, 1]},
            ]})
    write(os.path.join(ROOT, "Parts", "Coin.json"), {
        "name": "Coin", "tag": "Coin",
        "components": [{"type": "SphereCollider", "radius": 0.45, "isTrigger": True}],
        "children": [{"name": "Disc", "transform": {"rotation": [90, 0, 0], "scale": [0.6, 0.12, 0.6]},
                      "components": [{"type": "MeshFilter", "primitive": "Cylinder", "primitiveSize": [1, 1, 1]},
                                     {"type": "MeshRenderer", "material": {"asset": "Materials/Coin"}}]},
                     # A raised, lighter face inside the rim: reads as a coin from afar.
                     {"name": "Face", "transform": {"rotation": [90, 0, 0], "scale": [0.44, 0.14, 0.44]},
                      "components": [{"type": "MeshFilter", "primitive": "Cylinder", "primitiveSize": [1, 1, 1]},
                                     {"type": "MeshRenderer", "material": {"asset": "Materials/CoinFace"}}]}]})
    for pid, node in PIECES.items():
        write(os.path.join(ROOT, "Dynamic", "CourseView_%d.json" % pid), node)
    for stage, kinds in STAGES.items():
        children, y = [], 0.0
        for k, kind in enumerate(kinds):
            children.append({"prefab": "Prefabs/Game/Courses/Dynamic/CourseView_%d" % kind,
                             "name": "Piece%d_%d" % (k, kind), "transform": {"position": [0, y, 10.0 * k]}})
            y += PIECES[kind]["components"][0]["lowerNextCourseY"]
        write(os.path.join(ROOT, "Manual", "Stage%d.json" % stage), {"name": "Stage%d" % stage, "children": children})


if __name__ == "__main__":
    main()
