#!/usr/bin/env python3
"""Prints figures of the code's structure: the largest source files, the friend declarations, the
mutable statics (registered with the reset registry, marked as living for the whole process, or
neither) and the singleton idioms in use with their users.

    structure.py [ROOT] [--list] [--ast BUILD_DIR]

--list prints every mutable static and singleton user; --ast BUILD_DIR also asks clang-query (over
the compile commands of BUILD_DIR) for every non-const variable of static storage duration under src/
and prints where the text scanner and the compiler disagree.
"""

import argparse
import collections
import json
import pathlib
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import statics  # noqa: E402

ROOTS = ("src", "tests", "bench", "tools")
SUFFIXES = (".cpp", ".h")

# How a process-wide instance of a class is reached: an accessor of the class that keeps the
# instance in a function-local static, or a static `Ref` of the class in its own files, or one of the
# templates. Each pattern runs over comment-free text and names the class in its first group.
OWN_ACCESSOR = r"(?:(\w+)\s*[&*]\s*\1::|static\s+(\w+)\s*[&*]\s*)\w+\s*\(\s*\)\s*\{\s*static\s+(?:\1|\2)"
IDIOMS = [
    ("leaked new", re.compile(OWN_ACCESSOR + r"\s*\*\s*\w+\s*=\s*new\b")),
    ("static object", re.compile(OWN_ACCESSOR + r"\s+\w+\s*;")),
    ("static unique_ptr", re.compile(r"(\w+)\s*[&*]\s*\1::\w+\s*\(\s*\)\s*\{\s*static\s+std::unique_ptr<\s*\1\s*>()")),
    ("Ref static", re.compile(r"static\s+(?:inline\s+)?Ref<\s*(\w+)\s*>\s*\w+\s*(?:;|=|\{)()")),
    ("live instance", re.compile(r"\bLiveInstance<\s*(\w+)\s*>::Shared\(\)()")),
    ("process singleton", re.compile(r"\bProcessSingleton<\s*(\w+)\s*[,>]()")),
    ("Singleton<T>", re.compile(r"\bSingleton<\s*(\w+)\s*>::Instance\(\)()")),
]
TEMPLATES = {"T", "LiveInstance", "ProcessSingleton", "Singleton"}


def sources(root, folders=ROOTS):
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def ast_statics(root, build):
    """path:line of every non-const variable of static storage duration under src/, by clang-query."""
    query = ("set output diag\n"
             "match varDecl(hasGlobalStorage(), unless(hasType(isConstQualified())), unless(isConstexpr()), "
             f"unless(hasType(referenceType())), isExpansionInFileMatching(\"{re.escape(str(root / 'src'))}/\"))\n")
    with tempfile.NamedTemporaryFile("w", suffix=".query", delete=False) as out:
        out.write(query)
    query_file = pathlib.Path(out.name)
    commands = json.loads((build / "compile_commands.json").read_text())
    files = sorted({c["file"] for c in commands if c["file"].startswith(str(root / "src") + "/")})

    def run(path):
        done = subprocess.run(["clang-query-14", "-p", str(build), "-f", str(query_file), path],
                              capture_output=True, text=True)
        return re.findall(r'^(\S+?):(\d+):\d+: note: "root" binds here', done.stdout, re.M)

    found = set()
    try:
        with ThreadPoolExecutor(6) as pool:
            for hits in pool.map(run, files):
                for path, line in hits:
                    found.add(f"{pathlib.Path(path).resolve().relative_to(root)}:{line}")
    finally:
        query_file.unlink()
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    parser.add_argument("--list", action="store_true", help="print every static and singleton user")
    parser.add_argument("--ast", type=pathlib.Path, metavar="BUILD_DIR", help="cross-check with clang-query")
    args = parser.parse_args()
    root = args.root.resolve()

    sizes = sorted(((len(p.read_text(errors="replace").splitlines()), p.relative_to(root)) for p in sources(root)),
                   reverse=True)
    print("largest source files (lines):")
    for lines, path in sizes[:5]:
        print(f"  {lines:6d}  {path}")

    friends = collections.Counter()
    idioms = collections.defaultdict(set)
    for path in sources(root, ("src",)):
        text = statics.blank(path.read_text(errors="replace"))
        rel = path.relative_to(root)
        count = len(re.findall(r"\bfriend\b", text))
        if count:
            friends[str(rel)] = count
        for idiom, pattern in IDIOMS:
            for match in pattern.finditer(text):
                name = match.group(1) or match.group(2)
                if name in TEMPLATES or (idiom == "Ref static" and name != path.stem):
                    continue  # the templates themselves; a static reference to some other object
                idioms[idiom].add(name)
    print(f"friend declarations in src/: {sum(friends.values())} in {len(friends)} files")
    if args.list:
        for path, count in sorted(friends.items()):
            print(f"  {count:3d}  {path}")

    found = statics.scan_tree(root)
    by_status = collections.Counter(s.status for s in found)
    print(f"mutable statics in src/: {len(found)} ({by_status['registered']} registered with the reset registry, "
          f"{by_status['process-lifetime']} marked process-lifetime, {by_status['unmarked']} neither)")
    if args.list:
        for s in found:
            print(f"  {s.status:16s} {s.path}:{s.line}  {s.name}")

    in_use = [idiom for idiom, _ in IDIOMS if idioms[idiom]]
    print(f"singleton idioms in use in src/: {len(in_use)}")
    for idiom in in_use:
        print(f"  {idiom}: {', '.join(sorted(idioms[idiom]))}")
    template = root / "src/objects/Singleton.h"
    if template.is_file() and not idioms["Singleton<T>"]:
        over = " (it is made through the process singleton)" if "ProcessSingleton" in template.read_text() else ""
        print(f"  (Singleton<T> is defined in src/objects/Singleton.h and used by nothing in src/{over})")

    if args.ast:
        compiler = ast_statics(root, args.ast.resolve())
        scanner = {f"{s.path}:{s.line}" for s in found}
        print(f"clang-query: {len(compiler)} in the compiled sources; the scanner finds {len(scanner)}")
        for where in sorted(compiler - scanner):
            print(f"  missed by the scanner: {where}")
        for where in sorted(scanner - compiler):
            print(f"  found only by the scanner (not compiled in this build, or a false find): {where}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
