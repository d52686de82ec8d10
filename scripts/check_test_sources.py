#!/usr/bin/env python3
"""Finds each `if` that GCC refuses as a dangling else, on the line GCC names.

A GoogleTest assertion expands to an if/else of its own, so `if (c) EXPECT_EQ(a, b);` is
refused by GCC (-Werror=dangling-else) while clang, which builds the tests in CI, passes it.
GCC refuses an `if` without an else whose body is an if with an else, looked for through
loops, switch, labels, attributes and macros (`if (c) for (...) EXPECT_TRUE(x);`), and names
the line of the condition's `(`, which is in the `#define` when a macro's own if is at
fault. Only what GCC parses counts: not comments, literals, directives, nor a branch that
`#if 0` leaves out; a digit separator (1'000) is no quote. Nor do the assertions that expand
to no if/else (EXPECT_FATAL_FAILURE, EXPECT_CALL). This costs next to nothing, where
compiling every test with GCC too would cost minutes; tests/core/check_test_sources_cases.py
holds it to GCC's verdict. Takes folders or files; prints each place as file:line and exits 1
when there is one.
"""
import pathlib
import re
import sys

# What the preprocessor hands on: comments, literals and directives are blanked (newlines
# kept), and so is the backslash of a line splice. A digit separator (1'000) is no quote.
COMMENT = r"//(?:\\\r?\n|[^\n])* | /\*.*?(?:\*/|\Z)"
RAW = r"""(?<!\w)(?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\(.*?(?:\)(?P=delim)"|\Z)"""
LITERAL = r"""(?:(?<!\w)(?:u8|[uUL]))? (?: "(?:\\.|[^"\\\n])*"? | '(?:\\.|[^'\\\n])*'? )"""
NUMBER = r"(?<![\w.])\.?\d(?:[eEpP][+-]|[\w.])*'\w(?:[eEpP][+-]|'\w|[\w.])*"
CODE = rf"""(?P<comment>{COMMENT}) | (?P<raw>{RAW}) | (?P<literal>{LITERAL})
    | (?P<number>{NUMBER}) | (?P<splice>\\(?=\r?\n))"""
LEXEME = re.compile(
    rf"(?P<directive>^[ \t]*\#(?:\\\r?\n | {COMMENT} | {NUMBER} | {LITERAL} | [^\n])*) | {CODE}",
    re.S | re.M | re.X)
# The same inside a directive, whose lines are joined by splices.
IN_DIRECTIVE = re.compile(CODE, re.S | re.X)
NOT_NEWLINE = re.compile(r"[^\n]")
CONDITIONAL = re.compile(r"[ \t]*#\s*(if|ifdef|ifndef|elif|else|endif)\b(.*)", re.S)
DEFINE = re.compile(r"[ \t]*#\s*define\s+(\w+)(\([^)]*\))?(.*)", re.S)
KNOWN_VALUE = re.compile(r"[\s(]*(\d+|true|false)[\s)]*")

TOKEN = re.compile(r"\s*(\w+|::|\S)")
BRACKET = re.compile(r"[(){}\[\]]")
STATEMENT_END = re.compile(r"[;(){}\[\]]")
ARGUMENT = re.compile(r"[(),]")
IF = re.compile(r"\bif\b")
ASSERTION = re.compile(r"(?:GTEST_)?(?:EXPECT|ASSERT)_\w+")
# These expand to a do/while or a call, with no if/else of their own.
NO_IF_ELSE = {"EXPECT_FATAL_FAILURE", "EXPECT_NONFATAL_FAILURE",
              "EXPECT_FATAL_FAILURE_ON_ALL_THREADS", "EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS",
              "EXPECT_CALL"}


def blank(text):
    return NOT_NEWLINE.sub(" ", text)


def code_only(text, lexeme=LEXEME, directives=None):
    """text with what GCC does not parse as code blanked, at the same offsets; each
    directive is added to directives as (start, end)."""
    def replace(m):
        if m.lastgroup == "number":
            return m.group()
        if m.lastgroup == "directive" and directives is not None:
            directives.append((m.start(), m.end()))
        return blank(m.group())

    return lexeme.sub(replace, text)


def known_value(expression):
    """True or False for an `#if` on a plain number or true/false, None for the rest."""
    m = KNOWN_VALUE.fullmatch(expression)
    if not m:
        return None
    return m.group(1) == "true" or (m.group(1) != "false" and int(m.group(1)) != 0)


