#!/usr/bin/env python3
"""Writes the index of the program's T… classes (screens, grids, the data
module, …) into docs/GLOSSARY.md between "<!-- @begin classindex -->" and
"<!-- @end classindex -->": one line per class with its header, its base
and the first sentence of the comment above it (or of its header's opening
comment).

    python3 scripts/gen-classindex.py
    python3 scripts/gen-classindex.py --check   (the tests run this)

With --check nothing is written: it fails when the index differs from the
headers under src/."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GLOSSARY = os.path.join(ROOT, "docs", "GLOSSARY.md")
BEGIN = "<!-- @begin classindex -->"
END = "<!-- @end classindex -->"
CLASS = re.compile(r"^(?:class|struct)\s+(T[A-Za-z0-9_]*)\s*(?:final\s*)?(?::\s*(?:public|protected|private)?\s*([A-Za-z0-9_:<>]+))?[^;]*$")


def first_sentence(lines):
    text = " ".join(l.strip() for l in lines).strip()
    text = re.sub(r"\s+", " ", text)
    # Up to the first full stop outside brackets.
    depth = 0
    end = len(text)
    for i, ch in enumerate(text):
        if ch in "([":
            depth += 1
        elif ch in ")]":
            depth = max(0, depth - 1)
        elif ch == "." and depth == 0 and (i + 1 == len(text) or text[i + 1] == " "):
            end = i + 1
            break
    return text[:end].rstrip(":;,").replace("|", "\\|")


def comment_above(lines, index):
    """The // comment lines right above lines[index]."""
    out = []
    i = index - 1
    while i >= 0 and lines[i].lstrip().startswith("//"):
        out.insert(0, lines[i].lstrip()[2:])
        i -= 1
    return out


def opening_comment(lines):
    out = []
    for line in lines:
        s = line.strip()
        if s.startswith("#pragma") or not s:
            if out:
                break
            continue
        if s.startswith("//"):
            out.append(s[2:])
        else:
            break
    return out


def classes():
    found = {}
    for base, _, files in os.walk(os.path.join(ROOT, "src")):
        for name in files:
            if not name.endswith(".h"):
                continue
            path = os.path.join(base, name)
            lines = open(path, encoding="utf-8").read().split("\n")
            for i, line in enumerate(lines):
                m = CLASS.match(line)
                if not m or line.rstrip().endswith(";"):
                    continue
                if not re.match(r"T[A-Z]|Tfrm|Tdm$", m.group(1)):
                    continue
                text = comment_above(lines, i) or opening_comment(lines)
                rel = os.path.relpath(path, ROOT)
                found[m.group(1)] = (rel, m.group(2) or "", first_sentence(text))
    return found


def index_text():
    rows = ["| Class | Header | Base | What it is |", "|---|---|---|---|"]
    for name, (rel, base, what) in sorted(classes().items(), key=lambda kv: kv[0].lower()):
        base_text = "`%s`" % base if base else ""
        if re.fullmatch(r"[A-Z]", base):
            base_text += " (template parameter)"
        rows.append("| `%s` | %s | %s | %s |" % (name, rel, base_text, what))
    return BEGIN + "\n" + "\n".join(rows) + "\n" + END


def main():
    text = open(GLOSSARY, encoding="utf-8").read()
    pattern = re.compile(re.escape(BEGIN) + r".*?" + re.escape(END), re.S)
    if not pattern.search(text):
        print("docs/GLOSSARY.md has no %s … %s section" % (BEGIN, END), file=sys.stderr)
        return 1
    updated = pattern.sub(lambda m: index_text(), text)
    if "--check" in sys.argv[1:]:
        if updated != text:
            print("The class index of docs/GLOSSARY.md differs from the headers under src/ "
                  "(run: python3 scripts/gen-classindex.py, and commit the result)", file=sys.stderr)
            return 1
        print("the class index of docs/GLOSSARY.md is as generated")
        return 0
    open(GLOSSARY, "w", encoding="utf-8").write(updated)
    print("wrote", GLOSSARY)
    return 0


sys.exit(main())
