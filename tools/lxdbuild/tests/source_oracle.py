#!/usr/bin/env python3
"""Compares what a sample dictionary shows with its FreeDict source, read here on its own
as dictd serves it (the .index and the .dict.dz).

For every headword of both databases (or a seeded random sample of a large one) the
articles are parsed from the dictd text, and lxd_shown_text prints what the result list
shows of the headword's terms (expanded and laid out by the engine). Checked:
  translations  every translation of every sense line is shown;
  order         each sense's first translation comes before that sense's notes, examples
                and references, and after the previous sense's first translation
                (the headword's senses in the order dictd serves them);
  foreign       every word shown is a word of the headword's own articles (nothing
                filed under another headword), apart from the display's own words.
A headword failing a check must be on the reviewed list (DIFFERENCES: "name | database |
headword | check | reason"), and a listed headword that no longer fails fails the test.
Prints per database the share of headwords whose translations match and the share that
shows its first translation before any note, example or reference.

Usage: source_oracle.py SHOWN_TEXT_TOOL DICTD_DIR MODULE_DIR NAME DB1 DB2 DIFFERENCES SAMPLE
"""
import gzip
import random
import re
import subprocess
import sys

B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
LANGUAGES = {"eng": 1, "fra": 2, "spa": 3, "deu": 4, "ita": 5, "por": 6}
# Words the display writes itself: note heads, part-of-speech and gender marks are the
# source's own words and are found there.
# The builder marks as verbs the infinitives that a source leaves without a mark ("V").
# Abbreviations given after a headword show as "Also: ABBR".
DISPLAY_WORDS = {"syn", "opposites", "see", "also", "v"}
NOTE_HEADS = ("Synonyms:", "Synonym:", "Antonyms:", "Antonym:", "see:", "Note:")


def number(text):
    value = 0
    for ch in text:
        value = value * 64 + B64.index(ch)
    return value


def database(dictd, db):
    """(headwords, {headword: [article text]}): the headwords in the order of their first
    index line, each with its articles in index order. An article is filed under its own
    headword whatever index line (an abbreviation, a lower-cased key) leads to it, and
    served once."""
    data = gzip.open(f"{dictd}/freedict-{db}.dict.dz").read()
    grouped = {}
    order = []
    with open(f"{dictd}/freedict-{db}.index", encoding="utf-8") as index:
        for line in index:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or fields[0].startswith(("00database", "00-database")):
                continue
            start, size = number(fields[1]), number(fields[2])
            article = data[start:start + size].decode("utf-8")
            head = headword_of(article.lstrip("\n").split("\n", 1)[0])
            if head not in grouped:
                grouped[head] = []
                order.append(head)
            if article not in grouped[head]:
                grouped[head].append(article)
    return order, grouped


def squeeze(text):
    return " ".join(text.split())


def headword_of(first_line):
    """The headword: the first line up to the annotations (/pron/, <mark>, (ALT /pron/))."""
    line = first_line.strip()
    for m in re.finditer(r" (?=[/<(])", line):
        tail = line[m.start():]
        if re.fullmatch(r"(\s*(/[^/]*/|<[^<>]*>|\([^()]*\)))+\s*", tail):
            return line[:m.start()].strip()
    return line


def mark_of(article):
    """The marks of an article's headword line ("<n, masc>")."""
    return " ".join(re.findall(r"<[^<>]*>", article.lstrip("\n").split("\n", 1)[0]))


def translations(line):
    """The translations of a sense line: labels and marks removed, cut at top-level ", "/"; "."""
    line = re.sub(r"^\d+\.\s+", "", line.strip())
    line = re.sub(r"\s\d+\.$", "", line)                      # dictd's number of the next gloss
    line = re.sub(r"\[(?!\d+\])[^\[\]]{1,30}\]", " ", line)      # labels; [1] is text
    out, depth, piece = [], 0, ""
    for i, ch in enumerate(line):
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>" and depth:
            depth -= 1
        if depth == 0 and ch in ",;" and line[i + 1:i + 2] == " ":
            out.append(piece)
            piece = ""
            continue
        piece += ch
    out.append(piece)
    cleaned = [squeeze(re.sub(r"<[^<>]*>", " ", p)) for p in out]
    return [c for c in cleaned if c]


def senses(article):
    """[(translations, notes)] of an article. The first line under the headword, and every
    numbered line, is a sense line; a further unnumbered line explains the sense. Indented
    lines with a note head, quoted examples (indented twice) and the line under an example
    (its translation) are the notes of the sense above them."""
    lines = article.split("\n")
    while lines and not lines[0].strip():
        lines.pop(0)
    out = []
    pending = []            # notes before any sense line
    after_example = False
    for raw in lines[1:]:
        text = raw.strip()
        if not text:
            after_example = False
            continue
        if re.fullmatch(r"\d+\.", text):
            continue
        indent = len(raw) - len(raw.lstrip())
        notes = out[-1][1] if out else pending
        if indent >= 1 and text.startswith(NOTE_HEADS):
            head = next(h for h in NOTE_HEADS if text.startswith(h))
            body = squeeze(text[len(head):].replace("{", "").replace("}", ""))
            if body:
                notes.append(body)
            after_example = False
            continue
        if indent >= 2 and text.startswith('"'):
            end = text.find('"', 1)
            notes.append(text[1:end] if end > 0 else text[1:])
            after_example = True
            continue
        if indent >= 1 and after_example:
            after_example = False      # the example's translation
            continue
        after_example = False
        if (indent == 0 and re.match(r"\d+\.\s", text)) or not out:
            out.append((translations(text), []))
        # further unnumbered lines explain the sense: shown, not checked
    if pending and out:
        out[0][1][:0] = pending
    return out


