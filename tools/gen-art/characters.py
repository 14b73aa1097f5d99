# The six lead characters on one shared rig (128 x 128 frame, facing right, feet on y = 124).
import math
from svg import P, OUT, g, circle, ellipse, path, rect, capsule, smooth, line, poly

SW = 4          # outline width at frame size
LEG_LEN = 20
HIP_Y = 100
SHOULDER_Y = 84

# Poses: (front leg, back leg, front arm, back arm) angles in degrees (+ swings forward), and body lift.
POSES = {
    'stand': (5, -5, -12, 12, 0),
    'walk1': (30, -30, -35, 35, 0),
    'walk2': (6, -10, -8, 8, -3),
    'walk3': (-30, 30, 35, -35, 0),
    'walk4': (-10, 6, 8, -8, -3),
}


def _limb_end(x, y, ang, length):
    a = math.radians(ang)
    return x + length * math.sin(a), y + length * math.cos(a)


def _eyes(cx, cy, gap=13, rx=7, ry=9, look=3, white=True):
    out = ''
    for dx in (-gap / 2 - 2, gap / 2 + 4):
        ex = cx + dx
        if white:
            out += ellipse(ex, cy, rx, ry, fill=P['white'], stroke=OUT, sw=2.5)
            out += ellipse(ex + look, cy + 1, rx * 0.55, ry * 0.62, fill=OUT)
            out += circle(ex + look + 1.5, cy - 2, 1.8, fill=P['white'])
        else:
            out += ellipse(ex + look, cy, rx * 0.6, ry * 0.7, fill=OUT)
            out += circle(ex + look + 1.2, cy - 2, 1.5, fill=P['white'])
    return out


def _cheeks(cx, cy, gap=34):
    return (ellipse(cx - gap / 2 + 2, cy, 5, 3, fill=P['blush'], opacity=0.8) +
            ellipse(cx + gap / 2 + 6, cy, 5, 3, fill=P['blush'], opacity=0.8))


def _smile(cx, cy, w=10):
    return path(f'M{cx - w / 2},{cy} Q{cx},{cy + w * 0.7} {cx + w / 2},{cy}', stroke=OUT, sw=3)


class Look:
    """Colours and parts of one character."""

    def __init__(self, leg, foot, arm, hand=None, leg_w=11, arm_w=9, shoulders=(52, 74), arm_len=16):
        self.shoulders, self.arm_len = shoulders, arm_len
        self.leg, self.foot, self.arm = leg, foot, arm
        self.hand = hand
        self.leg_w, self.arm_w = leg_w, arm_w

    def back(self, f):  # drawn behind the body (tails, capes)
        return ''

    def body(self, f):
        return ''

    def head(self, f):
        return ''


def _legs(look, fa, ba, bob):
    hx_f, hx_b = 70, 58
    hy = HIP_Y + bob
    out_b, out_f = '', ''
    for hx, ang, is_front in ((hx_b, ba, False), (hx_f, fa, True)):
        fx, fy = _limb_end(hx, hy, ang, LEG_LEN)
        leg = capsule(hx, hy, fx, fy, look.leg_w, look.leg if is_front else _darken(look.leg), SW)
        foot = ellipse(fx + 3, fy + 2, 8.5, 5.5, fill=look.foot if is_front else _darken(look.foot), stroke=OUT, sw=SW - 1)
        if is_front:
            out_f += leg + foot
        else:
            out_b += leg + foot
    return out_b, out_f


def _arms(look, fa, ba, bob):
    sy = SHOULDER_Y + bob
    length = look.arm_len
    res = []
    for sx, ang, front in ((look.shoulders[0], ba, False), (look.shoulders[1], fa, True)):
        ex, ey = _limb_end(sx, sy, ang, length)
        col = look.arm if front else _darken(look.arm)
        s = capsule(sx, sy, ex, ey, look.arm_w, col, SW - 1)
        s += circle(ex, ey, look.arm_w * 0.62, fill=look.hand or col, stroke=OUT, sw=SW - 1)
        res.append(s)
    return res[1], res[0]


