# make_levels: writes assets/Skins/skin1..6.json and assets/Levels/level1..30.json, plank1..30.json.
# Run from anywhere: python3 tools/levelgen/make_levels.py; then commit the JSON with this script.
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelkit import crosses, skin_json, write  # noqa: E402
from levels import LEVELS  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def strokes(n):
    """The strokes of the stored solution, in world units, in order."""
    path = os.path.join(ROOT, "assets", "solutions", f"level{n}.json")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        events = json.load(f)["events"]
    world = lambda e: ((e["x"] - 540) / 100.0, (960 - e["y"]) / 100.0)
    downs = [world(e) for e in events if e["type"] == "down"]
    ups = [world(e) for e in events if e["type"] == "up"]
    return list(zip(downs, ups))


def main():
    for k in range(1, 7):
        write(os.path.join(ROOT, "assets", "Skins", f"skin{k}.json"), skin_json(k))
    built = {}
    for number, make in enumerate(LEVELS, start=1):
        lv = make()
        lv.n = number
        # The tip line shows the solution's first stroke that cuts the plank (a miss before it cuts nothing).
        cuts = [s for s in strokes(number) if crosses(s[0], s[1], lv.outlines)]
        if cuts:
            lv.tip_line(*cuts[0])
        built[number] = lv
    for n in range(1, 31):
        lv = built.get(n)
        if lv is None:
            raise SystemExit(f"level {n} is missing")
        write(os.path.join(ROOT, "assets", "Levels", f"level{n}.json"), lv.level_json())
        write(os.path.join(ROOT, "assets", "Levels", f"plank{n}.json"), lv.plank)
    print("wrote 6 skins and", len(built), "levels")


if __name__ == "__main__":
    main()
