# levels: the thirty levels, one function each, in design units (levelkit scales them up to the
# screen: x within +-3.3, the action between y -3.3 and 2.7, the lead 0.72 tall). Grass ground holds
# the lead still; wooden decks (boardwalk) and plank pieces push it along its facing; gaps down to
# the screen's bottom edge lose it. The lead always starts on scenery, never on the plank.
from levelkit import X, Level, rect, circle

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
    notch_gap(lv, -1.3, 1.3, -1.0, shoulder=0.6)
    lv.start(-2.9, -1.0)
    lv.set_plank((0.0, 1.2), rect(3.9, 0.3))
    lv.end(2.9, -1.0)
    lv.hint((-1.6, 2.0), (-1.6, 0.4))
    return lv


@level
def drop():
    lv = Level("drop: cut at the ledge's edge so the lead steps down onto the flag")
    lv.boardwalk(-5.4, -2.3, 0.5)
    lv.ground(-2.3, -0.8, 0.2)  # the plank lies flush in this notch
    lv.boardwalk(-0.8, 0.2, -2.5)
    lv.ground(0.2, 2.0, -2.5)
    lv.start(-2.9, 0.5)
    lv.set_plank((-0.55, 0.35), rect(3.5, 0.3))
    lv.end(0.5, -2.5)
    lv.hint((-0.8, 1.6), (-0.8, -0.2))
    return lv


@level
def ramp():
    lv = Level("ramp: the far piece falls and leans into a slope down to the deck")
    lv.boardwalk(-5.4, -2.4, 1.0)
    lv.ground(-2.4, -1.2, 0.7)
    lv.ground(-1.2, 0.6, -3.0)
    lv.boardwalk(0.6, 5.4, -3.0)
    lv.start(-2.9, 1.0)
    lv.set_plank((0.2, 0.85), rect(5.2, 0.3))
    lv.end(2.8, -3.0)
    lv.hint((-1.0, 2.0), (-1.0, 0.2))
    return lv


@level
def wedge():
    lv = Level("wedge: an angled cut leaves a wedge against the step as a ramp up")
    lv.boardwalk(-5.4, 0.6, -1.5)
    lv.boardwalk(0.6, 5.4, -1.0)  # a step too high to walk up
    lv.start(-2.9, -1.5)
    lv.set_plank((-0.62, -0.6), rect(2.4, 0.5), sprite="Sprites/Planks/plank_square")
    lv.end(2.9, -1.0)
    lv.hint((0.9, -0.3), (-1.7, -1.4))
    return lv


@level
def pusher():
    lv = Level("pusher: the post behind the lead falls and shoves it across the grass")
    lv.boardwalk(-5.4, -2.2, -1.5)
    lv.ground(-2.2, 2.2, -1.5)
    lv.boardwalk(2.2, 5.4, -1.5)
    lv.start(-0.55, -1.5)  # far enough that only a long piece, cut low, reaches it
    lv.set_plank((-2.6, 0.1), rect(0.4, 3.0), rotate=-10)
    lv.end(2.9, -1.5)
    lv.hint((-3.3, -0.3), (-1.9, -0.6))
    return lv


@level
def fill():
    lv = Level("fill: drop the block into the pit and walk over it")
    lv.boardwalk(-5.4, -0.9, -1.5)
    lv.ground(-0.9, 0.9, -3.1)
    lv.boardwalk(0.9, 5.4, -1.5)
    lv.wall(-1.05, -2.3, 0.3, 1.6)
    lv.wall(1.05, -2.3, 0.3, 1.6)
    lv.start(-2.9, -1.5)
    lv.set_plank((0.0, 0.3), rect(1.7, 1.6), sprite="Sprites/Planks/plank_square")
    lv.end(2.9, -1.5)
    lv.hint((-1.2, 1.0), (1.2, 1.0))
    return lv


@level
def domino():
    lv = Level("domino: cut the post at the deck; it tips over and spans the gap")
    lv.boardwalk(-5.4, -1.85, -1.5)
    lv.ground(-1.85, -1.05, -2.3)  # the post stands in a socket, so its stump stays below the deck
    lv.boardwalk(-1.05, -0.8, -1.5)
    lv.boardwalk(1.3, 5.4, -1.5)
    lv.start(-2.9, -1.5)
    lv.set_plank((-1.236, -0.166), rect(0.5, 4.2), rotate=-12)  # leaning enough to tip the right way
    lv.end(2.9, -1.5)
    lv.hint((-2.2, -1.3), (-0.4, -1.3))
    return lv


