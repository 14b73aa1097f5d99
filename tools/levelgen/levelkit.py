# levelkit: building blocks for the level, plank and skin templates (world units in, JSON out).
# Levels are written in canvas px under the play panel (100 px = 1 unit), planks in world units.
import json
import math
import os

PX = 100.0
SORT_LEVEL = {"type": "Canvas", "overrideSorting": True, "sortingLayerName": "Background", "sortingOrder": 1}


def px(v):
    return round(v * PX, 2)


def image(sprite, w, h, color=None):
    comps = [{"type": "RectTransform", "size": [px(w), px(h)]},
             {"type": "Image", "sprite": sprite, "raycastTarget": False}]
    if color:
        comps[1]["color"] = color
    return comps


class Level:
    """One level: scenery, the lead's start, the end point, the plank and the tip line."""

    def __init__(self, idea, n=0):
        self.n = n  # set from the level's place in ORDER
        self.idea = idea
        self.children = []
        self.lead = None
        self.plank = None
        self.plank_at = (0, 0)
        self.tip = None
        self.count = 0

    def _name(self, base):
        self.count += 1
        return f"{base}{self.count}"

    # --- scenery -------------------------------------------------------------------------------
    def ground(self, x0, x1, top, bottom=-9.6, tag="ground"):
        """Grass-topped ground from x0 to x1 with its surface at `top`."""
        w, h = x1 - x0, top - bottom
        cx, cy = (x0 + x1) / 2, (top + bottom) / 2
        self.children.append({
            "name": self._name("ground"), "tag": tag, "position": [px(cx), px(cy)],
            "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.6}] + image("Sprites/Level/ground_fill", w, h),
            "children": [{"name": "top", "position": [0, px(h / 2 - 0.3)], "components": image("Sprites/Level/ground_top", w, 0.64)}]})

    def boardwalk(self, x0, x1, top, bottom=-9.6):
        """Ground with a wooden deck: it pushes the lead along like a plank does."""
        w, h = x1 - x0, top - bottom
        cx, cy = (x0 + x1) / 2, (top + bottom) / 2
        self.children.append({
            "name": self._name("boardwalk"), "tag": "plankGround", "position": [px(cx), px(cy)],
            "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.6}] + image("Sprites/Level/ground_fill", w, h),
            "children": [{"name": "deck", "position": [0, px(h / 2 - 0.16)], "components": image("Sprites/Planks/plank_wood_dark", w, 0.32)}]})

    def wall(self, cx, cy, w, h, tag="ground", rot=0):
        o = {"name": self._name("wall"), "tag": tag, "position": [px(cx), px(cy)],
             "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.6}] + image("Sprites/Level/wall", w, h)}
        if rot:
            o["rotation"] = rot
        self.children.append(o)

    def ledge(self, cx, top, w, h=0.5, stone=False, tag="ground", rot=0):
        """A floating platform with its surface at `top`."""
        sprite = "Sprites/Level/platform_stone" if stone else "Sprites/Level/platform"
        o = {"name": self._name("ledge"), "tag": tag, "position": [px(cx), px(top - h / 2)],
             "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.6}] + image(sprite, w, h)}
        if rot:
            o["rotation"] = rot
        self.children.append(o)

    def block(self, cx, cy, s, stone=True, tag="ground"):
        sprite = "Sprites/Level/block_stone" if stone else "Sprites/Level/block_crate"
        self.children.append({"name": self._name("block"), "tag": tag, "position": [px(cx), px(cy)],
                              "components": [{"type": "BoxCollider2D", "size": [px(s), px(s)], "friction": 0.6}] + image(sprite, s, s)})

    def deco(self, sprite, cx, bottom, w, h):
        self.children.append({"name": self._name("deco"), "position": [px(cx), px(bottom + h / 2)], "components": image(sprite, w, h)})

    def raw(self, obj):
        self.children.append(obj)

    # --- points ----------------------------------------------------------------------------------
    def start(self, x, surface, left=False):
        """The lead stands on `surface` at x (its body centre 0.36 above), facing right or left."""
        self.lead = {"name": "leadPoint", "position": [px(x), px(surface + 0.36)]}
        if left:
            self.lead["rotation"] = [0, 180, 0]

    def end(self, x, surface, door=False, w=1.0, h=1.9):
        off, on = ("door_closed", "door_open") if door else ("flag_off", "flag_on")
        self.end_obj = {
            "name": "endPoint", "tag": "endPoint", "position": [px(x), px(surface + 0.96)],
            "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "isTrigger": True},
                           {"type": "RectTransform", "size": [128, 192]},
                           {"type": "Toggle", "isOn": False, "interactable": False, "graphic": "on"}],
            "children": [{"name": "off", "components": image("Sprites/Level/" + off, 1.28, 1.92)},
                         {"name": "on", "components": image("Sprites/Level/" + on, 1.28, 1.92)}]}

    # --- the plank -------------------------------------------------------------------------------
    @staticmethod
    def plank_object(name, outline, holes=(), sprite=None, rotate=0):
        """A sliceable plank centred on its bounds (so the picture covers it), and its centre offset."""
        def turn(p):
            a = math.radians(rotate)
            return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a))
        paths = [[turn(p) for p in outline]] + [[turn(p) for p in h] for h in holes]
        xs = [p[0] for p in paths[0]]
        ys = [p[1] for p in paths[0]]
        cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
        paths = [[[round(p[0] - cx, 4), round(p[1] - cy, 4)] for p in path] for path in paths]
        if sprite is None:
            sprite = "Sprites/Planks/plank_wood" if max(ys) - min(ys) <= 0.64 and max(xs) - min(xs) <= 5.2 else "Sprites/Planks/plank_square"
        obj = {
            "name": name, "tag": "plank",
            "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "useAutoMass": True, "gravityScale": 1, "angularDrag": 0.2},
                {"type": "PolygonCollider2D", "paths": paths, "density": 1, "friction": 0.6},
                {"type": "SpriteRenderer", "sprite": sprite, "sortingLayerName": "Plank"},
                {"type": "SpriteMesh2D"},
                {"type": "Cleavix", "textureType": "Sprite"}]}
        return obj, (cx, cy)

    def set_plank(self, at, outline, holes=(), sprite=None, rotate=0):
        """The sliceable plank: outline points relative to `at` (world units), turned by `rotate` deg."""
        self.plank, (cx, cy) = self.plank_object("plank", outline, holes, sprite, rotate)
        self.plank_at = (at[0] + cx, at[1] + cy)

    def set_planks(self, planks):
        """Several planks under one holder: [(at, outline), ...] in world units."""
        kids = []
        for i, (at, outline) in enumerate(planks):
            obj, (cx, cy) = self.plank_object("plank" + "ABCD"[i], outline)
            obj["position"] = [round(at[0] + cx, 4), round(at[1] + cy, 4)]
            kids.append(obj)
        self.plank = {"name": "planks", "children": kids}
        self.plank_at = (0, 0)

    def tip_line(self, a, b):
        """The hint: the first cut of a known solution, world units from a to b."""
        self.tip = (a, b)

    # --- output ----------------------------------------------------------------------------------
    def level_json(self):
        kids = []
        a, b = self.tip if self.tip else ((-1, 0), (1, 0))
        cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        kids.append({"name": "tipLine", "active": False, "position": [px(cx), px(cy)], "rotation": round(ang, 2),
                     "components": [{"type": "Canvas", "overrideSorting": True, "sortingLayerName": "Effect", "sortingOrder": 0}]
                     + image("Sprites/Level/tip_line", length, 0.48, [1, 0.95, 0.4, 0.95])})
        kids.append({"name": "scissor", "active": False,
                     "components": [{"type": "Canvas", "overrideSorting": True, "sortingLayerName": "Effect", "sortingOrder": 1}]
                     + image("Sprites/UI/scissors", 1.0, 1.0)})
        kids.append(self.lead)
        kids.append({"name": "plankPoint", "position": [px(self.plank_at[0]), px(self.plank_at[1])]})
        kids.extend(self.children)
        kids.append(self.end_obj)
        return {"name": f"level{self.n}", "components": [SORT_LEVEL, {"type": "RectTransform", "size": [1080, 1920]}], "children": kids}


