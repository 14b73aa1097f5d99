# levels: the thirty levels, one function each (world units: the screen is 10.8 x 19.2, centre 0,0;
# the play area is roughly y -5 to 4). Grass ground holds the lead still; wooden decks (boardwalk) and
# plank pieces push it along its facing; gaps down to the screen's bottom edge lose it.
from levelkit import Level, rect, circle

DESIGNS = {}


def level(fn):
    DESIGNS[fn.__name__] = fn
    return fn


def notch_gap(lv, x0, x1, top, notch=0.3, shoulder=0.6, deck=True, right_deck=True):
    """Ground either side of a gap from x0 to x1, with shoulders `notch` lower so a piece lying
    across them is flush with the ground."""
    make_l = lv.boardwalk if deck else lv.ground
    make_r = lv.boardwalk if right_deck else lv.ground
    make_l(-5.4, x0 - shoulder, top)
    lv.ground(x0 - shoulder, x0, top - notch)
    lv.ground(x1, x1 + shoulder, top - notch)
    make_r(x1 + shoulder, 5.4, top)


@level
def bridge():
    lv = Level("bridge: cut off an end so the rest falls flat across the gap")
    notch_gap(lv, -1.5, 1.5, -1.0)
    lv.start(-4.4, -1.0)
    lv.set_plank((0.0, 1.2), rect(4.4, 0.3))
    lv.end(4.2, -1.0)
    lv.tip_line((-1.6, 2.0), (-1.6, 0.4))
    return lv


@level
def drop():
    lv = Level("drop: cut at the ledge's edge so the lead steps down onto the flag")
    lv.ground(-5.4, -0.8, 0.5)
    lv.ground(-0.8, 1.4, -2.5)
    lv.start(-4.0, 0.8)
    lv.set_plank((-1.6, 0.65), rect(6.0, 0.3))
    lv.end(0.3, -2.5)
    lv.tip_line((-0.8, 1.6), (-0.8, -0.2))
    return lv


@level
def ramp():
    lv = Level("ramp: the far piece falls and leans into a slope down to the deck")
    lv.ground(-5.4, -1.2, 1.0)
    lv.ground(-1.2, 1.8, -3.0)
    lv.boardwalk(1.8, 5.4, -3.0)
    lv.start(-4.3, 1.3)
    lv.set_plank((-1.2, 1.15), rect(6.4, 0.3))
    lv.end(4.3, -3.0)
    lv.tip_line((-1.0, 2.0), (-1.0, 0.2))
    return lv


@level
def wedge():
    lv = Level("wedge: an angled cut drops a wedge into the notch as a step")
    lv.boardwalk(-5.4, -1.0, -1.0)
    lv.ground(-1.0, 1.0, -2.2)
    lv.boardwalk(1.0, 5.4, -1.0)
    lv.start(-4.5, -1.0)
    lv.set_plank((0.0, 1.6), rect(2.6, 1.4), sprite="Sprites/Planks/plank_square")
    lv.end(4.3, -1.0)
    lv.tip_line((-1.4, 2.4), (1.4, 0.8))
    return lv


@level
def pusher():
    lv = Level("pusher: a piece falls behind the lead and shoves it across the grass")
    lv.boardwalk(-5.4, -3.2, -1.5)
    lv.ground(-3.2, 2.8, -1.5)
    lv.boardwalk(2.8, 5.4, -1.5)
    lv.start(-4.4, -1.5)
    lv.set_plank((-1.0, 0.6), rect(0.4, 3.4), rotate=-20)
    lv.end(4.3, -1.5)
    lv.tip_line((-1.8, 0.0), (0.2, 0.6))
    return lv


@level
def fill():
    lv = Level("fill: drop the block into the pit and walk over it")
    lv.boardwalk(-5.4, -0.9, -1.5)
    lv.ground(-0.9, 0.9, -3.1)
    lv.boardwalk(0.9, 5.4, -1.5)
    lv.wall(-1.05, -2.3, 0.3, 1.6)
    lv.wall(1.05, -2.3, 0.3, 1.6)
    lv.start(-4.5, -1.5)
    lv.set_plank((0.0, 1.5), rect(1.5, 2.6), sprite="Sprites/Planks/plank_square")
    lv.end(4.3, -1.5)
    lv.tip_line((-1.2, 1.0), (1.2, 1.0))
    return lv