@level
def one_stroke():
    lv = Level("one stroke, two planks: a single long cut frees both bridges")
    lv.boardwalk(-5.4, -2.8, -1.0)
    lv.ground(-2.8, -2.6, -1.3)
    lv.ground(-1.4, -1.2, -1.3)
    lv.boardwalk(-1.2, 0.6, -1.0)
    lv.ground(0.6, 0.8, -1.3)
    lv.ground(2.0, 2.2, -1.3)
    lv.boardwalk(2.2, 5.4, -1.0)
    lv.start(-3.1, -1.0)
    lv.set_planks([((-1.9, 0.0), rect(1.9, 0.3)), ((1.5, 1.0), rect(1.9, 0.3))])
    lv.end(3.0, -1.0)
    lv.hint((-4.0, 0.2), (3.6, 2.6))
    return lv


@level
def post():
    lv = Level("clear the way: cut the post low enough to step over its stump")
    lv.boardwalk(-5.4, 5.4, -1.5)
    lv.start(-2.9, -1.5)
    lv.set_plank((0.0, -0.5), rect(0.35, 2.0))
    lv.end(2.9, -1.5)
    lv.hint((-0.6, -1.35), (0.6, -1.3))
    return lv


@level
def holes():
    lv = Level("holes: only a cut near the far end leaves a part long enough to bridge")
    notch_gap(lv, -1.7, 1.5, -1.0, notch=0.6, shoulder=0.75)
    lv.start(-2.95, -1.0)
    lv.set_plank((0.2, 0.3), rect(4.6, 0.6), holes=[circle(0.18, -1.5, 0), circle(0.18, 0.8, 0), circle(0.18, 1.8, 0)])
    lv.end(2.95, -1.0)
    lv.hint((2.0, 1.2), (2.0, -0.6))
    return lv


@level
def special_lift():
    lv = Level("special: knock the red block down; touching it lifts the lead onto the deck")
    lv.boardwalk(-5.4, 1.2, -3.0)
    lv.ground(1.2, 1.7, -3.5)  # the red block drops flush into this pit
    lv.boardwalk(1.7, 5.4, -1.6)
    lv.special("special11", (1.45, -1.8), (0.48, 0.5), [{"type": "specialPlank11Control"}], "Sprites/Planks/plank_red")
    lv.start(-2.9, -3.0)
    lv.set_plank((1.735, -1.4), rect(1.3, 0.3))  # lying on the block and the deck: any cut frees a piece onto it
    lv.end(3.0, -1.6)
    lv.hint((2.0, -0.5), (2.0, -2.3))
    return lv


@level
def instant_ride():
    lv = Level("instant start: the lead rides its own plank down to the deck")
    lv.boardwalk(-5.4, -2.2, 1.0)
    lv.ground(-2.2, -1.6, 0.7)  # the plank's end lies flush in this notch
    lv.boardwalk(0.1, 5.4, -3.2)
    lv.start(-2.7, 1.0)
    lv.set_plank((0.0, 0.85), rect(4.4, 0.3))
    lv.end(2.9, -3.2)
    lv.hint((0.4, 2.0), (0.4, 0.3))
    return lv


@level
def two_pushers():
    lv = Level("two pushers: the post behind the lead breaks in two; both pieces shove it over the grass")
    lv.boardwalk(-5.4, -2.3, -2.0)
    lv.ground(-2.3, 1.9, -2.0)
    lv.boardwalk(1.9, 5.4, -2.0)
    lv.start(-1.7, -2.0)
    lv.set_plank((-2.5, -0.1), rect(0.45, 3.6), rotate=-26)
    lv.end(3.0, -2.0)
    lv.hint((-3.3, -0.3), (-1.9, -0.6))
    return lv


