#!/usr/bin/env python3
"""Subsystem dependency graph of the source tree, read from its #include lines.

    tools/include_graph.py            prints one line per subsystem: what it includes
    tools/include_graph.py --dot      the same graph in Graphviz form
    tools/include_graph.py --check    exits 1 on an include the layer matrix forbids
                                      or on a cycle between subsystems

A subsystem is a folder of engine/ (a backend folder below it, such as
engine/render/gl/, belongs to its parent) or one of the layers above the engine.
The matrix below is the architecture's: arrows point down only, and inside the
engine each subsystem names the ones it may use. CTest runs --check, so an
include that goes up a layer, or a new edge between engine subsystems that the
matrix does not list, fails the build's tests.
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Layers above the engine, top first. A layer may include itself and what it lists.
LAYERS = {
    "app": ["scenario", "Scripts", "panels", "core", "services", "engine"],
    "bench": ["scenario", "Scripts", "panels", "core", "services", "engine"],
    "scenario": ["Scripts", "panels", "core", "services", "engine"],
    "Scripts": ["panels", "core", "services", "engine"],
    "panels": ["engine"],
    "services": ["engine"],
    "core": ["engine"],
    # Each layer's tests use that layer and what it may use.
    "tests/engine": ["engine"],
    "tests/core": ["core", "engine"],
    "tests/panels": ["panels", "engine"],
    "tests/services": ["services", "panels", "engine"],
    "tests/game": ["scenario", "Scripts", "panels", "core", "services", "engine"],
    "tests/scenario": ["scenario", "Scripts", "panels", "core", "services", "engine"],
    "tests/support": ["engine"],
    "tests/web": ["engine"],  # the browser build's store contract, a program of its own
    # Fuzz targets feed readers of any layer.
    "tests/fuzz": ["scenario", "Scripts", "panels", "core", "services", "engine"],
}

# Engine subsystems and the engine subsystems each may include, leaves first.
# Every subsystem may also use the leaves in LEAVES.
LEAVES = ["engine/data", "engine/math"]
ENGINE = {
    "engine/data": [],
    "engine/math": [],
    "engine/object": [],
    "engine/resources": ["engine/object"],
    "engine/anim": ["engine/object", "engine/resources"],
    "engine/rx": ["engine/object"],
    "engine/tween": ["engine/object"],
    "engine/input": ["engine/object"],
    "engine/physics": ["engine/object", "engine/resources"],
    "engine/render": ["engine/object", "engine/resources"],
    "engine/audio": ["engine/object", "engine/resources"],
    "engine/spline": ["engine/object", "engine/render", "engine/resources"],
    "engine/ui": ["engine/object", "engine/render", "engine/input", "engine/rx", "engine/resources"],
    # Its share dialog is the platform's (share sheet, clipboard).
    "engine/sdk": ["engine/object", "engine/platform"],
    # The window: it makes the GL renderer and feeds the input queue.
    "engine/platform": ["engine/object", "engine/input", "engine/render"],
    # The registration root names every component type of the engine.
    "engine": ["engine/" + s for s in ("object", "anim", "resources", "rx", "tween", "input", "physics",
                                        "render", "audio", "spline", "ui", "sdk")],
}
# The application assembles the engine: it may use every subsystem.
ENGINE["engine/loop"] = ["engine"] + [s for s in ENGINE if s.startswith("engine/") and s != "engine/loop"]

# Third-party headers: the folders whose files may include them (backends, and the
# tests of those backends), as patterns on the path. GLM and nlohmann/json are
# allowed everywhere.
THIRD_PARTY = {
    "SDL": [r"engine/platform/sdl/", r"engine/render/gl/", r"engine/render/ttf/"],
    "AL": [r"engine/audio/openal/"],
    "bullet": [r"engine/physics/bullet/"],
    "sqlite3": [r"engine/data/sqlite/", r"tests/engine/data/"],
    "epoxy": [r"engine/render/gl/"],
    "stb": [r"engine/render/", r"engine/audio/vorbis/", r"engine/audio/web/"],
    "emscripten": [r"engine/\w+/web/", r"tests/web/"],
}
THIRD_PARTY_PATTERNS = [
    ("SDL", re.compile(r"^SDL2?(/|_|\.h)")),
    ("AL", re.compile(r"^AL/")),
    ("bullet", re.compile(r"^(bullet/|btBullet|BulletCollision/|BulletDynamics/|LinearMath/)")),
    ("sqlite3", re.compile(r"^sqlite3")),
    ("epoxy", re.compile(r"^epoxy/")),
    ("stb", re.compile(r"^stb(/|_)")),
    ("emscripten", re.compile(r"^emscripten(/|\.h)")),
]

SOURCE_FOLDERS = ["engine", "core", "panels", "services", "Scripts", "scenario", "app", "bench", "tests"]


def subsystem_of(path):
    """The subsystem of a repository-relative path, or None for files outside the sources."""
    parts = path.split("/")
    top = parts[0]
    if top == "engine":
        return "engine/" + parts[1] if len(parts) > 2 else "engine"
    if top == "tests":
        # The test main and helpers at the top of tests/ are shared support.
        return "tests/" + parts[1] if len(parts) > 2 else "tests/support"
    if top in LAYERS:
        return top
    return None


def layer_of(subsystem):
    return "engine" if subsystem.startswith("engine") else subsystem


def source_files(root):
    for folder in SOURCE_FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith(SOURCE_EXTENSIONS):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def includes_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def allowed(source, target):
    """Whether subsystem `source` may include a header of subsystem `target`."""
    if source == target:
        return True
    source_layer, target_layer = layer_of(source), layer_of(target)
    if source_layer != "engine":
        return target_layer == source_layer or target_layer in LAYERS.get(source_layer, [])
    if target_layer != "engine":
        return False
    return target in LEAVES or target in ENGINE.get(source, [])


def third_party_family(header):
    for family, pattern in THIRD_PARTY_PATTERNS:
        if pattern.match(header):
            return family
    return None


def scan(root):
    """(edges, violations): edges maps subsystem -> set of subsystems it includes."""
    edges = {}
    violations = []
    for path in source_files(root):
        source = subsystem_of(path)
        edges.setdefault(source, set())
        for number, kind, header in includes_of(root, path):
            where = f"{path}:{number}: #include {'<' if kind == '<' else chr(34)}{header}{'>' if kind == '<' else chr(34)}"
            family = third_party_family(header)
            if family:
                if not any(re.match(folder, path) for folder in THIRD_PARTY[family]):
                    violations.append(f"{where}: only {', '.join(THIRD_PARTY[family])} may use {family}")
                continue
            if kind != '"':
                continue
            target = subsystem_of(header)
            if target is None:
                # A header beside the file, or a test helper: not a subsystem edge.
                continue
            if target != source:
                edges[source].add(target)
            if not allowed(source, target):
                violations.append(f"{where}: {source} may not include {target}")
    return edges, violations


def find_cycle(edges):
    """One cycle as a list of subsystems, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def order(edges):
    """Subsystems with what they include before them (the graph must have no cycle)."""
    done, result = set(), []

    def visit(node):
        if node in done:
            return
        done.add(node)
        for nxt in sorted(edges.get(node, ())):
            visit(nxt)
        result.append(node)

    for node in sorted(edges):
        visit(node)
    return result


