#!/usr/bin/env python3
"""Lists the public functions declared in the project's headers that no other code uses.

    tools/unused_functions.py BUILD_DIR [--allow FILE] [--without-tests] [-j N]

Reads BUILD_DIR/compile_commands.json and parses every source of the tree with
clang (the Python bindings of libclang), the way the compiler sees it: a function
is named by where its first declaration stands, so overloads are told apart and a
member of a class template or a function template is one function for all its
instantiations.

Declared: the free functions and the public member functions (static or not) of
the headers under the layer folders, app/ and scenario/ (DECLARING below). Not
counted: constructors, destructors, conversions, operators, deleted or defaulted
functions, functions of an anonymous namespace, and the names the language calls
by itself (coroutine awaiters and promises, begin/end, get).

Used: a function is used when code other than its own body names it (calls it,
takes its address, registers it by name with the component registry). A name that
a template body uses before its type is known uses every function so named. A
virtual function is one family with every virtual function of the same name and
parameter types: naming one member uses them all, since a call through the base
reaches the override; an override of a base the tree does not declare (a
library's interface) is used by that library. The browser backends (*/web/),
which the desktop database does not compile, are read as text (browser_names).

Who counts as a user: every folder of the tree. tests/ and bench/ count because a
function a test calls is either behaviour the test requires or a hook that lets it
reach a state, and telling the two apart takes a reader; --without-tests lists the
functions only tests and benchmarks call, for that reading.

With --allow FILE, the functions listed there (one `Qualified::Name(parameter
types)` per line, as this tool prints them; `#` starts a comment) are not
reported, and a listed function that is no longer declared or is now used is
reported as stale. The exit status is 1 when anything is reported.
"""

import argparse
import ctypes
import json
import multiprocessing
import os
import re
import shlex
import sys

try:
    import clang.cindex as ci
except ImportError:
    # Debian installs the bindings for its own Python only.
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        import clang.cindex as ci
    except ImportError:
        print("skipped: the Python bindings of libclang are missing (python3-clang-14)", file=sys.stderr)
        sys.exit(77)

# Folders whose headers declare the functions checked.
DECLARING = ("engine", "core", "panels", "services", "Scripts", "app", "scenario")
# Folders whose code does not count as a user with --without-tests.
TEST_USERS = ("tests", "bench")

K = ci.CursorKind
FUNCTION_KINDS = {K.FUNCTION_DECL, K.CXX_METHOD, K.FUNCTION_TEMPLATE}
SKIPPED_KINDS = {K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION}
REFERENCE_KINDS = {K.DECL_REF_EXPR, K.MEMBER_REF_EXPR, K.MEMBER_REF, K.OVERLOADED_DECL_REF}
CLASS_KINDS = {K.CLASS_DECL, K.STRUCT_DECL, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}

ROOT = ""


def find_libclang():
    for version in range(20, 10, -1):
        for path in (f"/usr/lib/llvm-{version}/lib/libclang.so.1", f"/usr/lib/llvm-{version}/lib/libclang-{version}.so.1"):
            if os.path.exists(path):
                return path
    return None


def relative(path):
    if path and path.startswith(ROOT + os.sep):
        return path[len(ROOT) + 1 :]
    return None


def top_folder(rel):
    return rel.split("/", 1)[0] if rel else None


def key_of(cursor):
    """Where the function is first declared: the same for every instantiation."""
    for _ in range(4):
        pattern = ci.conf.lib.clang_getSpecializedCursorTemplate(cursor)
        if pattern is None or pattern == cursor:
            break
        cursor = pattern
    canonical = cursor.canonical
    location = canonical.location
    if location.file is None:
        return None
    rel = relative(os.path.realpath(location.file.name))
    if rel is None:
        return None
    return f"{rel}:{location.line}:{location.column}"


