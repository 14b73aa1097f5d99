# Backgrounds, planks, level pieces, sky layers, particle and stroke textures.
import math
import random
from svg import (P, OUT, doc, g, rect, circle, ellipse, path, line, poly, smooth, star_pts, lin_grad, rad_grad,
                 blur_filter, text)

W, H = 1080, 1920


def _wave(y0, amps, seed, x0=-20, x1=W + 20, n=40, bottom=H + 10):
    """A hill line: a sum of sines from a seed, closed down to the bottom edge."""
    rnd = random.Random(seed)
    comps = [(a, rnd.uniform(0.6, 1.6) * (k + 1), rnd.uniform(0, 2 * math.pi)) for k, a in enumerate(amps)]
    pts = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        y = y0 + sum(a * math.sin(2 * math.pi * f * x / W + ph) for a, f, ph in comps)
        pts.append((x, y))
    d = smooth(pts, closed=False)
    return d + f' L{x1},{bottom} L{x0},{bottom} Z', pts


def _cloud(cx, cy, s, fill=P['white'], shade=P['skyLight'], opacity=1.0, outline=False):
    bumps = [(-60, 10, 34), (-25, -14, 42), (20, -22, 48), (60, 0, 36), (30, 16, 34), (-20, 18, 32)]
    body = ''
    for dx, dy, r in bumps:
        body += circle(cx + dx * s, cy + dy * s, r * s, fill=fill)
    base = rect(cx - 90 * s, cy + 2 * s, 180 * s, 40 * s, 20 * s, fill=fill)
    under = ellipse(cx, cy + 30 * s, 80 * s, 12 * s, fill=shade)
    if outline:
        ol = ''
        for dx, dy, r in bumps:
            ol += circle(cx + dx * s, cy + dy * s, r * s + 4, fill=OUT)
        ol += rect(cx - 90 * s - 4, cy + 2 * s - 4, 180 * s + 8, 40 * s + 8, 20 * s + 4, fill=OUT)
        return g(ol + body + base + under, opacity=opacity)
    return g(body + base + under, opacity=opacity)


# Sky clouds are also drawn turned half a circle, so they are puffy all round and shaded from the
# middle, never from below: either way up they read as a cloud.
_SKY_CLOUDS = [
    [(-70, 4, 34), (-34, -20, 42), (12, -28, 50), (56, -10, 40), (84, 10, 28), (40, 24, 30), (-6, 26, 32), (-48, 22, 28)],
    [(-62, 6, 30), (-24, -18, 40), (24, -20, 42), (64, 2, 32), (30, 22, 28), (-20, 22, 28)],
    [(-88, 8, 30), (-54, -16, 40), (-10, -30, 50), (40, -20, 46), (82, 2, 34), (56, 24, 28), (10, 28, 30), (-40, 26, 30)],
    [(-50, 4, 30), (-12, -20, 38), (32, -10, 34), (52, 12, 26), (8, 22, 28), (-30, 20, 26)],
]


def _sky_cloud(bumps, cx, cy, s, fill, rim, core):
    out = ''.join(circle(cx + dx * s, cy + dy * s, r * s + 5, fill=rim) for dx, dy, r in bumps)
    out += ''.join(circle(cx + dx * s, cy + dy * s, r * s, fill=fill) for dx, dy, r in bumps)
    xs = [dx for dx, _, _ in bumps]
    out += ellipse(cx + (min(xs) + max(xs)) / 2 * s, cy, (max(xs) - min(xs)) * 0.36 * s, 16 * s, fill=core, opacity=0.35)
    return out


def _tree(x, y, s, leaf, leafDark, trunk=P['woodDark']):
    return (rect(x - 10 * s, y - 60 * s, 20 * s, 64 * s, 6 * s, fill=trunk) +
            circle(x, y - 90 * s, 48 * s, fill=leafDark) + circle(x - 22 * s, y - 70 * s, 34 * s, fill=leafDark) +
            circle(x + 4 * s, y - 100 * s, 40 * s, fill=leaf) + circle(x - 24 * s, y - 78 * s, 26 * s, fill=leaf))


