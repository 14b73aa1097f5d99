#!/usr/bin/env python3
# Writes the game's SVG art sources under assets/art/ and the resource list assets/art/README.md.
# Run it after changing a picture's code: python3 tools/gen-art/make_art.py  (the build only renders the SVGs).
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)

import characters  # noqa: E402
import scenery  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
ART = os.path.join(ROOT, 'assets', 'art')


class Sheet:
    def __init__(self):
        self.items = []  # (section, resource path, w, h, description, svg)

    def add(self, section, res, w, h, desc, svg):
        assert not any(i[1] == res for i in self.items), res
        self.items.append((section, res, w, h, desc, svg))


def main():
    sheet = Sheet()
    ui.add_skins(sheet)
    scenery.add_all(sheet)
    ui.add_all(sheet)

    written = 0
    keep = set()
    for _, res, _, _, _, svg in sheet.items:
        dst = os.path.join(ART, res + '.svg')
        keep.add(os.path.normpath(dst))
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        old = open(dst).read() if os.path.exists(dst) else None
        if old != svg:  # untouched files keep their time stamps: the build re-renders only what changed
            with open(dst, 'w') as f:
                f.write(svg)
            written += 1
    # drop sources of pictures that no longer exist
    for dirpath, _, files in os.walk(ART):
        for fn in files:
            p = os.path.normpath(os.path.join(dirpath, fn))
            if fn.endswith('.svg') and p not in keep:
                os.remove(p)
    with open(os.path.join(ART, 'README.md'), 'w') as f:
        f.write(ui.readme(sheet.items))
    print(f'{len(sheet.items)} pictures, {written} changed')


if __name__ == '__main__':
    main()
