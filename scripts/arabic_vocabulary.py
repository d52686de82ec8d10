#!/usr/bin/env python3
"""The Arabic vocabulary: data/lng_source/ar.tsv is its source, data/lng/ar.kv1 the
language file the program loads.

ar.tsv: one entry a line, "English<TAB>Arabic", in the order of the language file; "\\n",
"\\r", "\\t" and "\\\\" stand for a line break, a carriage return, a tab and a backslash.
Blank lines and lines starting with "#" are notes. keep_english.txt lists, one a line, the
English texts of the program that stay English (names, formats, keys, protocol texts, texts
never shown); "#" starts a note there too.

    python3 scripts/arabic_vocabulary.py write     ar.tsv -> ar.kv1
    python3 scripts/arabic_vocabulary.py check     ar.kv1 is written from ar.tsv, and every
                                                   text of src/ has its Arabic entry
    python3 scripts/arabic_vocabulary.py missing   the texts of src/ without an entry, as
                                                   lines to fill in ar.tsv

A text holding a count is looked up by the number's form: its English plural followed by
"[zero]", "[one]", "[two]", "[few]", "[many]" or "[other]" (Module_LNG::Translate_Count);
only the forms of 0, 1 and 2 may spell the number out instead of holding "%1". The English
singular handed to Translate_Count needs no entry of its own.

The texts of src/ are its string literals that read as English words, lowercase single words
included (adjacent literals joined, as the compiler does), and every literal handed straight
to a translation call; a new one without an entry fails the check, which names it and where
it stands. The check also fails on a text set on a widget outside the window's constructor
(or in a function the constructor connects) without passing through Translate: the window's
translation pass has run by then.
"""
import base64
import pathlib
import re
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent
LNG = REPO / "data" / "lng"
SOURCE = REPO / "data" / "lng_source"
TSV = SOURCE / "ar.tsv"
KV1 = LNG / "ar.kv1"
KEEP = SOURCE / "keep_english.txt"
HEAD = ("<file_type>language</file_type><code>ar</code><name>العربية</name>"
        "<version>1</version><right_to_left>1</right_to_left>")

# Files whose literals are never shown: the theme script language, mail headers and the
# program's own file formats.
SKIPPED_FILES = {
    "src/platform/script",
    "src/search/module_advsearch.cpp",
    "src/core/module_fun_helpers.cpp",
}

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "'": "'", "\\": "\\", "0": "\0",
           "?": "?", "a": "\a"}


def Literals(text):
    """(value, offset) of every string literal, adjacent literals joined."""
    out, cur, i, n = [], None, 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i)
            i = n if j < 0 else j + 2
            continue
        if c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            if cur:
                out.append(cur)
                cur = None
            continue
        start = i
        raw = re.match(r'R"([^(]*)\(', text[i:i + 20]) if c == "R" else None
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i)
            value = text[i + len(raw.group(0)):end]
            i = end + len(raw.group(1)) + 2
        elif c == '"':
            j, value = i + 1, []
            while text[j] != '"':
                if text[j] == "\\":
                    e = text[j + 1]
                    if e in "xu":
                        digits = re.match(r"[0-9a-fA-F]{1,4}" if e == "u" else r"[0-9a-fA-F]+",
                                          text[j + 2:]).group(0)
                        value.append(chr(int(digits, 16)))
                        j += 2 + len(digits)
                        continue
                    value.append(ESCAPES.get(e, e))
                    j += 2
                    continue
                value.append(text[j])
                j += 1
            value = "".join(value)
            i = j + 1
        else:
            if not c.isspace() and cur and not (c in "uLU8" and text[i + 1:i + 2] in ('"', "8")):
                out.append(cur)
                cur = None
            i += 1
            continue
        if cur:
            cur[0] += value
        else:
            cur = [value, start]
    if cur:
        out.append(cur)
    return out


# Style sheets, addresses, script code and, for a single word, file and folder names.
NOT_SHOWN = re.compile(r"[{}]|[\w-]+:\s*[^;\s]+;|https?:|^\w+\(")
NOT_SHOWN_WORD = re.compile(
    r"[\\;]|^[./#]|/$|//|\.(png|jpe?g|kv1|txt|exe|pdf|html?|bmp|dcm|wav|mp4|json|ini|zip|bin|"
    r"lnk|xml|csv|bat|sh|ttf)\b", re.I)
ONE_WORD = re.compile(r"[A-Za-z][a-z]+(/[A-Za-z][a-z]+)*:|[A-Z][a-z]+(/[A-Z][a-z]+)+|"
                      r"[A-Z][a-z]+(-[a-z]+)?[,.:!?]?|[A-Z][a-z]+\.\.\.|[A-Z]{2,5}[,:]?|"
                      # a lowercase word: a default the windows show ("allergy") or a key
                      # (then kept English)
                      r"[a-z]{3,}(-[a-z]+)?")


