#!/usr/bin/env python3
"""Puts the sources of one target into unity groups that cannot change what a file means.

In a unity file every source sees what the sources before it declared at file scope: names of
an anonymous namespace, static and const definitions, macros, using-declarations and
using-directives. Two sources share a group only when no such name of one is used unqualified
by the other (an identical using-declaration, namespace alias or using-directive excepted), so
a unity build either compiles exactly the same program or nothing changes grouping-wise.

Usage: unity_groups.py --scan <namespaces.json> <header roots...>
       unity_groups.py <size> <out.cmake> <namespaces.json> -- <sources...>
The first reads what each namespace of the headers declares (once per CMake run); the second
writes set(VOSTRIKA_UNITY_GROUPS <g0> <g1> ...) and set(<g> <sources...>) for each group;
a source left out of every group is compiled on its own.
"""
import json
import os
import re
import sys

DECL = re.compile(
    r"^(?:template\s*<[^>]*>\s*)?"
    r"(?:(?:static|inline|constexpr|const|extern|struct|class|enum|union|using|typedef|"
    r"\[\[[^\]]*\]\])\s+)*"
    r"(?:[\w:<>,\s\*&]+?[\s\*&])?(\w+)\s*(?:\(|=|\{|;|:|\[|$)")
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "operator", "class", "struct",
            "enum", "namespace", "template", "public", "private", "protected", "const", "int",
            "void", "bool", "auto", "char", "double", "static", "constexpr", "inline", "final",
            "override", "noexcept", "typename"}


def strip(text):
    """The text without comments and string or character literals (same line numbers)."""
    out = re.sub(r"R\"(\w*)\((?:.|\n)*?\)\1\"", lambda m: "\n" * m.group(0).count("\n"), text)
    out = re.sub(r"//[^\n]*|/\*(?:.|\n)*?\*/|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'",
                 lambda m: "\n" * m.group(0).count("\n") if m.group(0).startswith("/*") else " ",
                 out)
    return out


def names_in_block(lines):
    """Names declared at column 0 in the lines of a namespace block."""
    names = set()
    for line in lines:
        if not re.match(r"[A-Za-z_\[]", line) or line.startswith(("namespace", "}")):
            if line.startswith("namespace") and not line.startswith("namespace {"):
                m = re.match(r"namespace\s+([\w:]+)", line)
                if m:
                    names.add(m.group(1).split("::")[0])
            continue
        if line.startswith(("public", "private", "protected", "Q_")):
            continue
        m = DECL.match(line)
        if m and m.group(1) not in KEYWORDS:
            names.add(m.group(1))
    return names


def namespace_members(header_roots):
    """Names each namespace declares at column 0 in the headers (for using-directives)."""
    members = {}
    for root in header_roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith(".h"):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    lines = strip(f.read()).split("\n")
                current, block = None, []
                for line in lines:
                    m = re.match(r"namespace\s+([\w:]+)\s*\{", line)
                    if m and current is None:
                        current, block = m.group(1), []
                        continue
                    if current is not None and re.match(r"\}", line) and not block_open(block):
                        members.setdefault(current, set()).update(names_in_block(block))
                        current = None
                        continue
                    if current is not None:
                        block.append(line)
    return members


def block_open(block):
    """Whether the lines so far leave a brace of a declaration open (a '}' then closes it)."""
    depth = 0
    for line in block:
        depth += line.count("{") - line.count("}")
    return depth > 0


def file_scope(text):
    """(local names, shared declarations, directive namespaces) of a source file."""
    local, shared, directives = set(), set(), set()
    depth = 0
    anon = []  # brace depths at which an anonymous namespace opened
    for line in text.split("\n"):
        column0 = re.match(r"[A-Za-z_#\[]", line) is not None
        if column0 and line.startswith("#define"):
            m = re.match(r"#define\s+(\w+)", line)
            if m:
                local.add(m.group(1))
        elif column0 and re.match(r"using\s+namespace\s+[\w:]+\s*;", line):
            directives.add(re.match(r"using\s+namespace\s+([\w:]+)", line).group(1))
        elif column0 and re.match(r"using\s+[\w:]+::(\w+)\s*;", line):
            shared.add((re.match(r"using\s+[\w:]+::(\w+)", line).group(1), line.strip()))
        elif column0 and re.match(r"namespace\s+\w+\s*=", line):
            shared.add((re.match(r"namespace\s+(\w+)", line).group(1), line.strip()))
        elif column0 and re.match(r"namespace\s*\{", line):
            anon.append(depth)
        elif column0 and (anon or re.match(r"(static|constexpr|const)\s", line)):
            local |= names_in_block([line])
        depth = max(0, depth + line.count("{") - line.count("}"))
        while anon and depth <= anon[-1]:
            anon.pop()
    return local, shared, directives


def unqualified_words(text):
    return set(re.findall(r"(?<![\w.:>])(?<!->)([A-Za-z_]\w*)", text))


def main():
    if sys.argv[1] == "--scan":
        members = namespace_members(sys.argv[3:])
        with open(sys.argv[2], "w") as f:
            json.dump({ns: sorted(names) for ns, names in members.items()}, f)
        return
    size = int(sys.argv[1])
    out = sys.argv[2]
    with open(sys.argv[3]) as f:
        members = {ns: set(names) for ns, names in json.load(f).items()}
    sources = [s for s in sys.argv[sys.argv.index("--") + 1:] if s.endswith(".cpp")]
    info = {}
    for src in sources:
        with open(src, encoding="utf-8", errors="replace") as f:
            text = strip(f.read())
        local, shared, directives = file_scope(text)
        info[src] = (local, shared, directives, unqualified_words(text))

    def leaks(a, b):
        """Whether what a declares at file scope can change or break b."""
        local, shared, directives, _ = info[a]
        b_local, b_shared, b_directives, b_words = info[b]
        if local & b_words:
            return True
        for name, line in shared:
            if name in b_words and (name, line) not in b_shared:
                return True
        for ns in directives - b_directives:
            if members.get(ns, set()) & b_words:
                return True
            if ns not in members:
                return True  # a namespace the headers do not show: keep apart
        return False

    groups = []
    for src in sources:
        for group in groups:
            if len(group) < size and not any(leaks(src, o) or leaks(o, src) for o in group):
                group.append(src)
                break
        else:
            groups.append([src])
    with open(out, "w") as f:
        names = []
        for i, group in enumerate(groups):
            if len(group) < 2:
                continue
            name = "unity_%d" % i
            names.append(name)
            f.write("set(%s %s)\n" % (name, " ".join("[==[%s]==]" % s for s in group)))
        f.write("set(VOSTRIKA_UNITY_GROUPS %s)\n" % " ".join(names))


if __name__ == "__main__":
    main()
