#!/usr/bin/env python3
"""Holds the module graph to its rules: no layer links a higher one, and a module includes only what it links.

Reads the targets every CMakeLists.txt under src/, tests/, bench/ and tools/ declares (canopy_module,
canopy_test, canopy_bench, add_library, add_executable, target_link_libraries) and the quoted includes
of the C++ files beside it. A file belongs to the targets of the nearest folder at or above it that
declares one. An include is covered when the header belongs to the file's own target or to one the
target links, directly or through a dependency's public links. Also: the graph of our targets has no
loop, a target under src/ links no target of a higher layer (LAYERS: platform < framework < game <
content < app; tests and benchmarks stand above them all, as they assemble what they exercise), a
test includes test headers only from beside it or from tests/testing/, and no test outside tests/app
reaches into app/. And every mutable static under src/ is registered with the reset registry or
marked as living for the whole process (statics.py says how and finds them).

--plant FROM:TO adds a link to the graph read from the tree before the checks run, to see the checks
refuse it (`--plant canopy_util:canopy_game_flow`).

Prints every offending line as path:line: text, and exits 1 when there is one.
"""

import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import statics  # noqa: E402

ROOTS = ("src", "tests", "bench", "tools")
INCLUDE_ROOTS = ("src", "tests")  # the include paths our targets export
SOURCE_SUFFIXES = (".cpp", ".h")
KEYWORDS = {"DEPS": "public", "PRIVATE_DEPS": "private", "PUBLIC": "public", "INTERFACE": "public",
            "PRIVATE": "private", "LABELS": None, "ASSETS": None, "DESKTOP_ONLY": None}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# The layers from the bottom up and the folders under src/ each holds; a target under src/ lives in the
# layer of its folder and links only targets of its own layer or below.
LAYERS = [
    ("platform", ("platform",)),
    ("framework", ("config", "util", "scene", "objects", "events", "net", "animation", "audio", "ui", "effects")),
    ("game", ("game",)),
    ("content", ("content",)),
    ("app", ("app",)),
]


class Target:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder
        self.public = []
        self.private = []


def cmake_calls(text):
    """(command, [arguments]) for every call in a CMakeLists.txt, comments stripped."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b([A-Za-z_]\w*)\s*\(([^()]*)\)", text):
        yield match.group(1), match.group(2).split()


def add_links(target, words):
    mode = "private"
    for word in words:
        if word in KEYWORDS:
            mode = KEYWORDS[word]
        elif mode == "public":
            target.public.append(word)
        elif mode == "private":
            target.private.append(word)


def read_targets(root):
    targets = {}
    for lists in sorted(root.glob("*/**/CMakeLists.txt")):
        if lists.parts[len(root.parts)] not in ROOTS:
            continue
        folder = lists.parent.relative_to(root)
        for command, args in cmake_calls(lists.read_text()):
            if not args:
                continue
            name = None
            if command == "canopy_module":
                name = "canopy_" + args[0]
                targets[name] = Target(name, folder)
                add_links(targets[name], args[1:])
            elif command == "canopy_test":
                name = "canopy_tests_" + args[0]
                targets[name] = Target(name, folder)
                add_links(targets[name], args[1:] + ["PRIVATE", "canopy_testing"])
            elif command == "canopy_bench":
                name = "canopy_bench_" + args[0]
                targets[name] = Target(name, folder)
                add_links(targets[name], args[1:])
            elif command in ("add_library", "add_executable") and "IMPORTED" not in args and "ALIAS" not in args:
                targets.setdefault(args[0], Target(args[0], folder))
            elif command == "target_link_libraries" and args[0] in targets:
                add_links(targets[args[0]], args[1:])
    return targets


def public_closure(targets, name, memo):
    if name not in memo:
        memo[name] = {name}
        for dep in targets[name].public if name in targets else []:
            memo[name] |= public_closure(targets, dep, memo)
    return memo[name]


def reachable(targets, name, memo):
    """The targets whose headers `name`'s own files may include."""
    seen = {name}
    target = targets[name]
    for dep in target.public + target.private:
        seen |= public_closure(targets, dep, memo)
    return seen


def find_loop(targets):
    state = {}
    stack = []

    def visit(name):
        state[name] = "open"
        stack.append(name)
        for dep in targets[name].public + targets[name].private:
            if dep not in targets:
                continue
            if state.get(dep) == "open":
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                loop = visit(dep)
                if loop:
                    return loop
        state[name] = "done"
        stack.pop()
        return None

    for name in sorted(targets):
        if name not in state:
            loop = visit(name)
            if loop:
                return loop
    return None