def skin_json(k):
    frames = [f"Skins/skin{k}_walk{i}" for i in range(1, 5)]
    return {
        "name": f"skin{k}", "tag": "lead",
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 1, "gravityScale": 1, "linearDrag": 3.0,
             "angularDrag": 0.05, "freezeRotation": True},
            {"type": "CapsuleCollider2D", "size": [0.42, 0.72], "direction": "Vertical", "friction": 0.05},
            {"type": "LeadControl"}],
        "children": [{
            "name": "sprite", "position": [0, 0.0], "scale": 0.6,
            "components": [
                {"type": "SpriteRenderer", "sprite": f"Skins/skin{k}_stand", "sortingLayerName": "Lead"},
                {"type": "SpriteAnimator", "parameters": {"isMove": False}, "defaultState": "stand",
                 "states": [{"name": "stand", "frames": [f"Skins/skin{k}_stand"], "frameRate": 1},
                            {"name": "walk", "frames": frames, "frameRate": 10, "loop": True}],
                 "transitions": [{"from": "stand", "to": "walk", "when": "isMove", "equals": True},
                                 {"from": "walk", "to": "stand", "when": "isMove", "equals": False}]}]}]}


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def rect(w, h, cx=0.0, cy=0.0):
    return [[cx - w / 2, cy - h / 2], [cx + w / 2, cy - h / 2], [cx + w / 2, cy + h / 2], [cx - w / 2, cy + h / 2]]


def circle(r, cx=0.0, cy=0.0, n=12):
    # Clockwise, as a hole.
    return [[round(cx + r * math.cos(-2 * math.pi * i / n), 4), round(cy + r * math.sin(-2 * math.pi * i / n), 4)] for i in range(n)]