def preprocessed(text):
    """The code GCC parses, at the offsets of text (a branch that `#if 0`, or the `#else`
    of `#if 1`, leaves out is blanked), and the `#define`s it sees as (offset, match)."""
    directives = []
    code = code_only(text, directives=directives)
    pieces, stack, start, defines = [], [], 0, []
    for begin, end in directives:
        skipping = any(frame["now"] is False or frame["outer"] for frame in stack)
        pieces.append(blank(code[start:begin]) if skipping else code[start:begin])
        pieces.append(code[begin:end])
        start = end
        directive = code_only(text[begin:end], IN_DIRECTIVE)
        m = CONDITIONAL.match(directive)
        if not m:
            if not skipping and (d := DEFINE.match(directive)):
                defines.append((begin, d))
            continue
        kind = m.group(1)
        value = known_value(m.group(2)) if kind in ("if", "elif") else None
        if kind in ("if", "ifdef", "ifndef"):
            stack.append({"outer": skipping, "now": value, "any_true": value is True,
                          "any_unknown": value is None})
        elif stack and kind == "endif":
            stack.pop()
        elif stack:
            frame = stack[-1]
            if frame["any_true"]:
                now = False
            elif kind == "else" or value is True:
                now = None if frame["any_unknown"] else True
            else:
                now = value
            frame["now"] = now
            frame["any_true"] |= now is True
            frame["any_unknown"] |= now is None
    skipping = any(frame["now"] is False or frame["outer"] for frame in stack)
    pieces.append(blank(code[start:]) if skipping else code[start:])
    return "".join(pieces), defines


class Macro:
    """A `#define`: its parameters (None without a list), its body, blanked as code is, and
    where that body stands."""

    def __init__(self, name, params, body, path, offset):
        self.name, self.params, self.body, self.path, self.offset = name, params, body, path, offset


class Source:
    """Code with the macros it can use, parsed the way GCC parses statements."""

    def __init__(self, code, macros, expanding=frozenset()):
        self.code, self.macros, self.expanding = code, macros, expanding

    def token(self, pos):
        m = TOKEN.match(self.code, pos)
        return (m.group(1), m.end()) if m else (None, len(self.code))

    def after_group(self, pos):
        """The end of the bracketed group that opens at pos."""
        depth = 0
        for m in BRACKET.finditer(self.code, pos):
            depth += 1 if m.group() in "({[" else -1
            if depth == 0:
                return m.end()
        return len(self.code)

    def after_expression(self, pos):
        """The end of an expression or declaration statement: its `;`, or the brace that
        closes the block it is in."""
        depth = 0
        for m in STATEMENT_END.finditer(self.code, pos):
            c = m.group()
            if c == ";" and depth == 0:
                return m.end()
            depth += 1 if c in "({[" else 0 if c == ";" else -1
            if depth < 0:
                return m.start()
        return len(self.code)

    def use(self, macro, after):
        """(end, arguments as (start, end) pairs) of a use of macro whose name ends at after,
        or None when it is no use."""
        if macro.params is None:
            return after, []
        nxt, nxt_end = self.token(after)
        if nxt != "(":
            return None
        args, depth, start = [], 0, nxt_end
        for m in ARGUMENT.finditer(self.code, nxt_end - 1):
            c = m.group()
            depth += {"(": 1, ")": -1}.get(c, 0)
            if depth == 0 or (c == "," and depth == 1):
                args.append((start, m.start()))
                start = m.end()
            if depth == 0:
                return m.end(), args
        return None

    def expansion(self, macro, use):
        """(this code with the macro's body, its arguments in place, for the use (end,
        arguments), the length of that body, the offset in the `#define` of each offset of
        it that comes from there, else None)."""
        end, args = use
        values = dict(zip(macro.params or [], (self.code[a:b] for a, b in args)))
        if "__VA_ARGS__" in (macro.params or []):
            first = macro.params.index("__VA_ARGS__")
            if len(args) > first:
                values["__VA_ARGS__"] = self.code[args[first][0]:args[-1][1]]
        text, origin, last = [], [], 0
        for m in re.finditer(r"(#\s*)?\b(\w+)\b", macro.body):
            if m.group(2) not in values or macro.body.startswith("##", max(m.start() - 1, 0)):
                continue
            text.append(macro.body[last:m.start()])
            origin.extend(range(last, m.start()))
            # A parameter made a string by `#` is a literal, and no code.
            value = " " if m.group(1) and not macro.body.startswith("##", m.start()) else \
                values[m.group(2)]
            text.append(value)
            origin.extend([None] * len(value))
            last = m.end()
        text.append(macro.body[last:])
        origin.extend(range(last, len(macro.body)))
        body = "".join(text)
        return (Source(body + " " + self.code[end:], self.macros, self.expanding | {macro.name}),
                len(body), origin)

    def statement(self, pos):
        """(end, whether the statement ends in an if with an else, as GCC sees it: an if
        with an else, or one found through a loop, a switch, a label, an attribute or a
        macro, as an assertion is)."""
        tok, after = self.token(pos)
        if tok is None or tok == ";":
            return after, False
        if tok == "{":
            return self.after_group(after - 1), False
        if tok == "if":
            end, has_else, _, _, consteval = self.if_statement(pos)
            return end, has_else and not consteval
        if tok in ("for", "while", "switch"):
            nxt, nxt_end = self.token(after)
            if nxt == "(":
                return self.statement(self.after_group(nxt_end - 1))
        if tok == "do":
            end, _ = self.statement(after)
            nxt, nxt_end = self.token(end)
            if nxt == "while":
                return self.after_expression(nxt_end), False
            return end, False
        if tok == "try":
            end = self.after_group(self.token(after)[1] - 1)
            while (nxt := self.token(end))[0] == "catch":
                end = self.after_group(self.token(self.after_group(nxt[1]))[1] - 1)
            return end, False
        if tok == "[" and self.token(after)[0] == "[":
            return self.statement(self.after_group(after - 1))
        if tok == "case":
            colon = self.code.find(":", after)
            while colon >= 0 and self.code.startswith("::", colon):
                colon = self.code.find(":", colon + 2)
            if colon >= 0:
                return self.statement(colon + 1)
        elif re.fullmatch(r"[A-Za-z_]\w*", tok):
            nxt, nxt_end = self.token(after)
            if nxt == ":":
                return self.statement(nxt_end)
        macro = self.macros.get(tok)
        if macro and tok not in self.expanding and (use := self.use(macro, after)):
            inner, length, _ = self.expansion(macro, use)
            inner_end, dangles = inner.statement(0)
            # A statement that ends inside the body ends, here, with the use.
            return max(use[0], inner_end - length - 1 + use[0]), dangles
        call = self.token(after)[0] == "("
        return (self.after_expression(pos),
                call and bool(ASSERTION.fullmatch(tok)) and tok not in NO_IF_ELSE)

    def if_statement(self, pos):
        """(end, has an else, offset of the condition's `(` or None, whether the body ends
        in an if with an else, whether it is `if consteval`) of the if at pos."""
        tok, after = self.token(self.token(pos)[1])
        if tok == "constexpr":
            tok, after = self.token(after)
        consteval = tok == "consteval" or (tok == "!" and self.token(after)[0] == "consteval")
        if consteval:
            then = after if tok == "consteval" else self.token(after)[1]
            paren = None
        elif tok == "(":
            paren = after - 1
            then = self.after_group(paren)
        else:
            return after, False, None, False, False
        then_end, dangles = self.statement(then)
        nxt, nxt_end = self.token(then_end)
        if nxt == "else":
            return self.statement(nxt_end)[0], True, paren, dangles, consteval
        return then_end, False, paren, dangles, consteval

    def faults(self, upto=None):
        """Offsets of the `(` of each if that GCC refuses (of those that start before upto)."""
        for m in IF.finditer(self.code, 0, len(self.code) if upto is None else upto):
            _, has_else, paren, dangles, _ = self.if_statement(m.start())
            if paren is not None and dangles and not has_else:
                yield paren