@level
def domino():
    lv = Level("domino: a tall post tips over and spans the gap")
    lv.boardwalk(-5.4, -1.0, -1.5)
    lv.boardwalk(2.0, 5.4, -1.5)
    lv.start(-4.6, -1.5)
    lv.set_plank((-1.35, 0.5), rect(0.5, 3.7))
    lv.end(4.3, -1.5)
    lv.tip_line((-2.0, 2.1), (-0.6, 1.9))
    return lv


@level
def one_stroke():
    lv = Level("one stroke, two planks: a single long cut frees both bridges")
    lv.boardwalk(-5.4, -3.8, -1.0)
    lv.ground(-3.8, -3.5, -1.3)
    lv.ground(-1.7, -1.4, -1.3)
    lv.boardwalk(-1.4, 0.6, -1.0)
    lv.ground(0.6, 0.9, -1.3)
    lv.ground(2.7, 3.0, -1.3)
    lv.boardwalk(3.0, 5.4, -1.0)
    lv.start(-4.7, -1.0)
    lv.set_planks([((-2.6, 0.6), rect(2.6, 0.3)), ((1.8, 2.0), rect(2.6, 0.3))])
    lv.end(4.5, -1.0)
    lv.tip_line((-4.0, 0.2), (3.6, 2.6))
    return lv


@level
def post():
    lv = Level("clear the way: cut the post low enough to step over its stump")
    lv.boardwalk(-5.4, 5.4, -1.5)
    lv.start(-4.5, -1.5)
    lv.set_plank((0.0, -0.3), rect(0.45, 2.4))
    lv.end(4.3, -1.5)
    lv.tip_line((-0.6, -1.35), (0.6, -1.3))
    return lv


@level
def holes():
    lv = Level("holes: the plank breaks where its holes are; keep the long part whole")
    notch_gap(lv, -2.0, 1.6, -1.0, shoulder=0.7)
    lv.start(-4.6, -1.0)
    lv.set_plank((0.0, 1.4), rect(5.4, 0.6), holes=[circle(0.18, -1.6, 0), circle(0.18, 0.9, 0), circle(0.18, 2.0, 0)])
    lv.end(4.4, -1.0)
    lv.tip_line((2.0, 2.2), (2.0, 0.6))
    return lv


@level
def special_lift():
    lv = Level("special: knock the red block down; touching it lifts the lead onto the deck")
    lv.boardwalk(-5.4, 1.7, -3.0)
    lv.boardwalk(1.7, 5.4, -0.7)
    lv.raw({"name": "special11", "tag": "plankSpecial", "position": [90, -160],
            "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic", "useAutoMass": True},
                           {"type": "BoxCollider2D", "size": [140, 50], "friction": 0.6},
                           {"type": "specialPlank11Control"},
                           {"type": "RectTransform", "size": [140, 50]},
                           {"type": "Image", "sprite": "Sprites/Planks/plank_red", "raycastTarget": False}]})
    lv.start(-4.6, -3.0)
    lv.set_plank((0.3, 1.0), rect(2.6, 0.3), rotate=-25)
    lv.end(4.3, -0.7)
    lv.tip_line((0.1, 2.0), (0.1, 0.0))
    return lv


@level
def instant_ride():
    lv = Level("instant start: the lead rides its own plank down to the deck")
    lv.ground(-5.4, -3.6, 1.0)
    lv.boardwalk(1.6, 5.4, -3.2)
    lv.start(-1.8, 1.3)
    lv.set_plank((-1.4, 1.15), rect(4.4, 0.3))
    lv.end(4.3, -3.2)
    lv.tip_line((0.4, 2.0), (0.4, 0.3))
    return lv


@level
def two_pushers():
    lv = Level("two pushers: one piece shoves the lead, the other keeps it going")
    lv.boardwalk(-5.4, -4.0, -2.0)
    lv.ground(-4.0, 3.4, -2.0)
    lv.boardwalk(3.4, 5.4, -2.0)
    lv.start(-4.6, -2.0)
    lv.set_plank((-2.6, 0.4), rect(0.4, 4.2), rotate=-30)
    lv.end(4.5, -2.0)
    lv.tip_line((-3.6, 0.9), (-1.6, 0.9))
    return lv