def _darken(hexc, k=0.82):
    h = hexc.lstrip('#')
    r, gg, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return '#%02X%02X%02X' % (int(r * k), int(gg * k), int(b * k))


def frame(look, pose):
    fl, bl, fa, ba, lift = POSES[pose]
    # Contact frames stretch the legs apart: lower the hips so both feet stay on the ground.
    drop = LEG_LEN * (1 - math.cos(math.radians(max(abs(fl), abs(bl)))))
    bob = drop + lift
    f = {'bob': bob, 'pose': pose}
    legs_b, legs_f = _legs(look, fl, bl, bob)
    arm_f, arm_b = _arms(look, fa, ba, bob)
    shadow = ellipse(64, 124, 30, 4, fill=OUT, opacity=0.18)
    upper = g(look.back(f) + arm_b, transform=None)
    body = g(look.body(f), transform=f'translate(0,{bob:.2f})')
    head = g(look.head(f), transform=f'translate(0,{bob:.2f})')
    return shadow + upper + legs_b + body + legs_f + head + arm_f


# ---- the six characters ---------------------------------------------------------------------------

class Tomo(Look):
    """A kid in a red cap and a blue hoodie: the starting lead."""

    def __init__(self):
        super().__init__(leg=P['navy'], foot=P['red'], arm=P['blue'], hand=P['skin'])

    def body(self, f):
        b = path(smooth([(44, 80), (64, 74), (84, 80), (88, 100), (64, 106), (40, 100)]),
                 fill=P['blue'], stroke=OUT, sw=SW)
        b += path('M54,92 Q64,96 74,92', stroke=P['blueDark'], sw=3)
        b += rect(60, 80, 8, 8, 2, fill=P['white'], stroke=OUT, sw=2)
        return b

    def head(self, f):
        h = circle(64, 50, 30, fill=P['skin'], stroke=OUT, sw=SW)
        # cap: dome plus a brim pointing forward
        h += path('M34,46 Q36,16 64,16 Q92,16 94,44 Q64,36 34,46 Z', fill=P['red'], stroke=OUT, sw=SW)
        h += path('M80,40 Q100,36 112,44 Q100,50 86,46 Z', fill=P['redDark'], stroke=OUT, sw=SW)
        h += circle(62, 17, 4, fill=P['white'], stroke=OUT, sw=2)
        h += path('M46,28 Q52,22 60,22', stroke=P['white'], sw=3, opacity=0.7)
        h += path('M36,46 Q34,58 40,66', stroke=P['woodDeep'], sw=3, opacity=0.35)
        h += _eyes(68, 56, rx=6.5, ry=8)
        h += _cheeks(68, 66)
        h += _smile(76, 69, 9)
        return h


class Mochi(Look):
    """An orange tabby cat."""

    def __init__(self):
        super().__init__(leg=P['orange'], foot=P['cream'], arm=P['orange'], hand=P['cream'])

    def back(self, f):
        sway = {'walk1': -6, 'walk2': 0, 'walk3': 6, 'walk4': 0}.get(f['pose'], 0)
        b = f['bob']
        d = f'M44,{98 + b} Q{22 + sway},{94 + b} {24 + sway},{74 + b} Q{26 + sway},{62 + b} {32 + sway},{66 + b}'
        return (path(d, stroke=OUT, sw=14) + path(d, stroke=P['orange'], sw=7) +
                path(f'M{25 + sway},{72 + b} Q{27 + sway},{64 + b} {32 + sway},{66 + b}', stroke=P['orangeDark'], sw=5))

    def body(self, f):
        b = ellipse(64, 92, 24, 16, fill=P['orange'], stroke=OUT, sw=SW)
        b += ellipse(68, 94, 12, 10, fill=P['cream'])
        return b

    def head(self, f):
        h = path('M38,36 L40,10 L58,26 Z', fill=P['orange'], stroke=OUT, sw=SW)
        h += path('M72,26 L90,10 L92,36 Z', fill=P['orange'], stroke=OUT, sw=SW)
        h += path('M43,30 L44,18 L52,25 Z', fill=P['pink'])
        h += path('M78,25 L87,18 L87,30 Z', fill=P['pink'])
        h += ellipse(65, 50, 32, 26, fill=P['orange'], stroke=OUT, sw=SW)
        h += path('M58,26 L60,34 M66,25 L66,34 M74,26 L72,34', stroke=P['orangeDark'], sw=3.5)
        h += ellipse(76, 62, 14, 9, fill=P['cream'])
        h += _eyes(68, 50, rx=6.5, ry=8.5)
        h += path('M77,58 L81,58 L79,61 Z', fill=P['pinkDark'], stroke=OUT, sw=1.5)
        h += path('M73,63 Q76,66 79,63 Q82,66 85,63', stroke=OUT, sw=2.5)
        h += path('M88,58 L100,55 M88,62 L100,63', stroke=OUT, sw=1.8)
        h += _cheeks(68, 60, 40)
        return h