# The library target of each layer above the engine (and the engine's own).
LAYER_TARGETS = {"tumble_app": "app", "tumbleline": "app", "tumble_scenario": "scenario", "tumble_game": "Scripts",
                 "tumble_panels": "panels", "tumble_services": "services", "tumble_core": "core",
                 "tumble_engine": "engine", "tumble_math": "engine"}
LINK = re.compile(r"target_link_libraries\(\s*(tumble[\w-]*)([^)]*)\)", re.S)


def build_links(root):
    """Which layer targets each layer target links, read from the CMake files."""
    links = {}
    for folder in ["engine", "core", "panels", "services", "Scripts", "scenario", "app"]:
        path = os.path.join(root, folder, "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for target, rest in LINK.findall(text):
            if target not in LAYER_TARGETS:
                continue
            for word in rest.split():
                if word in LAYER_TARGETS and word != target:
                    links.setdefault(target, set()).add(word)
    return links


def build_violations(root):
    """The layer order as the build links it must be the one written above: a
    layer's targets link only layers LAYERS allows, and reach every layer LAYERS
    lists (directly or through what they link)."""
    links = {}
    for target, linked in build_links(root).items():
        layer = LAYER_TARGETS[target]
        links.setdefault(layer, set()).update(LAYER_TARGETS[t] for t in linked if LAYER_TARGETS[t] != layer)
    problems = []

    def reach(layer, seen):
        for nxt in links.get(layer, ()):
            if nxt not in seen:
                seen.add(nxt)
                reach(nxt, seen)
        return seen

    for layer in sorted(set(LAYER_TARGETS.values()) - {"engine"}):
        allowed = set(LAYERS.get(layer, []))
        for linked in sorted(links.get(layer, ())):
            if linked not in allowed:
                problems.append(f"build: {layer} links {linked}, which the layer order does not allow")
        for missing in sorted(allowed - reach(layer, set())):
            problems.append(f"build: {layer} may use {missing} by the layer order, but does not link it")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail on a forbidden include or a cycle")
    parser.add_argument("--dot", action="store_true", help="print Graphviz")
    parser.add_argument("--root", default=ROOT, help="the repository to read")
    args = parser.parse_args()

    edges, violations = scan(args.root)
    violations += build_violations(args.root)
    cycle = find_cycle(edges)

    if args.check:
        for v in violations:
            print(v)
        if cycle:
            print("cycle between subsystems: " + " -> ".join(cycle))
        if violations or cycle:
            print(f"{len(violations)} forbidden include(s) or link(s)" + (", and a cycle" if cycle else ""))
            return 1
        print(f"includes follow the layer matrix: {sum(len(t) for t in edges.values())} edges "
              f"between {len(edges)} subsystems, no cycle")
        return 0

    if args.dot:
        print("digraph subsystems {\n  rankdir=BT;")
        for source in sorted(edges):
            for target in sorted(edges[source]):
                print(f'  "{source}" -> "{target}";')
        print("}")
    else:
        nodes = order(edges) if not cycle else sorted(edges)
        for source in nodes:
            targets = sorted(edges[source])
            print(f"{source:18} -> {', '.join(targets) if targets else '(nothing)'}")
    if cycle:
        print("cycle: " + " -> ".join(cycle), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