@level
def two_gaps():
    lv = Level("two gaps, one cut: both pieces land in the trench as bridges")
    lv.boardwalk(-5.4, -2.8, -1.0)
    lv.ground(-2.8, -2.3, -1.3)  # one trench the plank's depth, cut by two gaps
    lv.ground(-1.1, 1.1, -1.3)
    lv.ground(2.3, 2.8, -1.3)
    lv.boardwalk(2.8, 5.4, -1.0)
    lv.start(-3.05, -1.0)
    lv.set_plank((0.0, 0.5), rect(5.4, 0.3))
    lv.end(3.05, -1.0)
    lv.hint((0.0, 1.8), (0.0, 0.2))
    return lv


@level
def l_fill():
    lv = Level("deep fill: an L-shaped piece must land upright in the shaft")
    lv.boardwalk(-5.4, -0.45, -1.0)
    lv.ground(-0.45, 0.45, -3.4)
    lv.boardwalk(0.45, 5.4, -1.0)
    lv.start(-2.9, -1.0)
    lv.set_plank((-0.3, 1.6), [[-1.2, -1.2], [0.6, -1.2], [0.6, 1.2], [0.0, 1.2], [0.0, -0.6], [-1.2, -0.6]],
                 sprite="Sprites/Planks/plank_square")
    lv.end(2.9, -1.0)
    lv.hint((-1.6, -0.1), (1.0, 0.0))
    return lv


@level
def special_platform():
    lv = Level("moving platform: start the lead so it meets the blue platform over the gap")
    lv.boardwalk(-5.4, -1.75, -1.5)
    lv.boardwalk(1.75, 5.4, -1.5)
    lv.special("platform16", (-0.5, -1.75), (2.6, 0.5),
               [{"type": "specialPlank16Control", "moveToX": round(100 * X(0.5), 2), "moveDuration": 2}],
               "Sprites/Planks/plank_blue")
    lv.trigger("endSpecial", (0.5, -1.75), (0.4, 1.2))
    lv.start(-2.9, -1.5)
    lv.set_plank((0.0, 1.8), rect(3.0, 0.3))
    lv.end(2.9, -1.5)
    lv.hint((0.6, 2.6), (0.6, 1.0))
    return lv


@level
def domino_back():
    lv = Level("domino back: the post stands across the gap and must fall towards the lead")
    lv.boardwalk(-5.4, -1.2, -1.5)
    lv.boardwalk(1.2, 5.4, -1.5)
    lv.start(-2.9, -1.5)
    lv.set_plank((1.6, 0.4), rect(0.45, 3.6), rotate=10)
    lv.end(3.0, -1.5)
    lv.hint((1.0, 2.2), (2.4, 2.0))
    return lv


@level
def two_pits():
    lv = Level("two pits, one slab: cut both blocks free of the bar so each drops into its pit")
    lv.boardwalk(-5.4, -2.3, -1.0)
    lv.ground(-2.3, -0.65, -1.8)
    lv.ground(-0.65, 0.65, -1.2)  # the bar lies flush here, its ends over the pits
    lv.ground(0.65, 2.3, -1.8)
    lv.boardwalk(2.3, 5.4, -1.0)
    lv.start(-3.0, -1.0)
    # Two blocks joined low by a thin bar: a block still on the bar hangs over its pit.
    lv.set_plank((0.0, 1.2), [[-2.2, -0.4], [2.2, -0.4], [2.2, 0.4], [1.0, 0.4], [1.0, -0.2], [-1.0, -0.2],
                              [-1.0, 0.4], [-2.2, 0.4]])
    lv.end(3.0, -1.0)
    lv.hint((-0.9, 2.2), (-0.9, 0.6))
    return lv


@level
def three_gaps():
    lv = Level("three gaps: one long plank must become three bridges")
    lv.boardwalk(-5.4, -2.75, -1.0)
    for x0 in (-2.75, -0.55, 1.65):
        lv.ground(x0, x0 + 0.3, -1.3)             # the shoulders either side of each gap
        lv.ground(x0 + 0.8, x0 + 1.1, -1.3)
    lv.boardwalk(-1.65, -0.55, -1.0)
    lv.boardwalk(0.55, 1.65, -1.0)
    lv.boardwalk(2.75, 5.4, -1.0)
    lv.start(-3.05, -1.0)
    # Low, so the pieces land flat; its right end still reaches over the flag.
    lv.set_plank((0.0, 0.5), rect(5.6, 0.3))
    lv.end(3.05, -1.0)
    lv.hint((-2.6, 2.0), (-2.6, 0.4))
    return lv