def Reads_As_Words(text):
    """An English text a window may show, as opposed to a key, a format or a file name."""
    if not re.search(r"[A-Za-z]{2}", text) or text != text.strip() or NOT_SHOWN.search(text):
        return False
    if " " in text:
        return True
    return not NOT_SHOWN_WORD.search(text) and bool(ONE_WORD.fullmatch(text))


# A literal handed straight to a translation call counts whatever its shape.
TRANSLATED = re.compile(r"\b(Translate|Tr|T|[Cc]aption)\(\s*"
                        r"(QStringLiteral\(|QString::fromUtf8\(|QString::fromLatin1\()?\s*$")


# Translate_Count(count, "one", "other"): the singular is looked up through the plural.
COUNTED = re.compile(r'Translate_Count\(\s*[^,;]+,\s*(?:QStringLiteral\(|QString::fromLatin1\()?\s*'
                     r'"((?:[^"\\]|\\.)*)"\)?\s*,\s*(?:QStringLiteral\(|QString::fromLatin1\()?\s*'
                     r'"((?:[^"\\]|\\.)*)"')
COUNT_FORMS = ("zero", "one", "two", "few", "many", "other")
COUNT_KEY = re.compile(r"(.*)\[(" + "|".join(COUNT_FORMS) + r")\]$", re.S)
# Forms every counted text needs: a count of a form without its entry shows in English.
# "zero" is for the texts whose count can be 0.
NEEDED_FORMS = ("one", "two", "few", "many", "other")


def Counted_Pairs(src):
    """English singular -> plural of every Translate_Count call of src/."""
    pairs = {}
    for path in sorted(src.rglob("*")):
        if path.suffix in (".cpp", ".h"):
            for one, other in COUNTED.findall(path.read_text(encoding="utf-8")):
                pairs[one] = other
    return pairs


def Source_Texts(src):
    """English text -> first place it stands, in the order of the files."""
    texts = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        rel = path.relative_to(REPO).as_posix()
        if any(rel == s or rel.startswith(s + "/") for s in SKIPPED_FILES):
            continue
        text = path.read_text(encoding="utf-8")
        for value, offset in Literals(text):
            handed = value.strip() and TRANSLATED.search(text[max(0, offset - 60):offset])
            if Reads_As_Words(value) or handed:
                texts.setdefault(value, f"{rel}:{text.count(chr(10), 0, offset) + 1}")
    return texts


# A text handed straight to a widget: translated only when the window's translation pass
# runs after it, that is in the window's constructor (not in a function it connects) or a
# Build function of it.
SETTER = re.compile(r"(?:->|\.)\s*(setText|setToolTip|setPlaceholderText|setWindowTitle|setTitle|"
                    r"setTabText|setTabToolTip|addItem|insertItem|setItemText|setStatusTip|"
                    r"setHeaderLabels|setHorizontalHeaderLabels)\(\s*"
                    r"(QStringLiteral\(|QString::fromUtf8\(|QLatin1String\()?\s*$")
DEFINITION = re.compile(r"^(?:[\w:<>,*&]+\s+)*?(\w+)::(~?\w+)\s*\(", re.M)
LAMBDA = re.compile(r"\]\s*(\([^()]*\))?\s*(mutable\s*)?(->\s*[\w:<>]+\s*)?$")


def Set_Without_Translate(src, known):
    """(place, text) of every text of the program set on a widget where no translation
    pass follows."""
    out = []
    for path in sorted(src.rglob("*.cpp")):
        rel = path.relative_to(src.parent).as_posix()
        if any(rel == s or rel.startswith(s + "/") for s in SKIPPED_FILES):
            continue
        text = path.read_text(encoding="utf-8")
        definitions = [(m.start(), m.group(1), m.group(2)) for m in DEFINITION.finditer(text)]
        for value, offset in Literals(text):
            shown = value.strip()
            if not Reads_As_Words(shown) or shown.lower() in known or \
                    not SETTER.search(text[max(0, offset - 80):offset]):
                continue
            before = [d for d in definitions if d[0] < offset]
            if not before:
                continue
            start, owner, name = before[-1]
            opened = []
            for i, c in enumerate(text[start:offset]):
                if c == "{":
                    opened.append(i)
                elif c == "}" and opened:
                    opened.pop()
            body = text[start:offset]
            in_lambda = any(LAMBDA.search(body[:i].rstrip()) for i in opened[1:])
            if (owner == name or name.startswith("Build")) and not in_lambda:
                continue
            out.append((f"{rel}:{text.count(chr(10), 0, offset) + 1}", value))
    return out


def Unescape(field):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1),
                                                                         m.group(1)), field)


def Escape(text):
    return (text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")
            .replace("\t", "\\t"))