def _pine(x, y, s, col, snow=None):
    out = rect(x - 8 * s, y - 30 * s, 16 * s, 34 * s, 4 * s, fill=P['woodDark'])
    for k, (w, t) in enumerate([(70, 60), (56, 100), (40, 136)]):
        out += path(poly([(x - w * s, y - (t - 40) * s), (x, y - (t + 30) * s), (x + w * s, y - (t - 40) * s)]), fill=col)
        if snow:
            out += path(poly([(x - w * 0.45 * s, y - (t + 2) * s), (x, y - (t + 30) * s), (x + w * 0.45 * s, y - (t + 2) * s)]), fill=snow)
    return out


def _stars(seed, n, y0, y1, col='#FFFFFF'):
    rnd = random.Random(seed)
    out = ''
    for _ in range(n):
        x, y = rnd.uniform(0, W), rnd.uniform(y0, y1)
        r = rnd.choice([3, 4, 5, 8])
        if r == 8:
            out += path(poly(star_pts(x, y, 12, 4, 4)), fill=col, opacity=0.9)
        else:
            out += circle(x, y, r, fill=col, opacity=rnd.uniform(0.5, 1))
    return out


def background(n):
    defs = ''
    b = ''
    if n == 1:  # sunny meadow
        defs += lin_grad('sky', [(0, '#6CC8F5'), (0.6, '#BDEBFF'), (1, '#E9F9FF')])
        b += rect(0, 0, W, H, fill='url(#sky)')
        b += circle(860, 300, 130, fill='#FFFFFF', opacity=0.25) + circle(860, 300, 104, fill='#FFFFFF', opacity=0.35) + circle(860, 300, 80, fill='#FFE773')
        b += _cloud(220, 360, 1.3, opacity=0.95) + _cloud(780, 620, 0.9, opacity=0.9) + _cloud(420, 860, 0.7, opacity=0.8)
        for y0, amps, seed, col in [(1380, [60, 25], 11, '#B9E59A'), (1520, [45, 20], 12, '#97D877'), (1680, [35, 15], 13, '#77C75B')]:
            d, _ = _wave(y0, amps, seed)
            b += path(d, fill=col)
        b += _tree(150, 1540, 1.3, '#6CC452', '#4FA845') + _tree(930, 1600, 1.0, '#6CC452', '#4FA845')
        d, _ = _wave(1820, [20, 8], 14)
        b += path(d, fill='#5DB349')
    elif n == 2:  # sunset hills
        defs += lin_grad('sky', [(0, '#FF8FA3'), (0.45, '#FFB86C'), (0.8, '#FFE0A3'), (1, '#FFF0D0')])
        b += rect(0, 0, W, H, fill='url(#sky)')
        b += circle(540, 1260, 240, fill='#FFF0B8', opacity=0.5) + circle(540, 1260, 180, fill='#FFE08A')
        b += _cloud(200, 420, 1.1, fill='#FFD0C0', shade='#FFB0A8', opacity=0.9) + _cloud(860, 700, 1.2, fill='#FFD8C0', shade='#FFB8A0', opacity=0.9)
        for y0, amps, seed, col in [(1320, [70, 30], 21, '#E58BA0'), (1480, [55, 25], 22, '#C56D94'), (1660, [40, 20], 23, '#9A5488')]:
            d, _ = _wave(y0, amps, seed)
            b += path(d, fill=col)
        d, _ = _wave(1810, [22, 10], 24)
        b += path(d, fill='#7A4578')
    elif n == 3:  # starry night
        defs += lin_grad('sky', [(0, '#151B3F'), (0.55, '#2E3C78'), (1, '#4B5FA0')])
        b += rect(0, 0, W, H, fill='url(#sky)')
        b += _stars(31, 70, 40, 1300)
        b += circle(800, 330, 150, fill='#FFF6D0', opacity=0.12) + circle(800, 330, 96, fill='#FFF3C4')
        b += circle(770, 310, 16, fill='#E8DDAA') + circle(830, 370, 11, fill='#E8DDAA') + circle(835, 290, 8, fill='#E8DDAA')
        b += _cloud(260, 700, 1.0, fill='#5566A8', shade='#46559A', opacity=0.7)
        for y0, amps, seed, col in [(1400, [60, 30], 32, '#2F4A7A'), (1560, [45, 20], 33, '#243C68'), (1720, [35, 16], 34, '#1A2E55')]:
            d, _ = _wave(y0, amps, seed)
            b += path(d, fill=col)
        for x, y in [(120, 1560), (300, 1600), (880, 1580)]:
            b += rect(x - 16, y - 40, 32, 28, 4, fill='#FFE08A', opacity=0.9)
    elif n == 4:  # snowy mountains
        defs += lin_grad('sky', [(0, '#9BD4F2'), (0.6, '#D8F0FF'), (1, '#F4FBFF')])
        b += rect(0, 0, W, H, fill='url(#sky)')
        for cx, top, w, col, snow in [(260, 880, 520, '#A9C4E0', '#FFFFFF'), (760, 780, 600, '#93B2D6', '#FFFFFF'), (520, 1060, 480, '#B9D0EA', '#F4FAFF')]:
            b += path(poly([(cx - w, 1500), (cx, top), (cx + w, 1500)]), fill=col)
            b += path(poly([(cx - w * 0.28, top + 160), (cx - w * 0.12, top + 120), (cx, top + 170), (cx + w * 0.14, top + 118),
                            (cx + w * 0.28, top + 160), (cx, top)]), fill=snow)
        b += _cloud(200, 440, 1.0, opacity=0.85) + _cloud(860, 560, 0.8, opacity=0.8)
        for y0, amps, seed, col in [(1460, [40, 18], 41, '#E6F2FC'), (1640, [30, 14], 42, '#D2E6F6')]:
            d, _ = _wave(y0, amps, seed)
            b += path(d, fill=col)
        for x, y, s in [(110, 1560, 1.2), (250, 1600, 0.9), (880, 1620, 1.3), (1000, 1580, 0.8)]:
            b += _pine(x, y, s, '#4E9A7A', '#FFFFFF')
        b += _stars(43, 40, 0, H, col='#FFFFFF').replace('opacity="', 'fill-opacity="')
    else:  # desert dunes
        defs += lin_grad('sky', [(0, '#5EC3E8'), (0.55, '#A8E2F0'), (1, '#FFF1C8')])
        b += rect(0, 0, W, H, fill='url(#sky)')
        b += circle(220, 320, 136, fill='#FFFFFF', opacity=0.25) + circle(220, 320, 110, fill='#FFFFFF', opacity=0.35) + circle(220, 320, 86, fill='#FFE46A')
        b += _cloud(760, 460, 1.0, opacity=0.9) + _cloud(340, 760, 0.7, opacity=0.8)
        for y0, amps, seed, col in [(1360, [60, 25], 51, '#F7D08A'), (1520, [50, 22], 52, '#EDB96C'), (1700, [35, 16], 53, '#DDA057')]:
            d, _ = _wave(y0, amps, seed)
            b += path(d, fill=col)
        for x, y, s in [(860, 1560, 1.2), (180, 1690, 0.9)]:
            b += (rect(x - 16 * s, y - 150 * s, 32 * s, 160 * s, 16 * s, fill='#5FAE5A') +
                  path(f'M{x - 14 * s},{y - 70 * s} L{x - 46 * s},{y - 70 * s} L{x - 46 * s},{y - 110 * s}', stroke='#5FAE5A', sw=22 * s) +
                  path(f'M{x + 14 * s},{y - 96 * s} L{x + 44 * s},{y - 96 * s} L{x + 44 * s},{y - 130 * s}', stroke='#5FAE5A', sw=22 * s))
        d, _ = _wave(1840, [16, 8], 54)
        b += path(d, fill='#C98C4A')
    return doc(W, H, b, defs)