def qualified_name(cursor):
    parts = []
    parent = cursor.semantic_parent
    while parent is not None and parent.kind != K.TRANSLATION_UNIT:
        parts.append(parent.spelling or "(anonymous)")
        parent = parent.semantic_parent
    return "::".join(list(reversed(parts)) + [cursor.displayname])


def is_public(cursor):
    """Reachable from outside: public at every class level, not in an anonymous namespace or a function."""
    node = cursor
    while node.semantic_parent is not None and node.semantic_parent.kind != K.TRANSLATION_UNIT:
        parent = node.semantic_parent
        if parent.kind == K.NAMESPACE and not parent.spelling:
            return False
        if parent.kind in CLASS_KINDS and node.access_specifier != ci.AccessSpecifier.PUBLIC:
            return False
        if parent.kind in (K.FUNCTION_DECL, K.CXX_METHOD, K.FUNCTION_TEMPLATE):
            return False
        node = parent
    return True


# Called by the language itself: coroutine awaiters and promises, range-for, structured bindings.
LANGUAGE_HOOKS = {
    "await_ready", "await_suspend", "await_resume", "get_return_object", "initial_suspend", "final_suspend",
    "unhandled_exception", "return_void", "return_value", "yield_value", "begin", "end", "get",
}


def is_operator(cursor):
    return cursor.spelling.startswith("operator") and not cursor.spelling[8:9].isalnum() and cursor.spelling[8:9] != "_"


def is_deleted(cursor):
    previous = None
    for token in cursor.get_tokens():
        if token.spelling in ("{", ";"):
            return False
        if previous == "=" and token.spelling == "delete":
            return True
        previous = token.spelling
    return False


def declaration_info(cursor):
    """Facts about a function declaration, or None when it is not one we check."""
    if cursor.kind in SKIPPED_KINDS or is_operator(cursor) or cursor.spelling in LANGUAGE_HOOKS:
        return None
    parent = cursor.semantic_parent
    if cursor.kind == K.FUNCTION_TEMPLATE and parent is not None and parent.kind in CLASS_KINDS:
        if cursor.spelling in (parent.spelling, "~" + parent.spelling):
            return None  # a constructor template (a converting constructor) or a destructor
    if cursor.is_default_method() or is_deleted(cursor):
        return None
    overrides = any(c.kind in (K.CXX_OVERRIDE_ATTR, K.CXX_FINAL_ATTR) for c in cursor.get_children())
    virtual = cursor.kind == K.CXX_METHOD and cursor.is_virtual_method()
    return {
        "name": qualified_name(cursor),
        "spelling": cursor.spelling,
        "public": is_public(cursor),
        "virtual": virtual,
        "override": overrides,
        "family": f"{cursor.spelling}|{cursor.type.spelling}" if virtual else None,
    }


def dependent_name(cursor):
    """The member or qualified name a template body uses before its type is known: the last token."""
    if cursor.spelling:
        return cursor.spelling
    last = None
    for token in cursor.get_tokens():
        if token.kind == ci.TokenKind.IDENTIFIER:
            last = token.spelling
    return last


def overloaded_decls(cursor):
    """The candidates of an unresolved overloaded name (the bindings do not wrap these two calls)."""
    lib = ci.conf.lib
    if not hasattr(overloaded_decls, "ready"):
        lib.clang_getNumOverloadedDecls.argtypes = [ci.Cursor]
        lib.clang_getNumOverloadedDecls.restype = ctypes.c_uint
        lib.clang_getOverloadedDecl.argtypes = [ci.Cursor, ctypes.c_uint]
        lib.clang_getOverloadedDecl.restype = ci.Cursor
        overloaded_decls.ready = True
    for i in range(lib.clang_getNumOverloadedDecls(cursor)):
        target = lib.clang_getOverloadedDecl(cursor, i)
        target._tu = cursor._tu
        yield target


