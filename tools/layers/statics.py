#!/usr/bin/env python3
"""Finds the mutable statics of C++ sources: variables of static storage duration that are not const.

That is a variable at namespace scope (named or anonymous namespace, `extern "C"` blocks), a static
data member defined in its class (`static inline`) or outside it (`int Foo::bar = 0;`), and a `static`
or `thread_local` variable inside a function, none of them `const` (a pointer to const is still
mutable; a const pointer is not) or `constexpr`. References are skipped: they own no state.

Each one is either registered with the reset registry or marked as living for the whole process:
- registered: a `ResetRegistry::Add(` call in the same file whose arguments name the variable;
- process-lifetime: the comment `// process-lifetime: <reason>` on the declaration's line or the
  line above it, with a reason.

A text scanner, not a compiler: comments and literals are blanked, braces tracked to know the scope,
declarations recognised by their shape. It is checked against the real sources by clang-query in
`structure.py --ast`.
"""

import dataclasses
import pathlib
import re

KEYWORD_HEADS = {
    "using", "typedef", "template", "class", "struct", "union", "enum", "namespace", "friend",
    "static_assert", "return", "public", "private", "protected", "case", "default", "goto", "break",
    "continue", "throw", "delete", "co_return", "co_yield", "co_await", "if", "else", "for", "while",
    "do", "switch", "try", "catch", "operator", "explicit", "virtual", "concept", "requires",
}
SPECIFIERS = {"static", "inline", "thread_local", "volatile", "mutable", "extern", "constinit", "[[maybe_unused]]"}
IDENT = re.compile(r"[A-Za-z_]\w*")
PROCESS_LIFETIME = re.compile(r"//\s*process-lifetime:\s*\S")


@dataclasses.dataclass
class Static:
    path: pathlib.Path
    line: int
    name: str
    text: str
    status: str = "unmarked"  # "registered", "process-lifetime" or "unmarked"


def blank(source):
    """The source with comments, string and character literals replaced by spaces (newlines kept)."""
    out = []
    i = 0
    n = len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            j = source.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", source[i:j]))
            i = j
        elif c == "R" and source.startswith('R"', i) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            open_paren = source.find("(", i)
            delim = source[i + 2:open_paren]
            j = source.find(")" + delim + '"', open_paren)
            j = n if j < 0 else j + len(delim) + 2
            out.append('"' + re.sub(r"[^\n]", " ", source[i + 1:j - 1]) + '"')
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and source[i - 1].isalnum():  # a digit separator: 1'000
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and source[j] != c and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def strip_preprocessor(text):
    """Directive lines (with their continuations) blanked."""
    lines = text.split("\n")
    keep = []
    continued = False
    for line in lines:
        if continued or line.lstrip().startswith("#"):
            continued = line.rstrip().endswith("\\")
            keep.append("")
        else:
            keep.append(line)
    return "\n".join(keep)


def top_level(text):
    """`text` with everything inside (), [], {} and <> dropped, for reading a declaration's shape."""
    depth = 0
    out = []
    for c in text:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def drop_angles(text):
    depth = 0
    out = []
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def declared_name(head, scope):
    """The variable `head` (a statement up to its end or its first brace) declares, or None.

    `scope` is "namespace", "class" or "block"."""
    head = " ".join(head.split())
    if not head:
        return None
    head = re.sub(r"^\[\[[^\]]*\]\]\s*", "", head)
    first = IDENT.match(head)
    if not first or first.group(0) in KEYWORD_HEADS:
        return None
    words = set(IDENT.findall(drop_angles(top_level(head.split("=")[0]))))
    if scope in ("class", "block") and "static" not in words and "thread_local" not in words:
        return None  # a member of each object, or a local of each call
    if scope == "class" and "inline" not in words:
        return None  # declared here, defined (and found) at namespace scope
    if "extern" in words and "=" not in head:
        return None  # a declaration of a variable defined elsewhere
    if "constexpr" in words or "consteval" in words:
        return None
    # The declarator: what comes before `=`, a brace initialiser or the end.
    before_init = re.split(r"=|\{", head, maxsplit=1)[0]
    shape = drop_angles(before_init).strip()
    # A function: a parenthesised list after the name that holds parameters, not initialisers.
    call = re.search(r"([A-Za-z_][\w:]*)\s*\(", shape)
    if call and "=" not in head.split("(")[0]:
        name_part = shape[:call.start(1)].strip()
        if not name_part or name_part.endswith(("(", ",")):
            return None
        inner = shape[call.end():]
        inner = inner[:inner.rfind(")")] if ")" in inner else inner
        inner = re.sub(r"\[[^\]]*\]", "", inner)
        inner = re.sub(r"\(\s*[&*]", "", inner)  # a parameter of array or function-pointer type
        looks_like_arguments = re.search(r'(?<![\w.])\d|"|\'|\(|\bnullptr\b|\btrue\b|\bfalse\b', inner) and scope != "class"
        if not looks_like_arguments and not (scope == "block" and "static" in words):
            return None
        shape = shape[:call.end(1)]
    if "operator" in shape:
        return None
    shape = re.sub(r"\[[^\]]*\]", "", shape).strip()  # array extents
    match = re.search(r"([A-Za-z_][\w]*(?:::[A-Za-z_]\w*)*)\s*$", shape)
    if not match:
        return None
    type_part = shape[:match.start()].strip()
    type_words = IDENT.findall(type_part)
    if not [w for w in type_words if w not in SPECIFIERS]:
        return None  # no type before the name: an expression, not a declaration
    if "&" in type_part.replace("&&", "&"):
        last_amp = type_part.rfind("&")
        if "*" not in type_part[last_amp:]:
            return None  # a reference
    # const: a const after the last '*' (or anywhere, without a '*') makes the variable itself const.
    star = type_part.rfind("*")
    tail = type_part[star + 1:] if star >= 0 else type_part
    if "const" in IDENT.findall(tail if star >= 0 else drop_angles(type_part)):
        return None
    return match.group(1).split("::")[-1]


