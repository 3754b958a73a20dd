#!/usr/bin/env python3
"""Reads our headers' plain comments as API documentation.

The headers document themselves in ordinary `//` comments: a block after `#pragma once` says what the
header holds, a block right above a declaration describes it, a comment at the end of a member's or
an enumerator's line describes that one. Doxygen reads only its own comment markers, so this filter
(its INPUT_FILTER) hands it each header with those comments marked: the leading block becomes the
file's documentation and that of the class named after the file, blocks above declarations at
namespace and class level become `///`, and end-of-line comments there become `///<`. Comments inside
function bodies, NOLINT markers and the `}  // namespace` closers are left as they are.

With --check FILE... it prints every class, struct or enum at namespace level (outside `detail`)
that nothing describes (no comment above it, nor the header's leading comment for the class named
after the file), and exits 1 when there is one.
"""

import pathlib
import re
import sys

# Deeper than a class member's indentation: inside a function body or a nested type.
MEMBER_INDENT = 4
LINE_COMMENT = re.compile(r"^(\s*)//(?!/)(.*)$")
TRAILING = re.compile(r"^(\s*\S.*?[;,{])(\s+)//(?![/<])(.*)$")
KEEP = re.compile(r"^\s*(NOLINT|namespace|clang-format|IWYU)")
TYPE = re.compile(r"^(class|struct|enum class|enum|union)\s+(?:\[\[[^\]]*\]\]\s+)?(\w+)")


def leading_block(lines):
    """(start, end) of the comment block after `#pragma once`, or None."""
    i = 0
    while i < len(lines) and (not lines[i].strip() or lines[i].startswith("#pragma once")):
        i += 1
    start = i
    while i < len(lines) and LINE_COMMENT.match(lines[i]) and lines[i].startswith("//"):
        i += 1
    return (start, i) if i > start else None


DETAIL_OPEN = re.compile(r"^namespace\s+(\w+::)*detail\s*\{")
DETAIL_CLOSE = re.compile(r"^\}\s*//\s*namespace\s+(\w+::)*detail\b")


def namespace_types(lines):
    """(line index, name) of each class, struct or enum defined at namespace level, outside the
    `detail` namespaces (internals, left out of the reference)."""
    found = []
    internal = False
    for i, line in enumerate(lines):
        if DETAIL_OPEN.match(line) or DETAIL_CLOSE.match(line):
            internal = bool(DETAIL_OPEN.match(line))
            continue
        if internal:
            continue
        m = TYPE.match(line)
        code = line.split("//")[0]
        if m and ("{" in code or not code.rstrip().endswith(";")):  # not a declaration only
            found.append((i, m.group(2)))
    return found


def comment_above(lines, i):
    j = i - 1
    while j >= 0 and lines[j].lstrip().startswith("template"):
        j -= 1
    return j >= 0 and bool(LINE_COMMENT.match(lines[j])) and not KEEP.match(LINE_COMMENT.match(lines[j]).group(2))


def escape(text):
    """Our prose as Doxygen reads it: a backslash or an at sign is never a command, and <name> (a
    placeholder, a standard header) is never an HTML tag. Code in backticks is left alone."""
    parts = text.split("`")
    for i in range(0, len(parts), 2):
        parts[i] = parts[i].replace("\\", "\\\\").replace("@", "\\@").replace("<", "\\<").replace(">", "\\>")
    return "`".join(parts)


def filtered(text, stem):
    """The header `text` (of the file named `stem`.h) as Doxygen is to read it."""
    lines = text.splitlines()
    block = leading_block(lines)
    out = list(lines)
    tail = []
    if block:
        start, end = block
        prose = [escape(LINE_COMMENT.match(lines[k]).group(2)) for k in range(start, end)]
        for k in range(start, end):
            out[k] = "///" + prose[k - start]
        out[end - 1] += " \\file"
        # The class named after the file is described by the same words, in a block after the
        # header's last line, so line numbers in Doxygen's messages stay the header's own.
        if stem in [name for _, name in namespace_types(lines)]:
            tail = ["/** \\class canopy::" + stem] + [" *" + p.replace("*/", "* /") for p in prose] + [" */"]
        covered = range(start, end)
    else:
        covered = range(0)
    for k, line in enumerate(lines):
        if k in covered:
            continue
        m = LINE_COMMENT.match(line)
        if m:
            indent = len(m.group(1))
            if indent <= MEMBER_INDENT and not KEEP.match(m.group(2)):
                out[k] = m.group(1) + "///" + escape(m.group(2))
            continue
        t = TRAILING.match(line)
        if t and len(line) - len(line.lstrip()) <= MEMBER_INDENT and not KEEP.match(t.group(3)):
            out[k] = t.group(1) + t.group(2) + "///<" + escape(t.group(3))
    return "\n".join(out + tail) + "\n"


def undescribed(text, stem):
    """(line number, name) of each namespace-level type of the header that nothing describes."""
    lines = text.splitlines()
    has_lead = leading_block(lines) is not None
    return [(i + 1, name) for i, name in namespace_types(lines)
            if not comment_above(lines, i) and not (has_lead and name == stem)]


def check(paths):
    missing = []
    for path in map(pathlib.Path, paths):
        for number, name in undescribed(path.read_text(), path.stem):
            missing.append(f"{path}:{number}: {name} is not described (a comment above it, or the header's "
                           "leading comment for the class named after the file)")
    for line in missing:
        print(line)
    return 1 if missing else 0


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--check":
        return check(sys.argv[2:])
    if len(sys.argv) != 2:
        print("usage: doc_filter.py HEADER | --check HEADER...", file=sys.stderr)
        return 2
    path = pathlib.Path(sys.argv[1])
    sys.stdout.write(filtered(path.read_text(), path.stem))
    return 0


if __name__ == "__main__":
    sys.exit(main())
