# make_levels: writes assets/Skins/skin1..6.json and assets/Levels/level1..30.json, plank1..30.json.
# Run from anywhere: python3 tools/levelgen/make_levels.py; then commit the JSON with this script.
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelkit import Level, skin_json, write  # noqa: E402
from levels import LEVELS  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def first_cut(n):
    """The first stroke of the stored solution, in world units: the level's tip line shows it."""
    path = os.path.join(ROOT, "assets", "solutions", f"level{n}.json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        events = json.load(f)["events"]
    down = next(e for e in events if e["type"] == "down")
    up = next(e for e in events if e["type"] == "up")
    world = lambda e: ((e["x"] - 540) / 100.0, (960 - e["y"]) / 100.0)
    return world(down), world(up)


def main():
    for k in range(1, 7):
        write(os.path.join(ROOT, "assets", "Skins", f"skin{k}.json"), skin_json(k))
    built = {}
    for number, make in enumerate(LEVELS, start=1):
        lv = make()
        lv.n = number
        tip = first_cut(number)
        if tip:
            lv.tip_line(*tip)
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