class Ribbit(Look):
    """A green frog with eyes on top of its head."""

    def __init__(self):
        super().__init__(leg=P['green'], foot=P['greenDark'], arm=P['green'], leg_w=12)

    def body(self, f):
        b = ellipse(64, 92, 25, 17, fill=P['green'], stroke=OUT, sw=SW)
        b += ellipse(67, 95, 15, 11, fill='#D9F5B5')
        b += circle(48, 88, 2.5, fill=P['greenDark'])
        return b

    def head(self, f):
        h = circle(50, 34, 13, fill=P['green'], stroke=OUT, sw=SW)
        h += circle(80, 34, 13, fill=P['green'], stroke=OUT, sw=SW)
        h += ellipse(64, 56, 36, 24, fill=P['green'], stroke=OUT, sw=SW)
        # cover the lower outline of the eye domes so head and domes read as one shape
        h += ellipse(64, 52, 31, 14, fill=P['green'])
        h += circle(50, 34, 8, fill=P['white'], stroke=OUT, sw=2.5) + circle(53, 35, 4.5, fill=OUT) + circle(54.5, 33, 1.6, fill=P['white'])
        h += circle(80, 34, 8, fill=P['white'], stroke=OUT, sw=2.5) + circle(83, 35, 4.5, fill=OUT) + circle(84.5, 33, 1.6, fill=P['white'])
        h += path('M48,60 Q70,74 94,58', stroke=OUT, sw=3.2)
        h += ellipse(46, 62, 5, 3, fill=P['blush'], opacity=0.8) + ellipse(90, 62, 5, 3, fill=P['blush'], opacity=0.8)
        h += path('M40,48 Q44,42 50,44', stroke='#C8F0A0', sw=3)
        return h


class Bolt(Look):
    """A friendly robot with a screen face."""

    def __init__(self):
        super().__init__(leg=P['stoneDark'], foot=P['stoneDeep'], arm=P['stone'], hand=P['stoneDark'], leg_w=10)

    def body(self, f):
        b = rect(42, 78, 44, 28, 8, fill=P['stone'], stroke=OUT, sw=SW)
        b += rect(54, 84, 20, 12, 3, fill=P['stoneDark'], stroke=OUT, sw=2)
        b += circle(59, 90, 2.5, fill=P['gold']) + circle(69, 90, 2.5, fill=P['red'])
        return b

    def head(self, f):
        blink = f['pose'] == 'walk2'
        h = line(64, 20, 64, 8, OUT, 4) + circle(64, 8, 5.5, fill=P['red'], stroke=OUT, sw=3)
        h += rect(30, 20, 68, 52, 14, fill='#BFD2E8', stroke=OUT, sw=SW)
        h += rect(27, 38, 6, 16, 3, fill=P['stoneDark'], stroke=OUT, sw=2.5)
        h += rect(95, 38, 6, 16, 3, fill=P['stoneDark'], stroke=OUT, sw=2.5)
        h += rect(38, 28, 54, 36, 9, fill=P['night'], stroke=OUT, sw=3)
        if blink:
            h += line(54, 45, 62, 45, '#6FF5EA', 4) + line(72, 45, 80, 45, '#6FF5EA', 4)
        else:
            h += rect(54, 38, 8, 13, 3, fill='#6FF5EA') + rect(72, 38, 8, 13, 3, fill='#6FF5EA')
        h += path('M60,56 Q67,61 74,56', stroke='#6FF5EA', sw=3)
        h += path('M42,32 L52,32', stroke=P['white'], sw=3, opacity=0.45)
        return h