def layer_of(folder):
    """(index, name) of the layer `folder` (relative to the root) stands in, None when it stands in
    none, or "unknown" for a folder under src/ the table does not place."""
    parts = folder.parts
    if len(parts) < 2 or parts[0] != "src":
        return None
    for index, (name, folders) in enumerate(LAYERS):
        if parts[1] in folders:
            return index, name
    return "unknown"


def layer_problems(targets):
    problems = []
    for name in sorted(targets):
        target = targets[name]
        mine = layer_of(target.folder)
        if mine == "unknown":
            problems.append(f"{target.folder}/CMakeLists.txt: {name}: the folder is in no layer of LAYERS")
            continue
        if mine is None:
            continue
        for dep in target.public + target.private:
            theirs = layer_of(targets[dep].folder) if dep in targets else None
            if isinstance(theirs, tuple) and theirs[0] > mine[0]:
                problems.append(f"{target.folder}/CMakeLists.txt: {name} ({mine[1]}) links {dep} ({theirs[1]}), "
                                f"a higher layer")
    return problems


def statics_problems(root):
    problems = []
    for static in statics.scan_tree(root):
        if static.status == "unmarked":
            problems.append(f"{static.path}:{static.line}: {static.text}  (a mutable static neither registered with "
                            f"ResetRegistry::Add nor marked // process-lifetime: <reason>)")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    parser.add_argument("--plant", action="append", default=[], metavar="FROM:TO",
                        help="add a link FROM -> TO before checking")
    args = parser.parse_args()
    root = args.root.resolve()

    targets = read_targets(root)
    for planted in args.plant:
        source, _, dest = planted.partition(":")
        if source not in targets or not dest:
            parser.error(f"--plant {planted}: {source} is not a target of the tree")
        targets[source].public.append(dest)
    by_folder = {}
    for target in targets.values():
        by_folder.setdefault(target.folder, []).append(target.name)

    def owners(path):
        """The targets of the nearest folder at or above `path` that declares one."""
        folder = path.parent
        while folder != pathlib.Path("."):
            if folder in by_folder:
                return by_folder[folder]
            folder = folder.parent
        return []

    problems = []
    loop = find_loop(targets)
    if loop:
        problems.append("CMake: the targets link in a loop: " + " -> ".join(loop))
    problems += layer_problems(targets)

    memo = {}
    unchecked = set()
    files = sorted(p for r in ROOTS for p in (root / r).rglob("*") if p.suffix in SOURCE_SUFFIXES)
    for path in files:
        rel = path.relative_to(root)
        mine = owners(rel)
        if not mine:
            unchecked.add(str(rel.parent))
            continue
        allowed = set()
        for name in mine:
            allowed |= reachable(targets, name, memo)
        is_test = rel.parts[0] == "tests"
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            where = f"{rel}:{number}: {line.strip()}"
            if (path.parent / header).is_file() and (path.parent / header).parent == path.parent:
                continue  # a header beside the file: the same target
            found = [pathlib.Path(r) / header for r in INCLUDE_ROOTS if (root / r / header).is_file()]
            # A linked target may export its own folder (a build tool's library does).
            found += [targets[t].folder / header for t in sorted(allowed)
                      if t in targets and (root / targets[t].folder / header).is_file()]
            if not found:
                problems.append(f"{where}  (no such header under {' or '.join(INCLUDE_ROOTS)}/)")
                continue
            header_owners = owners(found[0])
            if found[0].parts[0] == "tests" and found[0].parts[1] != "testing":
                problems.append(f"{where}  (a test header shared by path belongs in tests/testing/)")
            elif is_test and rel.parts[1] != "app" and found[0].parts[:2] == ("src", "app"):
                problems.append(f"{where}  (a test outside tests/app reaches into app/)")
            elif not set(header_owners) & allowed:
                problems.append(f"{where}  ({' or '.join(header_owners) or 'no target'} is not linked by "
                                f"{' or '.join(mine)})")


    problems += statics_problems(root)

    for problem in problems:
        print(problem)
    if unchecked:
        print("layers: not checked (no target declared in or above the folder): " + ", ".join(sorted(unchecked)))
    if problems:
        print(f"layers: {len(problems)} problem(s) against the module graph")
        return 1
    print(f"layers: {len(files)} files, {len(targets)} targets in their layers, every include covered by the links, "
          f"every mutable static accounted for")
    return 0


if __name__ == "__main__":
    sys.exit(main())