@level
def push_and_bridge():
    lv = Level("push and bridge: shove the lead off the grass, then bridge the gap")
    lv.boardwalk(-5.4, -3.0, -1.0)
    lv.ground(-3.0, -1.8, -1.0)  # short: a post falling behind the lead shoves it onto the deck
    lv.boardwalk(-1.8, -0.8, -1.0)
    lv.ground(-0.8, -0.6, -1.3)
    lv.ground(0.6, 0.8, -1.3)  # a gap narrow enough that most of the bar bridges it
    lv.boardwalk(0.8, 5.4, -1.0)
    lv.start(-3.1, -1.0)
    lv.set_plank((-0.6, 1.6), [[-2.3, -0.15], [1.9, -0.15], [1.9, 0.15], [-2.0, 0.15], [-2.0, 1.6], [-2.3, 1.6]])
    lv.end(3.0, -1.0)
    lv.hint((-2.0, 2.0), (-2.0, 1.0))
    return lv


@level
def holed_shaft():
    lv = Level("holes and a shaft: the holed block is too tall; trim it so it fills the shaft flush")
    lv.boardwalk(-5.4, -1.1, -1.0)
    lv.ground(-1.1, 1.1, -2.6)
    lv.boardwalk(1.1, 5.4, -1.0)
    lv.start(-2.9, -1.0)
    # 0.25 narrower than the shaft, so a trimmed block drops in even a little askew.
    lv.set_plank((0.0, 1.0), rect(1.95, 1.75), holes=[circle(0.25, -0.45, 0.35), circle(0.25, 0.45, -0.35)])
    lv.end(2.9, -1.0)
    lv.hint((-1.4, 1.7), (1.4, 1.7))
    return lv


@level
def triangle():
    lv = Level("triangle: trim the flat triangle so what is left fits the stepped notch")
    lv.boardwalk(-5.4, -1.2, -1.0)
    lv.boardwalk(1.2, 5.4, -1.0)
    lv.ground(-1.2, -0.4, -1.3)
    lv.ground(0.4, 1.2, -1.3)
    lv.ground(-0.4, 0.4, -1.6)
    lv.start(-2.9, -1.0)
    lv.set_plank((0.0, 0.2), [[-1.8, -0.5], [1.8, -0.5], [0.0, 0.6]], sprite="Sprites/Planks/plank_square")
    lv.end(2.9, -1.0)
    lv.hint((-1.8, -0.2), (1.8, 0.0))
    return lv


@level
def uphill():
    lv = Level("uphill: make a ramp for the lead to climb to the high deck")
    lv.boardwalk(-5.4, 0.6, -3.0)
    lv.boardwalk(2.0, 5.4, -1.4)
    lv.ground(0.6, 2.0, -3.0)
    lv.start(-2.9, -3.0)
    lv.set_plank((0.6, 0.2), rect(0.35, 3.4), rotate=-35)
    lv.end(2.9, -1.4)
    lv.hint((-0.6, 0.7), (1.4, 1.1))
    return lv


@level
def valley():
    lv = Level("valley: get down into it, then lean a piece on the far wall as a ramp up")
    lv.boardwalk(-5.4, -1.8, 0.0)
    lv.boardwalk(-1.8, 1.6, -3.0)
    lv.boardwalk(1.6, 5.4, -1.8)
    lv.start(-2.9, 0.0)
    lv.set_plank((0.0, 1.6), rect(5.0, 0.3))
    lv.end(2.9, -1.8)
    lv.hint((-2.4, 2.4), (-2.4, 0.8))
    return lv


@level
def slanted():
    lv = Level("slanted: the plank hangs at an angle; aim the cut so the piece lands level")
    notch_gap(lv, -1.6, 1.2, -1.0, shoulder=0.6)
    lv.start(-2.9, -1.0)
    lv.set_plank((0.0, 1.3), rect(4.4, 0.3), rotate=25)
    lv.end(2.9, -1.0)
    lv.hint((-1.2, 2.2), (-0.2, 0.0))
    return lv


