"""Cuts a font down to what the game can draw, for the browser build, and checks that the cut
font has every one of those characters (exit status 1, naming each one missing).

    web_glyphs.py FONT_IN FONT_OUT SOURCE...

The characters the game can draw: the ranges that numbers, names and the Arabic block need
whatever the texts say (printable ASCII, Latin-1, Arabic and its presentation forms, general
punctuation), every character of the layouts' texts (the .json files among SOURCE, and the
folders of them) and of the string literals of the C++ sources (.cpp and .h, their escapes
decoded), and the joined forms of each Arabic letter among them (the window's shaping writes
Arabic as presentation forms, lam-alef ligatures included). A character that the font itself
lacks is missing as well: the page would draw it as an empty box.
"""
import glob
import json
import logging
import os
import re
import sys
import unicodedata

# Drawn whatever the texts say: digits, scores, names, the Arabic block and its forms.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x600, 0x6FF), (0x750, 0x77F), (0x2000, 0x206F),
               (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)]

LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r'\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)')
SIMPLE = {'n': 10, 't': 9, 'r': 13, '0': 0, '\\': 92, '"': 34, "'": 39, '?': 63, 'a': 7, 'b': 8,
          'f': 12, 'v': 11}


def literal_text(body):
    """The text of a C++ string literal's body: escapes decoded, \\x bytes read as UTF-8."""
    out = bytearray()
    pos = 0
    for m in ESCAPE.finditer(body):
        out += body[pos:m.start()].encode('utf-8')
        e = m.group(1)
        if e[0] == 'x':
            out.append(int(e[1:], 16) & 0xFF)
        elif e[0] in 'uU':
            out += chr(int(e[1:], 16)).encode('utf-8')
        elif e[0] in '01234567':
            out.append(int(e, 8) & 0xFF)
        else:
            out.append(SIMPLE.get(e, ord(e)))
        pos = m.end()
    out += body[pos:].encode('utf-8')
    return out.decode('utf-8', errors='ignore')


def json_texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from json_texts(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_texts(v)


def source_files(sources):
    for s in sources:
        if os.path.isdir(s):
            for pattern in ('**/*.json', '**/*.cpp', '**/*.h'):
                yield from sorted(glob.glob(os.path.join(s, pattern), recursive=True))
        else:
            yield s


def texts_of(path):
    with open(path, encoding='utf-8') as f:
        content = f.read()
    if path.endswith('.json'):
        yield from json_texts(json.loads(content))
    else:
        for m in LITERAL.finditer(content):
            yield literal_text(m.group(1))


def joined_forms(letters):
    """The presentation forms the shaping writes for these letters: each letter's isolated,
    initial, medial and final forms, and the lam-alef ligatures of the alefs among them."""
    out = set()
    for cp in list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00)):
        d = unicodedata.decomposition(chr(cp)).split()
        if len(d) < 2 or d[0] not in ('<isolated>', '<initial>', '<medial>', '<final>'):
            continue
        parts = [int(x, 16) for x in d[1:]]
        lam_alef = len(parts) == 2 and parts[0] == 0x644 and 0xFEF5 <= cp <= 0xFEFC
        if (len(parts) == 1 or lam_alef) and all(p in letters for p in parts):
            out.add(cp)
    return out


def wanted(sources):
    """Every character the game draws from its texts (apart from the base ranges)."""
    chars = set()
    for path in source_files(sources):
        for text in texts_of(path):
            chars.update(ord(c) for c in text if c.isprintable() and ord(c) > 0x20)
    return chars | joined_forms(chars)


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        from fontTools import subset, ttLib
    except ImportError:
        print('web_glyphs: fontTools is missing (Debian package fonttools)', file=sys.stderr)
        return 2
    logging.getLogger('fontTools').setLevel(logging.ERROR)  # tables it drops, named one by one
    font_in, font_out, sources = argv[1], argv[2], argv[3:]
    needed = wanted(sources)
    unicodes = set(needed)
    for a, b in BASE_RANGES:
        unicodes.update(range(a, b + 1))

    options = subset.Options()
    options.layout_features = ['*']
    options.hinting = False
    options.desubroutinize = True
    options.notdef_outline = True
    font = ttLib.TTFont(font_in)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(font_out)), exist_ok=True)
    font.save(font_out)

    cmap = ttLib.TTFont(font_out).getBestCmap()
    missing = sorted(cp for cp in needed if cp not in cmap)
    if missing:
        for cp in missing:
            print('web_glyphs: %s has no U+%04X %s (%s), which the game draws' % (
                os.path.basename(font_out), cp, unicodedata.name(chr(cp), '?'), chr(cp)), file=sys.stderr)
        os.remove(font_out)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
