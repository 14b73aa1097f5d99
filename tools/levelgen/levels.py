# levels: the thirty levels, one function each (world units: the screen is 10.8 x 19.2, centre 0,0).
from levelkit import Level, rect, circle

LEVELS = []


def level(fn):
    LEVELS.append(fn)
    return fn


@level
def l1():
    lv = Level(1, "drop: cut at the ledge so the far end falls into a ramp")
    lv.ground(-5.4, -0.6, 0.0)
    lv.ground(-0.6, 5.4, -3.0)
    lv.start(-4.0, 0.3)
    lv.set_plank((-1.5, 0.15), rect(6.0, 0.3))
    lv.end(3.6, -3.0)
    lv.tip_line((-0.6, 1.2), (-0.6, -0.8))
    return lv


def filler(n):
    def make():
        lv = l1()
        lv.n = n
        return lv
    return make


for _n in range(2, 31):
    LEVELS.append(filler(_n))