@level
def two_gaps():
    lv = Level("two gaps, one cut: both pieces must land as bridges")
    lv.boardwalk(-5.4, -3.4, -1.0)
    lv.ground(-3.4, -3.0, -1.3)
    lv.ground(-1.0, -0.4, -1.3)
    lv.ground(-0.4, 0.4, -1.0)
    lv.ground(0.4, 1.0, -1.3)
    lv.ground(3.0, 3.4, -1.3)
    lv.boardwalk(3.4, 5.4, -1.0)
    lv.start(-4.6, -1.0)
    lv.set_plank((0.0, 1.0), rect(6.6, 0.3))
    lv.end(4.5, -1.0)
    lv.tip_line((0.0, 1.8), (0.0, 0.2))
    return lv


@level
def l_fill():
    lv = Level("deep fill: an L-shaped piece must land upright in the shaft")
    lv.boardwalk(-5.4, -0.7, -1.0)
    lv.ground(-0.7, 0.7, -3.4)
    lv.boardwalk(0.7, 5.4, -1.0)
    lv.start(-4.6, -1.0)
    lv.set_plank((0.0, 1.6), [[-1.2, -1.2], [0.6, -1.2], [0.6, 1.2], [0.0, 1.2], [0.0, -0.6], [-1.2, -0.6]],
                 sprite="Sprites/Planks/plank_square")
    lv.end(4.4, -1.0)
    lv.tip_line((-1.6, -0.1), (1.0, 0.0))
    return lv


@level
def special_platform():
    lv = Level("moving platform: start the lead so it meets the blue platform over the gap")
    lv.boardwalk(-5.4, -2.4, -1.5)
    lv.boardwalk(2.6, 5.4, -1.5)
    lv.raw({"name": "platform16", "tag": "plankSpecial", "position": [-110, -175],
            "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "BoxCollider2D", "size": [260, 50], "friction": 0.8},
                           {"type": "specialPlank16Control", "moveToX": 110, "moveDuration": 2},
                           {"type": "RectTransform", "size": [260, 50]},
                           {"type": "Image", "sprite": "Sprites/Planks/plank_blue", "raycastTarget": False}]})
    lv.raw({"name": "endSpecial", "position": [110, -175],
            "components": [{"type": "BoxCollider2D", "size": [40, 120], "isTrigger": True}]})
    lv.start(-4.6, -1.5)
    lv.set_plank((0.0, 1.8), rect(3.0, 0.3))
    lv.end(4.4, -1.5)
    lv.tip_line((0.6, 2.6), (0.6, 1.0))
    return lv


@level
def domino_back():
    lv = Level("domino back: the post stands across the gap and must fall towards the lead")
    lv.boardwalk(-5.4, -1.4, -1.5)
    lv.boardwalk(1.4, 5.4, -1.5)
    lv.start(-4.6, -1.5)
    lv.set_plank((1.7, 0.5), rect(0.45, 3.8))
    lv.end(4.5, -1.5)
    lv.tip_line((1.0, 2.2), (2.4, 2.0))
    return lv


@level
def two_pits():
    lv = Level("two pits, one slab: cut blocks that drop into both pits and leave the path clear")
    lv.boardwalk(-5.4, -2.2, -1.0)
    lv.ground(-2.2, -1.0, -1.8)
    lv.boardwalk(-1.0, 1.0, -1.0)
    lv.ground(1.0, 2.2, -1.8)
    lv.boardwalk(2.2, 5.4, -1.0)
    lv.start(-4.7, -1.0)
    lv.set_plank((0.0, 1.4), rect(4.2, 0.8))
    lv.end(4.5, -1.0)
    lv.tip_line((-1.0, 2.2), (-1.0, 0.6))
    return lv


