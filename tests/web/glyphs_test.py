"""The font cutting of the browser build (scripts/lib/web_glyphs.py): the page's fonts keep every
character the game draws, and the build fails, naming the character, when a font lacks one that
a layout or a source's string writes (plainly, as an escape, or as the joined form the shaping
makes of an Arabic letter).

    /usr/bin/python3 tests/web/glyphs_test.py      (needs fontTools: Debian package fonttools)
"""
import logging
import os
import subprocess
import sys
import tempfile

from fontTools import subset, ttLib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
TOOL = os.path.join(ROOT, 'scripts', 'lib', 'web_glyphs.py')
FONTS = '/usr/share/fonts/truetype/dejavu'
logging.getLogger('fontTools').setLevel(logging.ERROR)  # the tables it drops, one by one
failures = []


def check(ok, text):
    print('glyphs test: %s: %s' % ('ok' if ok else 'FAIL', text))
    if not ok:
        failures.append(text)


def cut(font_in, font_out, sources):
    run = subprocess.run([sys.executable, TOOL, font_in, font_out] + sources,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return run.returncode, run.stderr


def without(font_in, font_out, codepoint):
    """A copy of the font that lacks one character."""
    font = ttLib.TTFont(font_in)
    keep = sorted(cp for cp in font.getBestCmap() if cp != codepoint)
    options = subset.Options()
    options.layout_features = ['*']
    s = subset.Subsetter(options)
    s.populate(unicodes=keep)
    s.subset(font)
    font.save(font_out)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        # The page's own fonts from the game's own texts: nothing missing, and the characters
        # outside the fixed ranges are in.
        for name in ('DejaVuSans', 'DejaVuSans-Bold'):
            out = os.path.join(tmp, name + '.ttf')
            status, err = cut(os.path.join(FONTS, name + '.ttf'), out,
                              [os.path.join(ROOT, 'src'), os.path.join(ROOT, 'assets', 'layout')])
            check(status == 0, '%s cut from the game\'s texts (%s)' % (name, err.strip() or 'no complaint'))
            if status == 0:
                cmap = ttLib.TTFont(out).getBestCmap()
                for cp in (0x2713, 0x2212, 0xFEFB, 0x0628):
                    check(cp in cmap, '%s keeps U+%04X' % (name, cp))

        # A font that lacks what a text writes: the cut fails and names the character.
        regular = os.path.join(FONTS, 'DejaVuSans.ttf')
        cases = [
            # (character the font lacks, file name, its text, how the text writes it)
            (0x2713, 'menu.json', '{"root": {"label": {"text": "\u2713"}}}', 'a layout\'s tick'),
            (0x2212, 'cues.cpp', 'auto s = "\\u2212" + n;', 'a \\u escape in a source'),
            (0x00D7, 'ads.cpp', 'text("\\xC3\\x97");', 'UTF-8 bytes as \\x escapes'),
            (0xFEFB, 'luck.cpp', 'const char* no = "\u0644\u0627";', 'lam-alef, joined by the shaping'),
            (0xFE91, 'board.h', '{"\u0628\u0627\u0628"}', 'an initial beh, joined by the shaping'),
        ]
        for cp, name, text, how in cases:
            font = os.path.join(tmp, 'without-%04X.ttf' % cp)
            without(regular, font, cp)
            source = os.path.join(tmp, 'src-%04X' % cp)
            os.makedirs(source)
            with open(os.path.join(source, name), 'w', encoding='utf-8') as f:
                f.write(text)
            out = os.path.join(tmp, 'cut-%04X.ttf' % cp)
            status, err = cut(font, out, [source])
            check(status == 1 and ('U+%04X' % cp) in err and not os.path.exists(out),
                  'a font without U+%04X fails the cut for %s (status %d: %s)' % (cp, how, status, err.strip()))

        # The same font, with a text that does not write the character: the cut passes.
        font = os.path.join(tmp, 'without-2713.ttf')
        source = os.path.join(tmp, 'plain')
        os.makedirs(source)
        with open(os.path.join(source, 'menu.json'), 'w', encoding='utf-8') as f:
            f.write('{"root": {"label": {"text": "Play"}}}')
        status, err = cut(font, os.path.join(tmp, 'plain.ttf'), [source])
        check(status == 0, 'a font without the tick passes when no text writes one (%s)' % (err.strip() or 'no complaint'))

    passed = 'passed' if not failures else 'FAILED'
    print('glyphs test: %s' % passed)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