def Read_TSV():
    entries = []
    for number, line in enumerate(TSV.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 2 or not fields[0] or not fields[1]:
            sys.exit(f"{TSV}:{number}: not 'English<TAB>Arabic': {line!r}")
        entries.append((Unescape(fields[0]), Unescape(fields[1])))
    return entries


def Read_Keep():
    if not KEEP.exists():
        return set()
    return {line for line in (Unescape(l) for l in KEEP.read_text(encoding="utf-8").splitlines())
            if line and not line.startswith("#")}


def Stored(text):
    # The program's stored text: Base64 of the UTF-8 bytes with one blank appended, in lines
    # of 72 characters.
    flat = base64.b64encode((text + " ").encode("utf-8")).decode("ascii")
    return "\n".join(flat[i:i + 72] for i in range(0, len(flat), 72))


def KV1_Bytes(entries):
    vocabulary = "".join(f"${Stored(k)}#{Stored(t)}" for k, t in entries)
    return (HEAD + "<vocabulary>" + vocabulary + "</vocabulary>\r\n").encode("utf-8")


def Placeholders(text):
    return sorted(re.findall(r"%\w+%|%\d", text))


def Problems(entries):
    """Faults of the source itself: a key twice, one Arabic text for two English ones (the
    way back to English would then take the first), a placeholder lost or added. An English
    word and its abbreviation may share their Arabic word (Jan, January)."""
    out, seen, english_of, forms = [], set(), {}, {}
    for key, arabic in entries:
        if key.lower() in seen:
            out.append(f"entered twice: {key!r}")
        seen.add(key.lower())
        counted = COUNT_KEY.match(key)
        if counted:
            # A counted form is never turned back into English.
            forms.setdefault(counted.group(1), set()).add(counted.group(2))
            wanted = [p for p in Placeholders(key)
                      if not (p == "%1" and counted.group(2) in ("zero", "one", "two"))]
            held = Placeholders(arabic)
            if any(p not in held for p in wanted) or "%1" not in key:
                out.append(f"placeholders differ: {key!r} -> {arabic!r}")
            continue
        other = english_of.setdefault(arabic.lower(), key)
        if other != key and not key.lower().startswith(other.lower()) and \
                not other.lower().startswith(key.lower()):
            out.append(f"one Arabic text for {other!r} and {key!r}: {arabic!r}")
        if key != key.strip() or arabic != arabic.strip():
            out.append(f"blank at an end (the language file trims it): {key!r}")
        if Placeholders(key) != Placeholders(arabic):
            out.append(f"placeholders differ: {key!r} -> {arabic!r}")
    for plural, have in forms.items():
        lacking = [f for f in NEEDED_FORMS if f not in have]
        if lacking:
            out.append(f"counted text without its forms {', '.join(lacking)}: {plural!r}")
    return out


def main(argv):
    mode = argv[1] if len(argv) > 1 else "check"
    entries = Read_TSV()
    if mode == "write":
        problems = Problems(entries)
        if problems:
            sys.exit("\n".join(problems))
        KV1.write_bytes(KV1_Bytes(entries))
        print(f"{KV1.relative_to(REPO)}: {len(entries)} entries")
        return 0
    known = {k.lower() for k, _ in entries} | {k.lower() for k in Read_Keep()}
    counted = {m.group(1).lower() for m in (COUNT_KEY.match(k) for k, _ in entries) if m}
    known |= counted
    for one, other in Counted_Pairs(REPO / "src").items():
        if other.lower() in counted:
            known.add(one.lower())
    texts = Source_Texts(REPO / "src")
    missing = {t: where for t, where in texts.items() if t.lower() not in known}
    if mode == "missing":
        for text, where in missing.items():
            print(f"{Escape(text)}\t\t# {where}")
        return 0
    failed = False
    problems = Problems(entries)
    if problems:
        failed = True
        print("ar.tsv:\n  " + "\n  ".join(problems))
    if KV1.read_bytes() != KV1_Bytes(entries):
        failed = True
        print("data/lng/ar.kv1 is not written from data/lng_source/ar.tsv: "
              "run python3 scripts/arabic_vocabulary.py write")
    if missing:
        failed = True
        print(f"{len(missing)} English texts of the program have no Arabic entry; add each to "
              "data/lng_source/ar.tsv and run this script's write (or, when it is never shown, "
              "add it to data/lng_source/keep_english.txt):")
        for text, where in missing.items():
            print(f"  {where}: {text!r}")
    kept = {k.lower() for k in Read_Keep()}
    untranslated = Set_Without_Translate(REPO / "src", kept)
    if untranslated:
        failed = True
        print(f"{len(untranslated)} texts are set on a widget after its window was translated; "
              "hand each through Translate:")
        for where, text in untranslated:
            print(f"  {where}: {text!r}")
    if not failed:
        print(f"{len(entries)} Arabic entries; all {len(texts)} texts of the program covered")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
