#!/usr/bin/env python3
"""Finds a test assertion that stands alone as the body of an `if` without braces or else.

A GoogleTest assertion expands to an if/else of its own, so `if (c) EXPECT_EQ(a, b);` is
refused by GCC (-Werror=dangling-else) while clang, which builds the tests in CI, passes it.
This check costs next to nothing, where compiling every test with GCC too would cost minutes.
Prints each place as file:line and exits 1 when there is one.
"""
import pathlib
import re
import sys

ASSERTION = re.compile(r"\s*(EXPECT|ASSERT)_[A-Z0-9_]+\s*\(")
IF = re.compile(r"\bif\s*(constexpr\s*)?\(")


def code_only(text):
    """The text with comments and string and character literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def findings(path):
    code = code_only(path.read_text(encoding="utf-8", errors="replace"))
    for m in IF.finditer(code):
        depth, j = 1, m.end()
        while j < len(code) and depth:
            depth += {"(": 1, ")": -1}.get(code[j], 0)
            j += 1
        if not ASSERTION.match(code, j):
            continue
        # With an else of its own the if is not ambiguous, and GCC is content.
        depth, k = 0, j
        while k < len(code) and not (code[k] == ";" and depth == 0):
            depth += {"(": 1, ")": -1, "{": 1, "}": -1}.get(code[k], 0)
            k += 1
        if not re.match(r"\s*else\b", code[k + 1:]):
            yield code.count("\n", 0, m.start()) + 1


def main(roots):
    found = False
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for line in findings(path):
                print(f"{path}:{line}: an assertion as the body of an if needs braces "
                      "(GCC refuses it: -Werror=dangling-else)")
                found = True
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["tests", "fuzz", "bench"]))