@level
def three_gaps():
    lv = Level("three gaps: one long plank must become three bridges")
    lv.boardwalk(-5.4, -3.5, -1.0)
    for x0 in (-3.5, -0.9, 1.7):
        lv.ground(x0, x0 + 0.3, -1.3)             # the shoulders either side of each gap
        lv.ground(x0 + 1.5, x0 + 1.8, -1.3)
    lv.boardwalk(-1.7, -0.9, -1.0)
    lv.boardwalk(0.9, 1.7, -1.0)
    lv.boardwalk(3.5, 5.4, -1.0)
    lv.start(-4.8, -1.0)
    lv.set_plank((0.0, 1.2), rect(8.6, 0.3))
    lv.end(4.5, -1.0)
    lv.tip_line((-2.6, 2.0), (-2.6, 0.4))
    return lv

@level
def push_and_bridge():
    lv = Level("push and bridge: shove the lead off the grass, then bridge the gap")
    lv.boardwalk(-5.4, -4.6, -1.0)
    lv.ground(-4.6, -0.8, -1.0)
    lv.ground(-0.8, -0.5, -1.3)
    lv.ground(1.9, 2.2, -1.3)
    lv.boardwalk(2.2, 5.4, -1.0)
    lv.start(-4.9, -1.0)
    lv.set_plank((-1.0, 1.6), [[-2.6, -0.15], [2.2, -0.15], [2.2, 0.15], [-2.3, 0.15], [-2.3, 1.6], [-2.6, 1.6]])
    lv.end(4.5, -1.0)
    lv.tip_line((-2.0, 2.0), (-2.0, 1.0))
    return lv


@level
def holed_shaft():
    lv = Level("holes and a shaft: the holed block is too tall; trim it so it fills the shaft flush")
    lv.boardwalk(-5.4, -1.1, -1.0)
    lv.ground(-1.1, 1.1, -2.6)
    lv.boardwalk(1.1, 5.4, -1.0)
    lv.start(-4.6, -1.0)
    lv.set_plank((0.0, 2.0), rect(2.0, 2.6), holes=[circle(0.3, -0.4, 0.5), circle(0.3, 0.4, -0.5)])
    lv.end(4.4, -1.0)
    lv.tip_line((-1.4, 1.7), (1.4, 1.7))
    return lv


@level
def triangle():
    lv = Level("wedge: cut the triangle so a piece fits the V-shaped notch")
    lv.boardwalk(-5.4, -1.2, -1.0)
    lv.boardwalk(1.2, 5.4, -1.0)
    lv.ground(-1.2, -0.4, -2.0)
    lv.ground(0.4, 1.2, -2.0)
    lv.ground(-0.4, 0.4, -2.6)
    lv.start(-4.6, -1.0)
    lv.set_plank((0.2, 1.4), [[-1.6, -0.8], [1.6, -0.8], [0.0, 1.0]], sprite="Sprites/Planks/plank_square")
    lv.end(4.4, -1.0)
    lv.tip_line((-1.8, -0.2), (1.8, 0.0))
    return lv


@level
def uphill():
    lv = Level("uphill: make a ramp for the lead to climb to the high deck")
    lv.boardwalk(-5.4, 0.6, -3.0)
    lv.boardwalk(2.0, 5.4, -1.4)
    lv.ground(0.6, 2.0, -3.0)
    lv.start(-4.6, -3.0)
    lv.set_plank((0.6, 0.2), rect(0.35, 3.4), rotate=-35)
    lv.end(4.4, -1.4)
    lv.tip_line((-0.6, 0.7), (1.4, 1.1))
    return lv


@level
def valley():
    lv = Level("valley: get down into it, then lean a piece on the far wall as a ramp up")
    lv.boardwalk(-5.4, -1.8, 0.0)
    lv.boardwalk(-1.8, 1.6, -3.0)
    lv.boardwalk(1.6, 5.4, -0.6)
    lv.start(-4.6, 0.0)
    lv.set_plank((0.2, 1.6), rect(5.6, 0.3))
    lv.end(4.4, -0.6)
    lv.tip_line((-2.4, 2.4), (-2.4, 0.8))
    return lv


@level
def slanted():
    lv = Level("slanted: the plank hangs at an angle; aim the cut so the piece lands level")
    notch_gap(lv, -1.8, 1.4, -1.0, shoulder=0.7)
    lv.start(-4.6, -1.0)
    lv.set_plank((0.0, 1.6), rect(5.0, 0.3), rotate=25)
    lv.end(4.4, -1.0)
    lv.tip_line((-1.2, 2.2), (-0.2, 0.0))
    return lv