def parse_arguments(entry):
    if "arguments" in entry:
        args = list(entry["arguments"])
    else:
        args = shlex.split(entry["command"])
    args = args[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", entry["file"]) or a.startswith("-fdiagnostics") or a.startswith("-fconcepts"):
            continue
        out.append(a)
    return out + ["-Wno-everything", "-Wno-unknown-warning-option"]


def scan(entry):
    """Declarations and references of one translation unit."""
    index = ci.Index.create()
    os.chdir(entry["directory"])
    try:
        tu = index.parse(entry["file"], args=parse_arguments(entry))
    except ci.TranslationUnitLoadError as e:
        return {"file": entry["file"], "error": str(e)}
    errors = [d.spelling for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    declared = {}
    used = {}  # key -> set of user folders
    families_used = set()
    names_used = set()
    file_cache = {}

    def folder_of(cursor):
        f = cursor.location.file
        if f is None:
            return None
        name = f.name
        if name not in file_cache:
            file_cache[name] = relative(os.path.realpath(name))
        return file_cache[name]

    def note_use(target, rel, owner, spelling=None):
        if target is None:
            # A name in a template that depends on its parameters: every function so named may be meant.
            if spelling:
                names_used.add((spelling, top_folder(rel)))
            return
        if target.kind not in FUNCTION_KINDS | SKIPPED_KINDS:
            return
        key = key_of(target)
        if key is None or key == owner:
            return
        used.setdefault(key, set()).add(top_folder(rel))
        if target.kind == K.CXX_METHOD and target.is_virtual_method():
            families_used.add((f"{target.spelling}|{target.type.spelling}", top_folder(rel)))

    def walk(cursor, rel, owner):
        for child in cursor.get_children():
            child_rel = folder_of(child) or rel
            if child_rel is None:
                continue
            kind = child.kind
            child_owner = owner
            if kind in FUNCTION_KINDS or kind in SKIPPED_KINDS:
                key = key_of(child)
                if child.is_definition():
                    child_owner = key
                if key and top_folder(key) in DECLARING and key not in declared and key.split(":")[0].endswith(".h"):
                    info = declaration_info(child)
                    if info is not None:
                        declared[key] = info
            if kind in REFERENCE_KINDS:
                if kind == K.OVERLOADED_DECL_REF:
                    for target in overloaded_decls(child):
                        note_use(target, child_rel, owner)
                else:
                    target = child.referenced
                    note_use(target, child_rel, owner, dependent_name(child) if target is None else None)
            elif kind == K.CALL_EXPR:
                note_use(child.referenced, child_rel, owner)
            walk(child, child_rel, child_owner)

    for top in tu.cursor.get_children():
        rel = folder_of(top)
        if rel is None or top_folder(rel) == ".cache":
            continue
        # The top-level declaration itself may be a function.
        if top.kind in FUNCTION_KINDS or top.kind in SKIPPED_KINDS:
            key = key_of(top)
            if key and top_folder(key) in DECLARING and key.split(":")[0].endswith(".h"):
                info = declaration_info(top)
                if info is not None:
                    declared.setdefault(key, info)
            walk(top, rel, key if top.is_definition() else None)
        else:
            walk(top, rel, None)
    return {
        "file": entry["file"],
        "errors": errors[:3],
        "declared": declared,
        "used": {k: sorted(v) for k, v in used.items()},
        "families": sorted(families_used),
        "names": sorted(names_used),
    }


def browser_names(compiled):
    """Names called from the browser backends (*/web/ folders), which the desktop database does not compile.

    These sources need the browser toolchain's headers, so they are read as text: a
    name followed by "(" on an indented line counts as a call, except the override
    that line declares (a definition of the backend's own, not a use). Top-level
    lines are definitions in this tree's format. A call written `Class::Name(` uses
    only that class's functions of the name."""
    names = set()
    for folder in DECLARING:
        for directory, _, files in os.walk(os.path.join(ROOT, folder)):
            if "/web" not in directory[len(ROOT) :]:
                continue
            for file in files:
                path = os.path.join(directory, file)
                if path in compiled or not file.endswith((".cpp", ".h", ".js")):
                    continue
                with open(path, errors="replace") as f:
                    for line in f:
                        if not line[:1].isspace():
                            continue
                        if "override" in line:
                            line = line.split("override", 1)[1]  # the body of an override, if on its line
                        for qualifier, name in re.findall(r"(?:([A-Za-z_][A-Za-z_0-9]*)::)?([A-Za-z_][A-Za-z_0-9]*)\s*\(", line):
                            names.add((qualifier, name))
    return names


def main():
    global ROOT
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--allow", help="allow-list file")
    parser.add_argument("--without-tests", action="store_true", help="do not count tests/ and bench/ as users")
    parser.add_argument("-j", type=int, default=max(1, min(6, os.cpu_count() or 1)))
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.realpath(__file__))))
    args = parser.parse_args()
    ROOT = os.path.realpath(args.source)

    library = find_libclang()
    if library:
        ci.Config.set_library_file(library)
    with open(os.path.join(args.build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    entries = [e for e in entries if relative(os.path.realpath(e["file"])) and top_folder(relative(os.path.realpath(e["file"]))) != ".cache"]
    if not entries:
        print("no sources of the tree in the compile database", file=sys.stderr)
        return 2

    with multiprocessing.Pool(args.j, initializer=_init_root, initargs=(ROOT, library)) as pool:
        results = pool.map(scan, entries, chunksize=1)

    web = browser_names({os.path.realpath(e["file"]) for e in entries})
    declared = {}
    used = {}
    families = {}
    names = {}
    failed = []
    for r in results:
        if "error" in r or r["errors"]:
            failed.append((r["file"], r.get("error") or r["errors"]))
            continue
        for k, v in r["declared"].items():
            declared.setdefault(k, v)
        for k, v in r["used"].items():
            used.setdefault(k, set()).update(v)
        for fam, user in r["families"]:
            families.setdefault(fam, set()).add(user)
        for name, user in r["names"]:
            names.setdefault(name, set()).add(user)
    if failed:
        for f, why in failed:
            print(f"cannot parse {relative(f) or f}: {why}", file=sys.stderr)
        return 2

    def counts(users):
        return any(u not in TEST_USERS for u in users) or (not args.without_tests and bool(users))

    # A family of virtual functions whose base the tree does not declare overrides a library's.
    family_has_base = {}
    for info in declared.values():
        if info["family"] and not info["override"]:
            family_has_base[info["family"]] = True

    unused = []
    for key, info in declared.items():
        if not info["public"]:
            continue
        users = set(used.get(key, ())) | names.get(info["spelling"], set())
        owner = info["name"].split("(")[0].split("::")[-2:-1]
        if (None, info["spelling"]) in web or ("", info["spelling"]) in web or (owner and (owner[0], info["spelling"]) in web):
            users.add("web")
        if info["family"]:
            if info["override"] and not family_has_base.get(info["family"]):
                continue
            users |= families.get(info["family"], set())
        if counts(users):
            continue
        note = " (tests only)" if users else ""
        unused.append((key, info["name"], note))

    allowed = {}
    if args.allow:
        with open(args.allow) as f:
            for number, line in enumerate(f, 1):
                entry = line.split("#", 1)[0].strip()
                if entry:
                    allowed[entry] = number

    status = 0
    seen = set()
    def place(item):
        file, line, column = item[0].rsplit(":", 2)
        return file, int(line), int(column)

    for key, name, note in sorted(unused, key=place):
        if name in allowed:
            seen.add(name)
            continue
        print(f"{key}: {name}{note}")
        status = 1
    for name, number in allowed.items():
        if name not in seen:
            print(f"{args.allow}:{number}: {name} is allowed but no longer declared or now used")
            status = 1
    if status == 0:
        print(f"{len(declared)} functions declared, none unused ({len(allowed)} allowed)")
    return status


def _init_root(root, library):
    global ROOT
    ROOT = root
    if library and not ci.Config.loaded:
        ci.Config.set_library_file(library)


if __name__ == "__main__":
    sys.exit(main())