# ---- planks ---------------------------------------------------------------------------------------

def plank(w, h, light, mid, dark, seed, knots=True):
    """Tileable along x: every grain line is periodic over the width, the edges are straight bands."""
    rnd = random.Random(seed)
    s = rect(0, 0, w, h, fill=mid)
    s += rect(0, 0, w, h * 0.18, fill=light)
    for k in range(5):
        y = h * (0.28 + 0.13 * k)
        amp = rnd.uniform(1.5, 4)
        per = rnd.choice([1, 2, 3])
        ph = rnd.uniform(0, 2 * math.pi)
        pts = [(x, y + amp * math.sin(2 * math.pi * per * x / w + ph)) for x in range(0, w + 1, w // 32)]
        s += path(poly(pts, closed=False), stroke=dark, sw=2.2, opacity=0.55, stroke_linecap='butt')
    if knots:
        for kx in (w * 0.27, w * 0.71):
            ky = h * rnd.uniform(0.45, 0.7)
            s += ellipse(kx, ky, h * 0.16, h * 0.09, fill='none', stroke=dark, sw=2.5, opacity=0.7)
            s += ellipse(kx, ky, h * 0.06, h * 0.035, fill=dark, opacity=0.8)
    s += rect(0, h - h * 0.14, w, h * 0.14, fill=dark, opacity=0.8)
    s += rect(0, 0, w, 3, fill=OUT, opacity=0.8) + rect(0, h - 3, w, 3, fill=OUT, opacity=0.8)
    return doc(w, h, s)


def crate(sz):
    sw = 6
    s = rect(3, 3, sz - 6, sz - 6, 10, fill=P['wood'], stroke=OUT, sw=sw)
    s += rect(16, 16, sz - 32, sz - 32, 4, fill=P['woodLight'], stroke=P['woodDark'], sw=4)
    s += path(f'M22,{sz - 30} L{sz - 30},22 L{sz - 22},30 L30,{sz - 22} Z', fill=P['wood'], stroke=P['woodDark'], sw=4)
    for x, y in [(12, 12), (sz - 12, 12), (12, sz - 12), (sz - 12, sz - 12)]:
        s += circle(x, y, 3.5, fill=P['woodDeep'])
    return doc(sz, sz, s)


def stone_block(sz):
    sw = 6
    s = rect(3, 3, sz - 6, sz - 6, 14, fill=P['stone'], stroke=OUT, sw=sw)
    s += rect(10, sz * 0.62, sz - 20, sz * 0.3, 10, fill=P['stoneDark'], opacity=0.6)
    s += path(f'M{sz * 0.3},12 L{sz * 0.38},{sz * 0.35} L{sz * 0.25},{sz * 0.5}', stroke=P['stoneDeep'], sw=4)
    s += path(f'M{sz * 0.7},{sz - 14} L{sz * 0.62},{sz * 0.7}', stroke=P['stoneDeep'], sw=4)
    s += rect(14, 12, sz * 0.4, 10, 5, fill=P['white'], opacity=0.45)
    return doc(sz, sz, s)


def ground_top(w, h):
    """Grass over dirt, tileable along x (scallops every 32 px)."""
    s = rect(0, 0, w, h, fill=P['dirt'])
    rnd = random.Random(7)
    for _ in range(14):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(46, h - 10)
        s += ellipse(x, y, rnd.uniform(5, 10), rnd.uniform(3, 6), fill=P['dirtDark'])
    pts = [(0, 0)]
    for i in range(w // 32 + 1):
        pts.append((i * 32, 30))
    d = f'M0,0 L{w},0 L{w},30 ' + ' '.join(f'Q{w - i * 32 - 16},46 {w - (i + 1) * 32},30' for i in range(w // 32)) + ' Z'
    s += path(d, fill=P['grassDark'])
    d2 = f'M0,0 L{w},0 L{w},22 ' + ' '.join(f'Q{w - i * 32 - 16},36 {w - (i + 1) * 32},22' for i in range(w // 32)) + ' Z'
    s += path(d2, fill=P['grass'])
    s += rect(0, 4, w, 6, fill='#B4EC8C', opacity=0.8)
    s += rect(0, 0, w, 4, fill=OUT)
    return doc(w, h, s)


def ground_fill(sz):
    s = rect(0, 0, sz, sz, fill=P['dirt'])
    rnd = random.Random(8)
    for _ in range(18):
        x, y = rnd.uniform(12, sz - 12), rnd.uniform(12, sz - 12)
        s += ellipse(x, y, rnd.uniform(5, 11), rnd.uniform(3, 6), fill=P['dirtDark'])
    return doc(sz, sz, s)


def wall(sz):
    """Stone bricks, tileable in both directions."""
    s = rect(0, 0, sz, sz, fill=P['stoneDark'])
    bh = sz / 4
    for row in range(4):
        off = 0 if row % 2 == 0 else sz / 4
        for col in range(-1, 3):
            x = col * sz / 2 + off
            s += rect(x + 3, row * bh + 3, sz / 2 - 6, bh - 6, 6, fill=P['stone'])
            s += rect(x + 6, row * bh + 5, sz / 2 - 16, 5, 2.5, fill=P['white'], opacity=0.35)
    return doc(sz, sz, s)


def platform(w, h, top, topDark, body, bodyDark):
    sw = 6
    s = rect(3, 10, w - 6, h - 13, h / 3, fill=body, stroke=OUT, sw=sw)
    s += rect(10, h * 0.65, w - 20, h * 0.22, h * 0.11, fill=bodyDark, opacity=0.6)
    s += rect(3, 3, w - 6, h * 0.45, h * 0.22, fill=top, stroke=OUT, sw=sw)
    s += rect(14, 8, w - 28, 6, 3, fill=P['white'], opacity=0.4)
    for i in range(6):
        x = 30 + i * (w - 60) / 5
        s += path(f'M{x - 10},{h * 0.45} Q{x},{h * 0.62} {x + 10},{h * 0.45}', fill=topDark)
    return doc(w, h, s)


def flag(on):
    sw = 5
    s = ellipse(64, 184, 34, 6, fill=OUT, opacity=0.2)
    s += rect(40, 168, 48, 18, 6, fill=P['stone'], stroke=OUT, sw=sw)
    s += rect(58, 20, 10, 154, 5, fill=P['cream'], stroke=OUT, sw=sw)
    s += circle(63, 18, 9, fill=P['gold'], stroke=OUT, sw=sw)
    if on:
        s += path('M68,30 Q92,20 112,32 Q100,46 116,62 Q92,54 68,66 Z', fill=P['red'], stroke=OUT, sw=sw)
        s += path(poly(star_pts(90, 46, 10, 4.5)), fill=P['gold'], stroke=OUT, sw=2)
        for x, y, r in [(24, 40, 8), (110, 92, 6), (30, 110, 5)]:
            s += path(poly(star_pts(x, y, r * 1.6, r * 0.5, 4)), fill=P['gold'])
    else:
        s += path('M68,110 Q86,104 100,112 Q92,124 104,136 Q86,130 68,140 Z', fill=P['grey'], stroke=OUT, sw=sw)
    return doc(128, 192, s)


def door(opened):
    sw = 6
    s = ellipse(64, 186, 50, 6, fill=OUT, opacity=0.2)
    s += path('M14,186 L14,60 Q14,10 64,10 Q114,10 114,60 L114,186 Z', fill=P['stone'], stroke=OUT, sw=sw)
    if opened:
        s += path('M28,186 L28,64 Q28,26 64,26 Q100,26 100,64 L100,186 Z', fill='#FFF3B0', stroke=OUT, sw=4)
        s += path('M40,186 L40,70 Q40,40 64,40 Q88,40 88,70 L88,186 Z', fill='#FFFFFF', opacity=0.7)
        s += path('M28,186 L28,64 Q28,40 40,34 L40,180 Z', fill=P['woodDark'], stroke=OUT, sw=4)
    else:
        s += path('M28,186 L28,64 Q28,26 64,26 Q100,26 100,64 L100,186 Z', fill=P['wood'], stroke=OUT, sw=4)
        for x in (48, 64, 80):
            s += line(x, 36 if x == 64 else 44, x, 180, P['woodDark'], 3)
        s += circle(88, 112, 6, fill=P['gold'], stroke=OUT, sw=3)
    return doc(128, 192, s)


def bush():
    parts = [('c', 50, 62, 30), ('c', 110, 60, 32), ('c', 80, 44, 36)]
    ol = ''.join(circle(x, y, r + 5, fill=OUT) for _, x, y, r in parts) + rect(19, 55, 122, 40, 19, fill=OUT)
    body = (circle(50, 62, 30, fill=P['grassDark']) + circle(110, 60, 32, fill=P['grassDark']) + circle(80, 44, 36, fill=P['grass']) +
            rect(24, 60, 112, 30, 14, fill=P['grassDark']) + circle(78, 60, 30, fill=P['grass']) +
            circle(70, 32, 8, fill='#B4EC8C') + circle(118, 68, 5, fill=P['red']) + circle(44, 70, 5, fill=P['red']) + circle(96, 78, 4, fill=P['red']))
    return doc(160, 96, ol + body)


def rock():
    s = (path(smooth([(14, 76), (24, 36), (60, 16), (100, 28), (116, 72)]), fill=P['stone'], stroke=OUT, sw=5) +
         path('M30,72 Q64,60 104,72', fill=P['stoneDark'], opacity=0.6) + path('M40,34 Q56,24 72,24', stroke=P['white'], sw=5, opacity=0.5))
    return doc(128, 80, s)


def rope():
    s = rect(9, 0, 14, 64, fill=P['woodLight'])
    for k in range(-1, 5):
        y = k * 16
        s += path(f'M9,{y + 12} L23,{y}', stroke=P['wood'], sw=5, stroke_linecap='butt')
    s += rect(7, 0, 2.5, 64, fill=OUT) + rect(22.5, 0, 2.5, 64, fill=OUT)
    return doc(32, 64, s)


def anchor():
    s = (circle(24, 24, 19, fill=P['stone'], stroke=OUT, sw=5) + circle(24, 27, 11, fill=P['stoneDark'], opacity=0.6) +
         path('M17,17 L31,31 M31,17 L17,31', stroke=OUT, sw=4) + circle(18, 16, 4, fill=P['white'], opacity=0.6))
    return doc(48, 48, s)


def tip_line(w, h):
    """White dashed arrow along x: the hint stroke, tinted by the level."""
    s = ''
    for i in range(0, w - 60, 48):
        s += rect(i + 4, h / 2 - 6, 28, 12, 6, fill=P['white'])
    s += path(poly([(w - 56, h / 2 - 18), (w - 6, h / 2), (w - 56, h / 2 + 18)]), fill=P['white'])
    return doc(w, h, s)


# ---- sky, particles, strokes ----------------------------------------------------------------------

def sun(sz):
    c = sz / 2
    s = ''
    for i in range(12):
        a = math.radians(i * 30)
        s += line(c + 78 * math.cos(a), c + 78 * math.sin(a), c + 112 * math.cos(a), c + 112 * math.sin(a), P['gold'], 14)
    s += circle(c, c, 64, fill=P['gold'], stroke=P['goldDark'], sw=6) + circle(c - 20, c - 20, 14, fill=P['white'], opacity=0.5)
    return doc(sz, sz, s)


def moon(sz):
    c = sz / 2
    s = (f'<mask id="m"><rect width="{sz}" height="{sz}" fill="#fff"/><circle cx="{c + 44}" cy="{c - 30}" r="74" fill="#000"/></mask>' +
         g(circle(c, c, 84, fill='#FFF3C4') + circle(c - 30, c + 20, 12, fill='#E8DDAA') + circle(c - 10, c + 50, 8, fill='#E8DDAA'), mask='url(#m)'))
    return doc(sz, sz, circle(c, c, 110, fill='#FFF3C4', opacity=0.12) + s)


def add_all(sheet):
    S = 'Backgrounds'
    names = ['sunny meadow', 'sunset hills', 'starry night', 'snowy mountains', 'desert dunes']
    for n in range(1, 6):
        sheet.add(S, f'Sprites/PlayInterfacePanel/bg{n}', W, H, f'background {n}: {names[n - 1]} (portrait, full screen)',
                  background(n))

    S = 'Planks'
    sheet.add(S, 'Sprites/Planks/plank_wood', 512, 64, 'light wood plank, grain tileable along x (stretch over the plank)',
              plank(512, 64, P['woodLight'], '#E8A962', P['woodDark'], 1))
    sheet.add(S, 'Sprites/Planks/plank_wood_dark', 512, 64, 'dark wood plank, tileable along x',
              plank(512, 64, '#C98A52', P['woodDark'], P['woodDeep'], 2))
    sheet.add(S, 'Sprites/Planks/plank_red', 512, 64, 'painted red plank: a plank with a behaviour of its own',
              plank(512, 64, '#FF8A80', P['red'], P['redDark'], 3, knots=False))
    sheet.add(S, 'Sprites/Planks/plank_blue', 512, 64, 'painted blue plank: moving platform',
              plank(512, 64, '#8CC4FF', P['blue'], P['blueDark'], 4, knots=False))
    sheet.add(S, 'Sprites/Planks/plank_square', 256, 256, 'square of wood grain for sliceable blocks, tileable along x',
              plank(256, 256, P['woodLight'], '#E8A962', P['woodDark'], 5))

    S = 'Level pieces'
    sheet.add(S, 'Sprites/Level/ground_top', 256, 128, 'grass-topped ground, tileable along x', ground_top(256, 128))
    sheet.add(S, 'Sprites/Level/ground_fill', 256, 256, 'plain dirt under the ground top, tileable both ways', ground_fill(256))
    sheet.add(S, 'Sprites/Level/wall', 128, 128, 'stone brick wall, tileable both ways', wall(128))
    sheet.add(S, 'Sprites/Level/platform', 384, 72, 'floating grass platform', platform(384, 72, P['grass'], P['grassDark'], P['dirt'], P['dirtDark']))
    sheet.add(S, 'Sprites/Level/platform_stone', 384, 72, 'floating stone ledge', platform(384, 72, P['stone'], P['stoneDark'], P['stoneDark'], P['stoneDeep']))
    sheet.add(S, 'Sprites/Level/block_crate', 128, 128, 'wooden crate block', crate(128))
    sheet.add(S, 'Sprites/Level/block_stone', 128, 128, 'stone block', stone_block(128))
    sheet.add(S, 'Sprites/Level/flag_off', 128, 192, 'end point, not reached: grey flag low on the pole', flag(False))
    sheet.add(S, 'Sprites/Level/flag_on', 128, 192, 'end point, reached: red flag up with sparkles', flag(True))
    sheet.add(S, 'Sprites/Level/door_closed', 128, 192, 'end-point door, closed', door(False))
    sheet.add(S, 'Sprites/Level/door_open', 128, 192, 'end-point door, open and lit', door(True))
    sheet.add(S, 'Sprites/Level/bush', 160, 96, 'decoration: bush with berries', bush())
    sheet.add(S, 'Sprites/Level/rock', 128, 80, 'decoration: rock', rock())
    sheet.add(S, 'Sprites/Level/rope', 32, 64, 'rope segment, tileable along y (ropes and joints)', rope())
    sheet.add(S, 'Sprites/Level/anchor', 48, 48, 'metal pin where a rope or joint is fixed', anchor())
    sheet.add(S, 'Sprites/Level/tip_line', 512, 48, 'hint stroke: white dashed arrow pointing along +x (tint it)', tip_line(512, 48))

    S = 'Sky'
    sheet.add(S, 'Sprites/Sky/sky_day', 256, 512, 'day sky gradient (stretched)',
              doc(256, 512, rect(0, 0, 256, 512, fill='url(#d)'), lin_grad('d', [(0, '#5FBDF0'), (1, '#DDF5FF')])))
    sheet.add(S, 'Sprites/Sky/sky_night', 256, 512, 'night sky gradient, no stars of its own (stretched, faded in by tint)',
              doc(256, 512, rect(0, 0, 256, 512, fill='url(#n)'),
                  lin_grad('n', [(0, '#121838'), (1, '#3A4A8A')])))
    sheet.add(S, 'Sprites/Sky/sun', 256, 256, 'sun with rays', sun(256))
    sheet.add(S, 'Sprites/Sky/moon', 256, 256, 'crescent moon', moon(256))
    st = ''
    for x, y, r in [(60, 70, 22), (190, 40, 14), (300, 110, 26), (420, 60, 16), (470, 190, 20), (130, 200, 12)]:
        st += path(poly(star_pts(x, y, r, r * 0.45)), fill='#FFF6C0', stroke='#FFE07A', sw=3)
    sheet.add(S, 'Sprites/Sky/stars', 512, 256, 'a group of twinkling stars', doc(512, 256, st))
    for i, bumps in enumerate(_SKY_CLOUDS, start=1):
        sheet.add(S, f'Sprites/Sky/cloud{i}', 384, 192, f'day cloud {i}, puffy all round (also drawn turned over)',
                  doc(384, 192, _sky_cloud(bumps, 192, 96, 1.1, P['white'], '#BFE6FA', '#E4F4FD')))
    sheet.add(S, 'Sprites/Sky/night_cloud', 384, 192, 'night cloud (dusky blue)',
              doc(384, 192, _sky_cloud(_SKY_CLOUDS[0], 192, 96, 1.1, '#5566A8', '#3E4C8E', '#4A5A9E')))

    S = 'Textures'
    # The swipe: a cream core inside a plum rim, so it reads on the pale sky and on the brown earth alike.
    rim = OUT
    sheet.add(S, 'Textures/LineTexture', 64, 32, 'stroke body: white core in a plum rim across v, even along u (tinted by the stroke colour)',
              doc(64, 32, rect(0, 0, 64, 32, fill='url(#lt)'),
                  lin_grad('lt', [(0, rim, 0), (0.1, rim, 1), (0.26, rim, 1), (0.34, '#FFFFFF', 1),
                                  (0.66, '#FFFFFF', 1), (0.74, rim, 1), (0.9, rim, 1), (1, rim, 0)])))
    sheet.add(S, 'Textures/LineEndTexture', 64, 64, 'stroke end cap: a white disc in a plum rim, its edge soft (its right half caps a line)',
              doc(64, 64, circle(32, 32, 32, fill='url(#le)'),
                  rad_grad('le', [(0, '#FFFFFF', 1), (0.32, '#FFFFFF', 1), (0.48, rim, 1), (0.8, rim, 1), (1, rim, 0)])))
    sheet.add(S, 'Textures/Particles/smoke', 128, 128, 'soft white smoke puff (tint and fade it)',
              doc(128, 128, g(circle(64, 70, 34, fill='#FFFFFF', opacity=0.85) + circle(44, 56, 24, fill='#FFFFFF', opacity=0.8) +
                              circle(82, 52, 26, fill='#FFFFFF', opacity=0.8), filter='url(#b)'), blur_filter('b', 7)))
    # The puff fills its square (the lottery draws dozens at once, and every clear texel costs a fetch);
    # the effect's sizes are 100/128 of what they were for a puff with a margin.
    sheet.add(S, 'Textures/Particles/cloud', 128, 128, 'cartoon cloud puff, white with a light shade, filling its square',
              doc(128, 128, g(circle(64, 70, 36, fill='#E8EEF8') + circle(40, 64, 24, fill='#FFFFFF') + circle(86, 60, 28, fill='#FFFFFF') +
                              circle(62, 46, 30, fill='#FFFFFF') + ellipse(64, 84, 40, 14, fill='#DDE6F4'),
                              transform='scale(1.28) translate(-15 -11)')))
    sheet.add(S, 'Textures/Particles/sparkle', 64, 64, 'four-point white sparkle',
              doc(64, 64, path(poly(star_pts(32, 32, 30, 6, 4)), fill='#FFFFFF') + circle(32, 32, 8, fill='#FFFFFF')))
    sheet.add(S, 'Textures/Particles/dot', 32, 32, 'soft round white dot',
              doc(32, 32, circle(16, 16, 16, fill='url(#d)'), rad_grad('d', [(0, '#FFFFFF', 1), (0.5, '#FFFFFF', 0.8), (1, '#FFFFFF', 0)])))