class Waddle(Look):
    """A round penguin."""

    def __init__(self):
        super().__init__(leg=P['orange'], foot=P['orange'], arm=P['navy'], leg_w=8, arm_w=10, shoulders=(36, 93), arm_len=13)

    def body(self, f):
        return ''

    def head(self, f):
        h = path(smooth([(64, 16), (92, 30), (96, 70), (90, 100), (64, 108), (38, 100), (32, 70), (36, 30)]),
                 fill=P['navy'], stroke=OUT, sw=SW)
        h += path(smooth([(70, 36), (88, 44), (90, 72), (84, 98), (64, 104), (46, 96), (44, 72), (52, 44)]),
                  fill=P['white'])
        h += path('M64,28 Q70,40 76,30', stroke=P['navy'], sw=0.1)
        h += _eyes(68, 50, rx=6, ry=7.5)
        h += path('M72,58 L88,62 L72,66 Z', fill=P['orange'], stroke=OUT, sw=2.5)
        h += _cheeks(66, 66, 36)
        h += path('M44,30 Q50,22 58,21', stroke='#5A6AA0', sw=3)
        return h


class Hop(Look):
    """A pink bunny with long ears."""

    def __init__(self):
        super().__init__(leg=P['pink'], foot=P['white'], arm=P['pink'], hand=P['white'])

    def back(self, f):
        b = f['bob']
        return circle(40, 96 + b, 8, fill=P['white'], stroke=OUT, sw=SW - 1)

    def body(self, f):
        b = ellipse(64, 92, 23, 16, fill=P['pink'], stroke=OUT, sw=SW)
        b += ellipse(68, 94, 12, 10, fill=P['white'])
        return b

    def head(self, f):
        flop = {'walk1': 3, 'walk3': -3}.get(f['pose'], 0)
        h = path(f'M52,34 Q{40 + flop},4 {50 + flop},2 Q{60 + flop},4 60,32 Z', fill=P['pink'], stroke=OUT, sw=SW)
        h += path(f'M53,30 Q{46 + flop},10 {51 + flop},8 Q{56 + flop},10 57,30 Z', fill=P['white'], opacity=0.85)
        h += path(f'M68,32 Q74,4 {86 - flop},6 Q{92 - flop},12 76,36 Z', fill=P['pink'], stroke=OUT, sw=SW)
        h += path(f'M71,30 Q76,12 {84 - flop},10 Q{86 - flop},14 75,32 Z', fill=P['white'], opacity=0.85)
        h += ellipse(65, 52, 30, 26, fill=P['pink'], stroke=OUT, sw=SW)
        h += ellipse(78, 63, 11, 7, fill=P['white'])
        h += _eyes(67, 51, rx=6.5, ry=8.5)
        h += ellipse(80, 59, 3, 2.2, fill=P['pinkDark'])
        h += path('M76,64 Q80,68 84,64', stroke=OUT, sw=2.5)
        h += _cheeks(67, 62, 40)
        return h


CHARACTERS = [
    ('Tomo', 'kid in a red cap and blue hoodie', Tomo()),
    ('Mochi', 'orange tabby cat', Mochi()),
    ('Ribbit', 'green frog', Ribbit()),
    ('Bolt', 'little robot with a screen face', Bolt()),
    ('Waddle', 'round penguin', Waddle()),
    ('Hop', 'pink bunny', Hop()),
]