@level
def tee():
    lv = Level("T-plank: the crossbar must lose its stem before it can bridge")
    notch_gap(lv, -1.6, 1.6, -1.0)
    lv.start(-4.6, -1.0)
    lv.set_plank((0.0, 1.4), [[-2.3, 0.0], [2.3, 0.0], [2.3, 0.3], [-2.3, 0.3]] if False else
                 [[-0.2, -1.6], [0.2, -1.6], [0.2, 0.0], [2.3, 0.0], [2.3, 0.3], [-2.3, 0.3], [-2.3, 0.0], [-0.2, 0.0]])
    lv.end(4.4, -1.0)
    lv.tip_line((-0.8, -0.2), (0.8, -0.2))
    return lv


@level
def launch():
    lv = Level("launch: run the long piece and leap the wide gap")
    lv.ground(-5.4, -1.0, 0.0)
    lv.boardwalk(2.9, 5.4, -1.2)
    lv.start(-4.8, 0.3)
    lv.set_plank((-2.0, 0.15), rect(6.4, 0.3))
    lv.end(4.4, -1.2)
    lv.tip_line((0.8, 1.0), (0.8, -0.6))
    return lv


@level
def seesaw():
    lv = Level("seesaw: the plank rests on a rock; cut it so the long side tips down as a ramp")
    lv.ground(-5.4, -2.0, 0.4)
    lv.ground(-2.0, 5.4, -3.0)
    lv.boardwalk(2.6, 5.4, -3.0)
    lv.block(0.4, -2.5, 1.0)
    lv.start(-4.6, 0.4)
    lv.set_plank((-1.6, 0.55), rect(7.0, 0.3), rotate=0)
    lv.end(4.4, -3.0)
    lv.tip_line((-2.0, 1.4), (-2.0, -0.3))
    return lv


@level
def gauntlet():
    lv = Level("gauntlet: a pusher, a bridge and a fill, in turn")
    lv.boardwalk(-5.4, -4.7, -0.5)
    lv.ground(-4.7, -2.4, -0.5)
    lv.ground(-2.4, -2.1, -0.8)
    lv.ground(-0.3, 0.0, -0.8)
    lv.boardwalk(0.0, 1.4, -0.5)
    lv.ground(1.4, 2.4, -2.0)
    lv.boardwalk(2.4, 5.4, -0.5)
    lv.start(-5.0, -0.5)
    lv.set_plank((-1.0, 2.0), rect(7.4, 0.35))
    lv.end(4.5, -0.5)
    lv.tip_line((-3.2, 2.8), (-3.2, 1.2))
    return lv


@level
def holed_beam():
    lv = Level("finale: a holed beam over two gaps, and the deck is far")
    lv.boardwalk(-5.4, -3.8, -1.0)
    lv.ground(-3.8, -3.5, -1.3)
    lv.ground(-1.3, -1.0, -1.3)
    lv.ground(-1.0, 0.2, -1.0)
    lv.ground(0.2, 0.5, -1.3)
    lv.ground(2.9, 3.2, -1.3)
    lv.boardwalk(3.2, 5.4, -1.0)
    lv.start(-4.7, -1.0)
    lv.set_plank((-0.4, 1.4), rect(7.2, 0.5), holes=[circle(0.15, -2.4, 0), circle(0.15, -0.3, 0), circle(0.15, 1.7, 0)])
    lv.end(4.5, -1.0)
    lv.tip_line((-0.6, 2.2), (-0.6, 0.6))
    return lv


# Level numbers: easy to hard, with the special planks on 11 and 16 and four slices on 18-21 and 29.
ORDER = [
    post, ramp, drop, seesaw, two_gaps, tee,
    slanted, bridge, two_pushers, triangle, special_lift, instant_ride,
    pusher, valley, fill, special_platform, l_fill, two_pits,
    three_gaps, push_and_bridge, holed_shaft, holes, uphill, domino,
    domino_back, holed_beam, launch, one_stroke, gauntlet, wedge]
LEVELS = ORDER
