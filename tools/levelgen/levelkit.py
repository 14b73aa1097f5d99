# levelkit: building blocks for the level, plank and skin templates (world units in, JSON out).
# Levels are written in canvas px under the play panel (100 px = 1 unit), planks in world units.
# Designs are drawn at a small scale (the lead 0.72 tall, the action between y -3 and 2.4) and
# blown up by SCALE about that band, so the lead and the puzzle fill the middle half of the screen.
import json
import math
import os

PX = 100.0
SCALE = 1.6
MID = -0.3  # design height that lands on the screen's middle
HALF_W = 5.4  # half the screen's width, world units
BOTTOM = -9.6


def X(x):
    return x * SCALE


def Y(y):
    return (y - MID) * SCALE


def L(v):
    return v * SCALE


def edge(x):
    """Scenery x, kept on the screen."""
    return max(-HALF_W, min(HALF_W, X(x)))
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
        self.outlines = []
        self.count = 0

    def _name(self, base):
        self.count += 1
        return f"{base}{self.count}"

    # --- scenery -------------------------------------------------------------------------------
    def _strip(self, x0, x1, top):
        """Screen x0, x1, surface and the box from it down to the bottom edge."""
        x0, x1, top = edge(x0), edge(x1), Y(top)
        return (x1 - x0, top - BOTTOM), ((x0 + x1) / 2, (top + BOTTOM) / 2)

    def ground(self, x0, x1, top, tag="ground"):
        """Grass-topped ground from x0 to x1 with its surface at `top`."""
        (w, h), (cx, cy) = self._strip(x0, x1, top)
        self.children.append({
            "name": self._name("ground"), "tag": tag, "position": [px(cx), px(cy)],
            "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.6}] + image("Sprites/Level/ground_fill", w, h),
            "children": [{"name": "top", "position": [0, px(h / 2 - L(0.3))], "components": image("Sprites/Level/ground_top", w, L(0.64))}]})

    def boardwalk(self, x0, x1, top):
        """Ground with a wooden deck: it pushes the lead along like a plank does."""
        (w, h), (cx, cy) = self._strip(x0, x1, top)
        self.children.append({
            "name": self._name("boardwalk"), "tag": "plankGround", "position": [px(cx), px(cy)],
            "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.6}] + image("Sprites/Level/ground_fill", w, h),
            "children": [{"name": "deck", "position": [0, px(h / 2 - L(0.16))], "components": image("Sprites/Planks/plank_wood_dark", w, L(0.32))}]})

    def wall(self, cx, cy, w, h, tag="ground", rot=0):
        cx, cy, w, h = X(cx), Y(cy), L(w), L(h)
        o = {"name": self._name("wall"), "tag": tag, "position": [px(cx), px(cy)],
             "components": [{"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.6}] + image("Sprites/Level/wall", w, h)}
        if rot:
            o["rotation"] = rot
        self.children.append(o)

    def block(self, cx, cy, s, stone=True, tag="ground"):
        cx, cy, s = X(cx), Y(cy), L(s)
        sprite = "Sprites/Level/block_stone" if stone else "Sprites/Level/block_crate"
        self.children.append({"name": self._name("block"), "tag": tag, "position": [px(cx), px(cy)],
                              "components": [{"type": "BoxCollider2D", "size": [px(s), px(s)], "friction": 0.6}] + image(sprite, s, s)})

    def special(self, name, at, size, components, sprite):
        """A kinematic special body of `size` centred at `at` (design units)."""
        w, h = L(size[0]), L(size[1])
        self.children.append({
            "name": name, "tag": "plankSpecial", "position": [px(X(at[0])), px(Y(at[1]))],
            "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic", "useAutoMass": True},
                           {"type": "BoxCollider2D", "size": [px(w), px(h)], "friction": 0.8}] + components
            + image(sprite, w, h)})

    def trigger(self, name, at, size):
        self.children.append({"name": name, "position": [px(X(at[0])), px(Y(at[1]))],
                              "components": [{"type": "BoxCollider2D", "size": [px(L(size[0])), px(L(size[1]))], "isTrigger": True}]})

    # --- points ----------------------------------------------------------------------------------
    def start(self, x, surface, left=False):
        """The lead stands on `surface` at x (its feet on it), facing right or left."""
        x = max(-HALF_W + 0.5, min(HALF_W - 0.5, X(x)))
        self.lead = {"name": "leadPoint", "position": [px(x), px(Y(surface) + LEAD_H / 2)]}
        if left:
            self.lead["rotation"] = [0, 180, 0]

    def end(self, x, surface, door=False):
        """The flag on `surface` at x. Its trigger is a low slab on the ground: the lead wins with
        its feet on the ground, not in mid-air as it passes."""
        off, on = ("door_closed", "door_open") if door else ("flag_off", "flag_on")
        x = max(-HALF_W + 0.6, min(HALF_W - 0.6, X(x)))
        fw, fh = 1.28 * FLAG, 1.92 * FLAG
        low, high = 0.3, 0.12  # the slab reaches that far below and above the surface
        self.end_obj = {
            "name": "endPoint", "tag": "endPoint", "position": [px(x), px(Y(surface) + fh / 2)],
            "components": [{"type": "BoxCollider2D", "size": [px(1.0), px(low + high)],
                            "offset": [0, px(-fh / 2 + (high - low) / 2)], "isTrigger": True},
                           {"type": "RectTransform", "size": [px(fw), px(fh)]},
                           {"type": "Toggle", "isOn": False, "interactable": False, "graphic": "on"}],
            "children": [{"name": "off", "components": image("Sprites/Level/" + off, fw, fh)},
                         {"name": "on", "components": image("Sprites/Level/" + on, fw, fh)}]}

    # --- the plank -------------------------------------------------------------------------------
    @staticmethod
    def plank_object(name, outline, holes=(), sprite=None, rotate=0):
        """A sliceable plank centred on its bounds (so the picture covers it), and its centre offset.
        Outline and offset come out at screen scale."""
        def turn(p):
            a = math.radians(rotate)
            return (L(p[0] * math.cos(a) - p[1] * math.sin(a)), L(p[0] * math.sin(a) + p[1] * math.cos(a)))
        paths = [[turn(p) for p in outline]] + [[turn(p) for p in h] for h in holes]
        xs = [p[0] for p in paths[0]]
        ys = [p[1] for p in paths[0]]
        cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
        paths = [[[round(p[0] - cx, 4), round(p[1] - cy, 4)] for p in path] for path in paths]
        if sprite is None:
            thin = max(ys) - min(ys) <= L(0.64) and max(xs) - min(xs) <= L(5.2)
            sprite = "Sprites/Planks/plank_wood" if thin else "Sprites/Planks/plank_square"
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
        """The sliceable plank: outline points relative to `at`, turned by `rotate` deg."""
        self.plank, (cx, cy) = self.plank_object("plank", outline, holes, sprite, rotate)
        self.plank_at = (X(at[0]) + cx, Y(at[1]) + cy)
        self.outlines = [[(p[0] + self.plank_at[0], p[1] + self.plank_at[1])
                          for p in self.plank["components"][1]["paths"][0]]]

    def set_planks(self, planks):
        """Several planks under one holder: [(at, outline), ...]."""
        kids = []
        self.outlines = []
        for i, (at, outline) in enumerate(planks):
            obj, (cx, cy) = self.plank_object("plank" + "ABCD"[i], outline)
            pos = (round(X(at[0]) + cx, 4), round(Y(at[1]) + cy, 4))
            obj["position"] = list(pos)
            kids.append(obj)
            self.outlines.append([(p[0] + pos[0], p[1] + pos[1]) for p in obj["components"][1]["paths"][0]])
        self.plank = {"name": "planks", "children": kids}
        self.plank_at = (0, 0)

    def hint(self, a, b):
        """The designer's own cut (design units), shown until the level has a stored solution."""
        self.tip_line((X(a[0]), Y(a[1])), (X(b[0]), Y(b[1])))

    def tip_line(self, a, b):
        """The hint: the first cut of a known solution, screen world units from a to b. Only the
        stretch across the plank shows, with a finger's margin either side."""
        self.tip = across(a, b, self.outlines, margin=0.7)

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


LEAD_H = L(0.72)  # the lead's collider height on screen
FLAG = SCALE * 0.85


def crossings(a, b, outlines):
    """Where segment a-b crosses the outlines' edges, as fractions along it."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    ts = []
    for poly in outlines:
        n = len(poly)
        for i in range(n):
            p, q = poly[i], poly[(i + 1) % n]
            ex, ey = q[0] - p[0], q[1] - p[1]
            den = dx * ey - dy * ex
            if abs(den) < 1e-12:
                continue
            t = ((p[0] - a[0]) * ey - (p[1] - a[1]) * ex) / den
            u = ((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / den
            if 0 <= t <= 1 and 0 <= u <= 1:
                ts.append(t)
    return ts


def crosses(a, b, outlines):
    return len(crossings(a, b, outlines)) >= 2


def across(a, b, outlines, margin):
    """The part of segment a-b that crosses the outlines, grown by `margin` at both ends (within a-b)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    ts = crossings(a, b, outlines)
    if length < 1e-6 or not ts:
        return a, b
    m = margin / length
    t0, t1 = max(0.0, min(ts) - m), min(1.0, max(ts) + m)
    return (a[0] + dx * t0, a[1] + dy * t0), (a[0] + dx * t1, a[1] + dy * t1)


def skin_json(k):
    frames = [f"Skins/skin{k}_walk{i}" for i in range(1, 5)]
    return {
        "name": f"skin{k}", "tag": "lead",
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 1, "gravityScale": 1, "linearDrag": 3.0,
             "angularDrag": 0.05, "freezeRotation": True},
            {"type": "CapsuleCollider2D", "size": [round(L(0.42), 4), round(L(0.72), 4)], "direction": "Vertical", "friction": 0.05},
            {"type": "LeadControl"}],
        "children": [{
            "name": "sprite", "position": [0, 0.0], "scale": round(L(0.6), 4),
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