def read(path):
    """The file's text, its code and its macros."""
    text = path.read_text(encoding="utf-8-sig", errors="replace")
    code, defines = preprocessed(text)
    macros = {}
    for offset, d in defines:
        params = None if d.group(2) is None else \
            [p.strip() for p in d.group(2)[1:-1].replace("...", "__VA_ARGS__").split(",")]
        macros[d.group(1)] = Macro(d.group(1), params, d.group(3), path, offset + d.start(3))
    return text, code, macros


def main(roots):
    files = {}
    for root in map(pathlib.Path, roots):
        for path in [root] if root.is_file() else sorted(root.rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                files[path] = read(path)
    # A header's macros are there for every file that includes it.
    shared = {name: macro for path, (_, _, macros) in files.items() if path.suffix == ".h"
              for name, macro in macros.items()}
    found = set()
    for path, (_, code, own) in files.items():
        source = Source(code, {**shared, **own})
        found.update((path, paren) for paren in source.faults())
        # A macro's own if is refused where the macro is used, at the line of its `#define`.
        for macro in source.macros.values():
            if not IF.search(macro.body):
                continue
            for name in re.finditer(rf"(?<!\w){macro.name}(?!\w)", code):
                if use := source.use(macro, name.end()):
                    inner, length, origin = source.expansion(macro, use)
                    # An if that an argument brings is one of this file's, and found above.
                    found.update((macro.path, macro.offset + origin[paren])
                                 for paren in inner.faults(length) if origin[paren] is not None)
    for path, offset in sorted(found):
        line = files[path][0].count("\n", 0, offset) + 1
        print(f"{path}:{line}: an if whose body is an assertion, or ends in an if with an "
              "else, needs braces (GCC refuses it: -Werror=dangling-else)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["tests", "fuzz", "bench"]))