def words(text):
    return [w.lower() for w in re.findall(r"[^\W\d_]+", text)]


def shown(tool, modules, language, headwords, max_lines=0):
    """{headword: [term text]} as the result list shows them."""
    run = subprocess.run([tool, str(language), str(max_lines)] + modules, input="\n".join(headwords) + "\n",
                         capture_output=True, text=True, check=True)
    out, current, term = {}, None, None
    for line in run.stdout.split("\n"):
        if line.startswith("= "):
            current = line[2:]
            out[current] = []
        elif line == "- term":
            out[current].append("")
        elif line.startswith("  ") and out.get(current):
            out[current][-1] += line[2:] + "\n"
    return out


def check(headword, articles, terms):
    """(failed checks, first translation before any note) of one headword."""
    failed = []
    all_senses = [s for a in articles for s in senses(a)]
    # Articles of one headword mark make one term, their senses in the source's order;
    # terms of different marks stand in the engine's order of parts of speech.
    groups = [mark_of(a) for a in articles for _ in senses(a)]
    text = "".join(terms)
    for trs, _ in all_senses:
        if any(t not in text for t in trs):
            failed.append("translations")
            break
    # Each sense's first translation before its notes, and after the previous sense's.
    cursor = {}
    for (trs, notes), group in zip(all_senses, groups):
        if not trs:
            continue
        placed = False
        for i, term in enumerate(terms):
            at = term.find(trs[0], cursor.get((group, i), 0))
            if at < 0:
                continue
            if all(term.find(n, at + len(trs[0])) >= 0 for n in notes):
                cursor[(group, i)] = at + len(trs[0])
                placed = True
                break
        if not placed:
            failed.append("order")
            break
    source_words = set(words(" ".join(articles))) | DISPLAY_WORDS
    if any(w not in source_words for w in words(text)):
        failed.append("foreign")
    first = None
    if all_senses and all_senses[0][0]:
        first = all_senses[0][0][0]
    notes = [n for _, ns in all_senses for n in ns]
    after_head = len(headword)          # a note may repeat words of the headword
    at = text.find(first, after_head) if first else -1
    before = at >= 0 and all(text.find(n, after_head) < 0 or text.find(n, after_head) > at for n in notes)
    return failed, before, [w for w in words(text) if w not in source_words][:5]


def main():
    tool, dictd, module_dir, name, db1, db2, differences, sample = sys.argv[1:9]
    import glob
    modules = sorted(glob.glob(f"{module_dir}/{name}.lxd") + glob.glob(f"{module_dir}/{name}-[0-9]*.lxd"))
    if not modules:
        print(f"FAIL no module {module_dir}/{name}.lxd (target sample_modules makes it)")
        return 1
    reviewed = {}
    with open(differences, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                parts = [p.strip() for p in line.split("|")]
                if len(parts) >= 5 and parts[0] == name:
                    reviewed[(parts[1], parts[2], parts[3])] = parts[4]
    status = 0
    seen, checked = set(), set()
    for db in (db1, db2):
        order, grouped = database(dictd, db)
        picks = order
        if int(sample) and len(order) > int(sample):
            where = {h: i for i, h in enumerate(order)}
            picks = sorted(random.Random(20261212).sample(order, int(sample)), key=where.get)
        language = LANGUAGES[db.split("-")[0]]
        result = shown(tool, modules, language, picks)
        matched = before_count = 0
        for h in picks:
            failed, before, strange = check(h, grouped[h], result.get(h, []))
            checked.add((db, h))
            matched += "translations" not in failed
            before_count += before
            for c in failed:
                key = (db, h, c)
                seen.add(key)
                if key not in reviewed:
                    status = 1
                    detail = f" ({', '.join(strange)})" if c == "foreign" else ""
                    print(f"FAIL {name} {db} {h!r}: {c}{detail}; shown: "
                          f"{' / '.join(t.strip() for t in result.get(h, []))[:300]!r}")
        n = len(picks)
        print(f"{name} {db}: {n} headwords, translations shown {matched} ({100.0 * matched / n:.1f} %), "
              f"first translation before any note {before_count} ({100.0 * before_count / n:.1f} %)")
    for key, reason in sorted(reviewed.items()):
        if (key[0], key[1]) in checked and key not in seen:
            status = 1
            print(f"FAIL {name} {key[0]} {key[1]!r}: {key[2]} is on the reviewed list ({reason}) but no longer differs")
    print(f"source_oracle {name}: {'passed' if status == 0 else 'FAILED'}")
    return status


if __name__ == "__main__":
    sys.exit(main())