def scan_text(source):
    """[(line, name, statement)] for the mutable statics in one file's text."""
    text = strip_preprocessor(blank(source))
    found = []
    stack = ["namespace"]
    start = 0
    i = 0
    n = len(text)
    paren = 0
    while i < n:
        c = text[i]
        if c in "([":
            paren += 1
        elif c in ")]":
            paren = max(0, paren - 1)
        elif c == "{" and paren == 0:
            head = text[start:i]
            scope = stack[-1]
            squeezed = " ".join(head.split())
            untemplated = re.sub(r"^template\s*<.*?>\s*(?=(class|struct|union|enum)\b)", "", squeezed)
            if scope in ("namespace", "class", "block"):
                if re.search(r"(^|\s)namespace(\s|$)", squeezed) or re.match(r'^extern\s*"', squeezed):
                    kind = "namespace"
                elif re.match(r"^(class|struct|union)\b", untemplated) and "=" not in top_level(untemplated) and "(" not in top_level(untemplated):
                    kind = "class"
                elif re.match(r"^enum\b", untemplated):
                    kind = "enum"
                else:
                    kind = "block"
                    function_body = (re.search(r"\)\s*(const|noexcept|override|final|mutable|\s)*(->[^{]*)?$", squeezed)
                                     and "=" not in top_level(squeezed))
                    name = None if function_body else declared_name(squeezed, scope)
                    if not name and not function_body and scope == "block" and re.match(r"^(static|thread_local)\b", squeezed):
                        name = declared_name(squeezed + " = x", scope)  # static T name{...}
                    if name:
                        found.append((text.count("\n", 0, start + len(head) - len(head.lstrip())) + 1, name, squeezed))
                        kind = "init"
                stack.append(kind)
            else:
                stack.append("init")
            start = i + 1
        elif c == "}" and paren == 0:
            closed = stack.pop() if len(stack) > 1 else "namespace"
            if closed == "init":
                # An initialiser or a lambda body inside a statement: the statement goes on.
                pass
            else:
                start = i + 1
        elif c == ";" and paren == 0:
            scope = stack[-1]
            if scope in ("namespace", "class", "block"):
                head = text[start:i]
                name = declared_name(head, scope)
                if name:
                    line = text.count("\n", 0, start + len(head) - len(head.lstrip())) + 1
                    # A statement that already began at a brace initialiser was recorded there.
                    if not found or found[-1][0] != line or found[-1][1] != name:
                        found.append((line, name, " ".join(head.split())))
            if stack[-1] != "init":
                start = i + 1
        elif c == ":" and paren == 0 and stack[-1] == "class":
            # Access labels end a member statement.
            if re.fullmatch(r"\s*(public|private|protected)\s*", text[start:i]):
                start = i + 1
        i += 1
    return found


def registrations(source):
    """The identifiers named inside the file's `ResetRegistry::Add(...)` calls."""
    text = blank(source)
    names = set()
    for match in re.finditer(r"\bResetRegistry::Add\s*\(", text):
        depth = 1
        j = match.end()
        while j < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[j], 0)
            j += 1
        names |= set(IDENT.findall(text[match.end():j]))
    return names


def scan_file(path, rel=None):
    source = path.read_text(errors="replace")
    lines = source.split("\n")
    registered = registrations(source)
    result = []
    for line, name, text in scan_text(source):
        static = Static(rel or path, line, name, text)
        here = lines[line - 1] if line - 1 < len(lines) else ""
        above = lines[line - 2] if line >= 2 else ""
        if PROCESS_LIFETIME.search(here) or PROCESS_LIFETIME.search(above):
            static.status = "process-lifetime"
        elif name in registered:
            static.status = "registered"
        result.append(static)
    return result


def scan_tree(root, folders=("src",)):
    statics = []
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                statics += scan_file(path, path.relative_to(root))
    return statics