@level
def tee():
    lv = Level("T-plank: the crossbar must lose its stem before it can bridge")
    notch_gap(lv, -1.6, 1.6, -1.0, shoulder=0.75)
    lv.start(-2.9, -1.0)
    lv.set_plank((0.0, 1.4), [[-0.2, -1.6], [0.2, -1.6], [0.2, 0.0], [2.3, 0.0], [2.3, 0.3], [-2.3, 0.3], [-2.3, 0.0], [-0.2, 0.0]])
    lv.end(2.9, -1.0)
    lv.hint((-0.8, -0.2), (0.8, -0.2))
    return lv


@level
def launch():
    lv = Level("launch: run the long piece and leap the wide gap")
    lv.boardwalk(-5.4, -2.6, 0.0)
    lv.ground(-2.6, -1.0, -0.3)  # the plank lies flush in this notch
    lv.boardwalk(1.5, 5.4, -1.2)
    lv.start(-2.95, 0.0)
    lv.set_plank((-0.3, -0.15), rect(4.6, 0.3))
    lv.end(2.9, -1.2)
    lv.hint((0.8, 1.0), (0.8, -0.6))
    return lv


@level
def seesaw():
    lv = Level("seesaw: the plank drops onto a rock; walking past it tips the long side down as a ramp")
    lv.boardwalk(-5.4, -2.4, 0.4)
    lv.ground(-2.4, -2.0, 0.1)  # the plank's end lies flush in this notch
    lv.boardwalk(-2.0, 5.4, -1.6)
    lv.block(0.22, -1.0, 1.2)  # high enough that the plank drops only a little onto it
    lv.start(-2.9, 0.4)
    lv.set_plank((0.25, 0.25), rect(5.3, 0.3))
    lv.end(2.9, -1.6)
    lv.hint((-2.0, 1.4), (-2.0, -0.3))
    return lv


@level
def gauntlet():
    lv = Level("gauntlet: a pusher, a bridge and a fill, in turn")
    lv.boardwalk(-5.4, -3.0, -0.5)
    lv.ground(-3.0, -2.6, -0.5)  # the grass that holds the lead until a piece shoves it
    lv.boardwalk(-2.6, -1.5, -0.5)  # long enough that the bridge lands before the lead reaches the gap
    lv.ground(-1.5, -1.3, -0.8)
    lv.ground(-0.4, -0.2, -0.8)
    lv.boardwalk(-0.2, 1.0, -0.5)
    lv.ground(1.0, 1.9, -1.2)  # a shallow pit: a piece lying in it or across it fills it
    lv.boardwalk(1.9, 5.4, -0.5)
    lv.start(-3.1, -0.5)
    # Its left end hangs over the lead: a piece falling there leans on it and pushes it on.
    lv.set_plank((-0.5, 1.4), rect(5.6, 0.25))
    lv.end(3.0, -0.5)
    lv.hint((-3.2, 2.8), (-3.2, 1.2))
    return lv


@level
def holed_beam():
    lv = Level("holed beam: one cut makes a bridge over the gap and a ramp down to the far deck")
    lv.boardwalk(-5.4, -2.85, -1.0)
    lv.ground(-2.85, -2.5, -1.5)  # the near piece lies flush in this trench
    lv.ground(-0.7, -0.25, -1.5)
    lv.ground(-0.25, 0.5, -1.0)  # the far piece tips over this ledge's edge
    lv.boardwalk(2.5, 5.4, -3.0)
    lv.start(-3.15, -1.0)
    lv.set_plank((0.0, 0.3), rect(5.6, 0.5), holes=[circle(0.15, -1.9, 0), circle(0.15, -0.3, 0), circle(0.15, 1.3, 0)])
    lv.end(3.05, -3.0)
    lv.hint((-0.3, 1.2), (-0.3, -0.6))
    return lv


# Level numbers: easy to hard (the share of random cut sequences that win falls along the list), with
# the special planks on 11 and 16, the instant start on 12 and four slices on 18-21 and 29.
ORDER = [
    post, two_gaps, fill, tee, drop, slanted, ramp, launch, holed_beam, triangle,
    special_lift, instant_ride, holes, seesaw, two_pushers, special_platform, bridge, push_and_bridge,
    two_pits, gauntlet, three_gaps, holed_shaft, pusher, valley, wedge, domino, uphill,
    one_stroke, domino_back, l_fill]
LEVELS = ORDER
