"""The mutation operators: small, plausible slips planted in C++ source text.

Works on the text, not on a syntax tree. Comments, string and character literals, preprocessor lines
(includes among them) and static_asserts are blanked out first, so no operator fires inside them; the
sites are then found on the blanked text and the replacement is made at the same offsets of the real
one. Each mutant changes one place on one line and has a stable id made of its file, the text of its
line, what it replaces and by what, so a list of known equivalents survives edits elsewhere in the file.
"""

import hashlib
import re
from dataclasses import dataclass


@dataclass(frozen=True)
class Mutant:
    file: str  # relative to the tree's root, with forward slashes
    line: int  # 1-based line of the first changed character
    operator: str
    start: int  # offsets in the file's text
    end: int
    original: str
    replacement: str
    id: str

    def apply(self, text):
        return text[: self.start] + self.replacement + text[self.end :]

    def describe(self):
        return f"{self.file}:{self.line}: {self.operator}: {self.original.strip()!r} -> {self.replacement.strip()!r}"


def blank(text):
    """The text with comments, literals, preprocessor lines and static_asserts replaced by spaces
    (newlines kept, so offsets and line numbers agree with the original)."""
    out = list(text)
    i, n = 0, len(text)

    def wipe(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c in " \t":
            i += 1
            continue
        if at_line_start and c == "#":
            j = i
            while j < n:  # a preprocessor line runs on over backslash-newlines
                e = text.find("\n", j)
                e = n if e < 0 else e
                if e > 0 and text[e - 1] == "\\":
                    j = e + 1
                    continue
                j = e
                break
            wipe(i, j)
            i = j
            continue
        at_line_start = False
        if c == "\n":
            at_line_start = True
            i += 1
        elif text.startswith("//", i):
            e = text.find("\n", i)
            e = n if e < 0 else e
            wipe(i, e)
            i = e
        elif text.startswith("/*", i):
            e = text.find("*/", i + 2)
            e = n if e < 0 else e + 2
            wipe(i, e)
            i = e
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                close = ")" + m.group(1) + '"'
                e = text.find(close, i + m.end())
                e = n if e < 0 else e + len(close)
                wipe(i, e)
                i = e
            else:
                i += 1
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator: 1'000'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            wipe(i, min(j + 1, n))
            i = j + 1
        else:
            i += 1
    blanked = "".join(out)
    for m in re.finditer(r"\bstatic_assert\s*\(", blanked):
        e = _matching(blanked, m.end() - 1)
        if e is not None:
            wipe(m.start(), e + 1)
    return "".join(out)


def _matching(text, open_at):
    """Offset of the bracket closing the one at open_at, or None."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    for k in range(open_at, len(text)):
        ch = text[k]
        if ch in pairs:
            stack.append(pairs[ch])
        elif ch in ")]}":
            if not stack or stack.pop() != ch:
                return None
            if not stack:
                return k
    return None


COMPARISONS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
# Binary comparisons stand between spaces in our formatting; template brackets, arrows and shifts do not.
COMPARISON = re.compile(r"(?<=[\w)\]] )(<=|>=|==|!=|<|>)(?= [\w(!\-+*&:.\[{'\"])")
LOGICAL = re.compile(r"(?<=\S )(&&|\|\|)(?= \S)")
INTEGER = re.compile(r"(?<![\w.'])(\d[\d']*)([uUlL]*)(?![\w.'])")
FLOAT = re.compile(r"(?<![\w.])((?:\d+\.\d*|\.\d+)(?:[eE][+-]?\d+)?|\d+[eE][+-]?\d+)([fF]?)(?![\w.])")
INDEX = re.compile(r"(?<=[\w)\]])\[([A-Za-z_]\w*)\]")
KEYWORDS_NOT_CALLS = {
    "return", "co_return", "co_yield", "co_await", "throw", "delete", "new", "case", "goto", "break",
    "continue", "if", "for", "while", "switch", "do", "else", "using", "typedef", "template", "static",
    "const", "constexpr", "auto", "struct", "class", "enum", "namespace", "public", "private",
    "protected", "friend", "virtual", "explicit", "inline", "extern", "default", "operator", "sizeof",
    "static_assert", "decltype", "typename", "requires", "concept", "this",
}
CALL_STATEMENT = re.compile(
    r"^(\s*)((?:[A-Za-z_][\w:]*)(?:<[^;()]*>)?(?:\s*(?:\.|->)\s*[A-Za-z_]\w*(?:<[^;()]*>)?|\(\)\s*(?:\.|->)\s*[A-Za-z_]\w*)*\s*\(.*\)\s*;)\s*$"
)
ASSIGNMENT = re.compile(
    r"^(\s*)((?:\*\s*)?[A-Za-z_][\w:]*(?:\s*(?:\.|->)\s*[A-Za-z_]\w*|\[[^\]]*\])*\s*(?:=|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=)\s+[^=;][^;]*;)\s*$"
)
INCREMENT = re.compile(r"^(\s*)((?:\+\+|--)\s*[A-Za-z_][\w.>\-\[\]]*\s*;|[A-Za-z_][\w.>\-\[\]]*\s*(?:\+\+|--)\s*;)\s*$")
CONDITION = re.compile(r"\b(if|while)\s*\(")


def _line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def _line_text(text, offset):
    s = text.rfind("\n", 0, offset) + 1
    e = text.find("\n", offset)
    return text[s : (len(text) if e < 0 else e)]


def _mutant_id(file, line_text, operator, original, replacement, ordinal):
    key = "\0".join([file, line_text.strip(), operator, original, replacement, str(ordinal)])
    return hashlib.sha1(key.encode()).hexdigest()[:10]


def mutants(file, text):
    """Every mutant of one file's text, in the order of the text."""
    masked = blank(text)
    found = []

    def add(operator, start, end, replacement):
        found.append((start, operator, end, text[start:end], replacement))

    for m in COMPARISON.finditer(masked):
        add("comparison", m.start(1), m.end(1), COMPARISONS[m.group(1)])
    for m in LOGICAL.finditer(masked):
        add("logical", m.start(1), m.end(1), "||" if m.group(1) == "&&" else "&&")
    for m in INTEGER.finditer(masked):
        digits = m.group(1).replace("'", "")
        if digits.startswith("0") and len(digits) > 1:  # octal or a leading zero: leave alone
            continue
        value = int(digits)
        add("integer", m.start(1), m.end(1), str(value + 1))
        if value > 0:
            add("integer", m.start(1), m.end(1), str(value - 1))
    for m in FLOAT.finditer(masked):
        value = float(m.group(1))
        suffix = m.group(2)
        for target in ("0.0", "1.0"):
            if value != float(target):
                add("float", m.start(), m.end(), target + suffix)
    for m in INDEX.finditer(masked):
        name = m.group(1)
        after = masked[m.end() :].lstrip()
        if name == "this" or after.startswith(("(", "{", "mutable")):
            continue
        add("index", m.start(1), m.end(1), f"{name} + 1")
        add("index", m.start(1), m.end(1), f"{name} - 1")
    for m in CONDITION.finditer(masked):
        close = _matching(masked, m.end() - 1)
        if close is None:
            continue
        inner = masked[m.end() : close]
        if ";" in inner or re.search(r"(?<![=!<>])=(?!=)", inner):
            continue  # an init-statement or a declaration in the condition
        cond = text[m.end() : close]
        add("negate", m.end(), close, f"!({cond})")
    _ternaries(text, masked, add)
    lines = masked.split("\n")
    offset = 0
    real_lines = text.split("\n")
    previous = ""
    for masked_line, real_line in zip(lines, real_lines):
        stripped = masked_line.strip()
        # Only whole statements on one line, not the tail of one that began above.
        starts_statement = previous.rstrip().endswith((";", "{", "}", ")", ":")) or previous.strip() == ""
        if starts_statement and stripped.endswith(";"):
            first = re.match(r"[A-Za-z_]\w*", stripped)
            m = CALL_STATEMENT.match(masked_line)
            if m and first and first.group(0) not in KEYWORDS_NOT_CALLS and not _looks_like_declaration(stripped):
                s = offset + m.start(2)
                add("drop-call", s, offset + m.end(2), "{}")
            else:
                m = ASSIGNMENT.match(masked_line) or INCREMENT.match(masked_line)
                if m and not (first and first.group(0) in KEYWORDS_NOT_CALLS):
                    s = offset + m.start(2)
                    add("drop-assignment", s, offset + m.end(2), "{}")
        if stripped:
            previous = masked_line
        offset += len(real_line) + 1

    found.sort()
    result = []
    ordinals = {}
    for start, operator, end, original, replacement in found:
        line_text = _line_text(text, start)
        # The n-th mutant of its kind on a line of this text in the file: lines that read alike differ.
        key = (line_text.strip(), operator, original, replacement)
        ordinal = ordinals.get(key, 0)
        ordinals[key] = ordinal + 1
        result.append(
            Mutant(file, _line_of(text, start), operator, start, end, original, replacement,
                   _mutant_id(file, line_text, operator, original, replacement, ordinal))
        )
    return result


def _looks_like_declaration(statement):
    """`Type name(args);` or `Type<T> name{...};`: two names in a row before the bracket."""
    head = statement.split("(", 1)[0]
    return bool(re.match(r"^[A-Za-z_][\w:]*(?:<.*>)?[*&\s]+[A-Za-z_]\w*\s*$", head))


def _ternaries(text, masked, add):
    for m in re.finditer(r"(?<=\S) \? (?=\S)", masked):
        depth = 0
        colon = None
        k = m.end()
        while k < len(masked):
            ch = masked[k]
            if ch in "([{":
                depth += 1
            elif ch in ")]}":
                if depth == 0:
                    break
                depth -= 1
            elif ch == "?" and depth == 0:
                colon = None
                break
            elif ch in ";," and depth == 0:
                break
            elif masked.startswith(" : ", k - 1) and ch == ":" and depth == 0:
                colon = k
                break
            k += 1
        if colon is None:
            continue
        end = colon + 1
        depth = 0
        while end < len(masked):
            ch = masked[end]
            if ch in "([{":
                depth += 1
            elif ch in ")]}":
                if depth == 0:
                    break
                depth -= 1
            elif ch in ";,?" and depth == 0:
                break
            end += 1
        if end < len(masked) and masked[end] == "?":
            continue  # a nested ternary in the else branch: leave the chain alone
        then_part = text[m.end() : colon - 1]
        else_part = text[colon + 2 : end].rstrip()
        if not then_part.strip() or not else_part.strip():
            continue
        stop = colon + 2 + len(else_part)
        add("swap-ternary", m.end(), stop, f"{else_part} : {then_part}")
