# Lead frames, skin-panel pictures and every interface sprite (buttons, icons, panels, rewards).
import math
from svg import (P, OUT, doc, g, rect, circle, ellipse, path, line, poly, smooth, star_pts, lin_grad, rad_grad,
                 text, silhouette_filter, capsule)
import characters as ch

# ---- lead skins -----------------------------------------------------------------------------------


def add_skins(sheet):
    for n, (name, desc, look) in enumerate(ch.CHARACTERS, start=1):
        for pose in ('stand', 'walk1', 'walk2', 'walk3', 'walk4'):
            what = 'standing' if pose == 'stand' else f'walk cycle frame {pose[-1]} of 4'
            sheet.add('Lead skins', f'Skins/skin{n}_{pose}', 128, 128,
                      f'{name} the {desc}, {what}; facing right, feet at the bottom edge',
                      doc(128, 128, ch.frame(look, pose)))
        stand = ch.frame(look, 'stand')
        # small icon: the lead on a round badge
        icon = (circle(80, 80, 74, fill=P['cream'], stroke=OUT, sw=6) +
                circle(80, 80, 64, fill=_skin_tint(n), opacity=0.55) +
                g(stand, transform='translate(80,82) scale(1.08) translate(-64,-66)'))
        sheet.add('Skin panel', f'Sprites/SkinPanel/{n}_1', 160, 160, f'small icon of skin {n} ({name}) on a round badge',
                  doc(160, 160, icon))
        big = g(stand, transform='translate(180,188) scale(2.7) translate(-64,-66)')
        sheet.add('Skin panel', f'Sprites/SkinPanel/{n}_2', 360, 360,
                  f'large picture of skin {n} ({name}); also the colour fill of the star bar', doc(360, 360, big))
        sil = g(g(stand, transform='translate(180,188) scale(2.7) translate(-64,-66)'), filter='url(#sil)')
        sheet.add('Skin panel', f'Sprites/SkinPanel/{n}_3', 360, 360,
                  f'silhouette of skin {n}, same size as {n}_2: the empty star bar behind the fill',
                  doc(360, 360, sil, silhouette_filter('sil', '#5B4A72', 0.55)))


def _skin_tint(n):
    return [P['sky'], P['goldLight'], '#C9F2A8', '#D6E4F5', '#BFE6FF', '#FFD6E8'][n - 1]


# ---- shared building blocks -----------------------------------------------------------------------

def _lighten(hexc, k=0.35):
    h = hexc.lstrip('#')
    r, gg, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return '#%02X%02X%02X' % tuple(int(c + (255 - c) * k) for c in (r, gg, b))


def button(w, h, col, dark, r=None, sw=7):
    """A chunky casual-game button: dark lip below, face, glossy strip on top."""
    r = r if r is not None else min(h / 2, 48)
    lip = 12
    s = rect(sw / 2, sw / 2 + lip, w - sw, h - sw - lip, r, fill=dark, stroke=OUT, sw=sw)
    s += rect(sw / 2, sw / 2, w - sw, h - sw - lip, r, fill=col, stroke=OUT, sw=sw)
    s += rect(sw + 14, sw + 8, w - 2 * sw - 28, (h - lip) * 0.3, min(r, (h - lip) * 0.15), fill=P['white'], opacity=0.35)
    return s


def button_pressed(w, h, col, dark, r=None, sw=7):
    """The same button held down: the face sits on the lip (shifted down by it), slightly darker, no gloss."""
    r = r if r is not None else min(h / 2, 48)
    lip = 12
    s = rect(sw / 2, sw / 2 + lip, w - sw, h - sw - lip, r, fill=_darken(col, 0.1), stroke=OUT, sw=sw)
    s += rect(sw + 14, sw + 8 + lip, w - 2 * sw - 28, (h - lip) * 0.3, min(r, (h - lip) * 0.15), fill=P['white'], opacity=0.15)
    return s


def round_button_pressed(d, col, dark, sw=7):
    lip = 10
    c = d / 2
    rr = c - sw / 2 - lip / 2
    s = circle(c, c + lip / 2, rr, fill=_darken(col, 0.1), stroke=OUT, sw=sw)
    s += ellipse(c, c + lip / 2 - rr * 0.5, rr * 0.6, rr * 0.25, fill=P['white'], opacity=0.15)
    return s


def _darken(hexc, k):
    h = hexc.lstrip('#')
    r, gg, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return '#%02X%02X%02X' % tuple(int(c * (1 - k)) for c in (r, gg, b))


def round_button(d, col, dark, sw=7):
    lip = 10
    c = d / 2
    rr = c - sw / 2 - lip / 2
    s = circle(c, c + lip / 2, rr, fill=dark, stroke=OUT, sw=sw)
    s += circle(c, c - lip / 2, rr, fill=col, stroke=OUT, sw=sw)
    s += ellipse(c, c - lip / 2 - rr * 0.5, rr * 0.6, rr * 0.25, fill=P['white'], opacity=0.35)
    return s


def star_shape(cx, cy, R, fill, dark, sw, empty=False):
    pts = star_pts(cx, cy, R, R * 0.5)
    s = path(smooth_star(pts), fill=fill, stroke=OUT, sw=sw)
    if not empty:
        # lower half shade and a glint: reads as a shiny gold star at any size
        inner = star_pts(cx, cy + R * 0.08, R * 0.62, R * 0.31)
        s += path(smooth_star(inner), fill=P['goldLight'], opacity=0.55)
        s += ellipse(cx - R * 0.28, cy - R * 0.28, R * 0.12, R * 0.2, fill=P['white'], opacity=0.8,
                     transform=f'rotate(35 {cx - R * 0.28} {cy - R * 0.28})')
    else:
        inner = star_pts(cx, cy + R * 0.05, R * 0.6, R * 0.3)
        s += path(smooth_star(inner), fill=dark, opacity=0.35)
    return s


def smooth_star(pts):
    return poly(pts)


def coin(cx, cy, r, sw):
    s = circle(cx, cy + r * 0.12, r, fill=P['goldDark'], stroke=OUT, sw=sw)
    s += circle(cx, cy, r, fill=P['gold'], stroke=OUT, sw=sw)
    s += circle(cx, cy, r * 0.68, fill='none', stroke=P['goldDark'], sw=max(2, r * 0.1))
    s += path(poly(star_pts(cx, cy, r * 0.42, r * 0.2)), fill=P['goldDark'])
    s += path(f'M{cx - r * 0.62},{cy - r * 0.25} A{r * 0.7},{r * 0.7} 0 0 1 {cx - r * 0.1},{cy - r * 0.68}',
              stroke=P['white'], sw=max(2, r * 0.12), opacity=0.8)
    return s


def key_shape(cx, cy, s, col, dark, sw):
    """A key lying diagonally, bow at the upper left."""
    k = ''
    k += capsule(cx - 14 * s, cy - 14 * s, cx + 26 * s, cy + 26 * s, 10 * s, col, sw)
    k += capsule(cx + 14 * s, cy + 14 * s, cx + 22 * s, cy + 6 * s, 8 * s, col, sw)
    k += capsule(cx + 24 * s, cy + 24 * s, cx + 32 * s, cy + 16 * s, 8 * s, col, sw)
    k += line(cx - 14 * s, cy - 14 * s, cx + 26 * s, cy + 26 * s, col, 10 * s)
    k += circle(cx - 18 * s, cy - 18 * s, 18 * s, fill=col, stroke=OUT, sw=sw)
    k += circle(cx - 18 * s, cy - 18 * s, 7 * s, fill=dark, stroke=OUT, sw=sw * 0.7)
    k += path(f'M{cx - 30 * s},{cy - 22 * s} A{13 * s},{13 * s} 0 0 1 {cx - 22 * s},{cy - 31 * s}',
              stroke=P['white'], sw=3 * s, opacity=0.75)
    return k


def padlock(cx, cy, s, body, dark, sw):
    k = path(f'M{cx - 18 * s},{cy} L{cx - 18 * s},{cy - 14 * s} A{18 * s},{18 * s} 0 0 1 {cx + 18 * s},{cy - 14 * s} '
             f'L{cx + 18 * s},{cy}', stroke=OUT, sw=12 * s + 2 * sw)
    k += path(f'M{cx - 18 * s},{cy} L{cx - 18 * s},{cy - 14 * s} A{18 * s},{18 * s} 0 0 1 {cx + 18 * s},{cy - 14 * s} '
              f'L{cx + 18 * s},{cy}', stroke=P['stone'], sw=12 * s)
    k += rect(cx - 30 * s, cy - 4 * s, 60 * s, 46 * s, 10 * s, fill=body, stroke=OUT, sw=sw)
    k += rect(cx - 30 * s, cy + 26 * s, 60 * s, 16 * s, 8 * s, fill=dark, opacity=0.6)
    k += circle(cx, cy + 14 * s, 6 * s, fill=OUT) + rect(cx - 2.5 * s, cy + 16 * s, 5 * s, 12 * s, 2 * s, fill=OUT)
    k += rect(cx - 22 * s, cy + 2 * s, 24 * s, 6 * s, 3 * s, fill=P['white'], opacity=0.5)
    return k


def chest(w, h, opened):
    """Treasure chest for the lottery, 220 wide."""
    sw = 7
    s = ''
    bx, by, bw, bh = 18, 96, 184, 104
    if opened:
        # lid tipped back, glow and coins inside
        s += path(f'M{bx + 4},{by - 6} L{bx + 20},{by - 78} Q{110},{by - 104} {bw + bx - 20},{by - 78} L{bw + bx - 4},{by - 6} Z',
                  fill=P['woodDark'], stroke=OUT, sw=sw)
        s += path(f'M{bx + 24},{by - 20} L{bx + 34},{by - 66} Q110,{by - 86} {bw + bx - 34},{by - 66} L{bw + bx - 24},{by - 20} Z',
                  fill=P['woodDeep'], opacity=0.6)
        s += ellipse(110, by + 4, 88, 26, fill=P['goldLight'], stroke=OUT, sw=sw)
        for i, (x, y) in enumerate([(70, by - 4), (100, by - 12), (132, by - 6), (156, by + 2), (86, by + 6), (118, by + 6)]):
            s += ellipse(x, y, 15, 9, fill=P['gold'], stroke=OUT, sw=3)
        s += path(poly(star_pts(150, by - 34, 12, 4, 4)), fill=P['white'])
        s += path(poly(star_pts(66, by - 28, 8, 3, 4)), fill=P['white'])
    else:
        s += path(f'M{bx},{by + 4} L{bx},{by - 38} Q{bx},{by - 74} {bx + 40},{by - 74} L{bx + bw - 40},{by - 74} '
                  f'Q{bx + bw},{by - 74} {bx + bw},{by - 38} L{bx + bw},{by + 4} Z', fill=P['wood'], stroke=OUT, sw=sw)
        s += path(f'M{bx + 16},{by - 44} Q{bx + 20},{by - 62} {bx + 44},{by - 62} L{bx + 100},{by - 62}',
                  stroke=P['woodLight'], sw=7, opacity=0.8)
        for x in (bx + 34, bx + bw - 34):
            s += rect(x - 11, by - 74, 22, 78, 4, fill=P['gold'], stroke=OUT, sw=4)
    s += rect(bx, by, bw, bh, 14, fill=P['wood'], stroke=OUT, sw=sw)
    s += rect(bx + 8, by + bh - 30, bw - 16, 22, 8, fill=P['woodDark'], opacity=0.5)
    for yy in (by + 30, by + 62):
        s += line(bx + 10, yy, bx + bw - 10, yy, P['woodDark'], 3)
    for x in (bx + 34, bx + bw - 34):
        s += rect(x - 11, by, 22, bh, 4, fill=P['gold'], stroke=OUT, sw=4)
    s += rect(92, by - 16, 36, 42, 8, fill=P['gold'], stroke=OUT, sw=5)
    s += circle(110, by + 2, 5, fill=OUT) + rect(108, by + 2, 4, 12, 2, fill=OUT)
    return s


def panel_box(w, h, r=56, fill=None, sw=8):
    fill = fill or P['cream']
    s = rect(sw / 2, sw / 2 + 14, w - sw, h - sw - 14, r, fill=P['creamDark'], stroke=OUT, sw=sw)
    s += rect(sw / 2, sw / 2, w - sw, h - sw - 14, r, fill=fill, stroke=OUT, sw=sw)
    s += rect(sw + 14, sw + 14, w - 2 * sw - 28, h - 2 * sw - 42, r - 16, fill='none', stroke=P['creamDark'], sw=5)
    return s


def hand():
    """Hint hand: a white glove pointing up-left at the spot to swipe."""
    sw = 6
    s = ''
    s += g(
        rect(58, 120, 66, 40, 12, fill=P['blue'], stroke=OUT, sw=sw) +            # cuff
        path(smooth([(52, 72), (70, 60), (128, 64), (136, 96), (124, 126), (62, 126), (48, 100)]),
             fill=P['white'], stroke=OUT, sw=sw) +                              # fist
        capsule(70, 72, 70, 16, 22, P['white'], sw) +                             # index finger
        path('M62,86 Q44,82 40,96 Q40,110 60,112', fill=P['white'], stroke=OUT, sw=sw) +  # thumb
        path('M92,70 L92,90 M110,72 L110,92', stroke=OUT, sw=4) +
        path('M64,26 Q66,20 72,20', stroke=P['skyLight'], sw=4),
        transform='rotate(-18 90 100)')
    return s


def scissors(sz):
    sw = 5
    c = sz / 2
    s = ''
    # two blades crossing at the pivot, two handle rings
    s += g(path(f'M{c},{c} L{c + 48},{c - 10} Q{c + 54},{c - 4} {c + 48},{c + 2} Z', fill=P['stone'], stroke=OUT, sw=sw) +
           path(f'M{c - 2},{c - 2} L{c + 44},{c - 8}', stroke=P['white'], sw=3, opacity=0.8), transform=f'rotate(-14 {c} {c})')
    s += g(path(f'M{c},{c} L{c + 48},{c - 10} Q{c + 54},{c - 4} {c + 48},{c + 2} Z', fill=P['stoneDark'], stroke=OUT, sw=sw),
           transform=f'rotate(14 {c} {c})')
    for ang in (-30, 30):
        a = math.radians(180 + ang)
        hx, hy = c + 36 * math.cos(a), c - 36 * math.sin(a)
        s += line(c, c, hx, hy, OUT, 14) + line(c, c, hx, hy, P['red'], 7)
        s += circle(hx, hy, 16, fill='none', stroke=OUT, sw=14)
        s += circle(hx, hy, 16, fill='none', stroke=P['red'], sw=7)
    s += circle(c, c, 6, fill=P['gold'], stroke=OUT, sw=3)
    return s


def knife(sz):
    """The HUD's slice icon: a small kitchen knife, blade up."""
    sw = 4
    s = g(path('M26,52 L26,14 Q26,6 34,8 Q52,16 54,52 Z', fill=P['stone'], stroke=OUT, sw=sw) +
          path('M31,48 L31,16', stroke=P['white'], sw=3, opacity=0.8) +
          rect(22, 50, 36, 8, 3, fill=P['stoneDeep'], stroke=OUT, sw=3) +
          rect(30, 56, 20, 20, 6, fill=P['orange'], stroke=OUT, sw=sw) +
          circle(40, 64, 2.2, fill=P['cream']),
          transform=f'translate({sz / 2 - 40},{sz / 2 - 42}) rotate(30 40 42)')
    return s


# ---- icons (white glyphs with an outline, to sit on coloured buttons) ----------------------------

def icon(kind, sz=96):
    sw = 6
    W = P['white']
    c = sz / 2
    if kind == 'home':
        return (path(f'M{c - 30},{c + 2} L{c},{c - 28} L{c + 30},{c + 2}', stroke=OUT, sw=sw + 14) +
                rect(c - 22, c - 6, 44, 36, 6, fill=W, stroke=OUT, sw=sw) +
                path(f'M{c - 30},{c + 2} L{c},{c - 28} L{c + 30},{c + 2}', stroke=W, sw=14) +
                rect(c - 8, c + 10, 16, 20, 3, fill=P['orange'], stroke=OUT, sw=4))
    if kind == 'settings':
        pts = []
        for i in range(48):
            a = 2 * math.pi * i / 48
            tooth = (i // 3) % 2 == 0
            r = 34 if tooth else 26
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        return path(poly(pts), fill=W, stroke=OUT, sw=sw) + circle(c, c, 11, fill=P['greyDark'], stroke=OUT, sw=sw)
    if kind == 'skins':
        return path(f'M{c - 12},{c - 30} Q{c},{c - 20} {c + 12},{c - 30} L{c + 36},{c - 18} L{c + 28},{c} L{c + 20},{c - 4} '
                    f'L{c + 20},{c + 32} L{c - 20},{c + 32} L{c - 20},{c - 4} L{c - 28},{c} L{c - 36},{c - 18} Z',
                    fill=W, stroke=OUT, sw=sw) + circle(c, c + 8, 7, fill=P['pink'], stroke=OUT, sw=3)
    if kind == 'levels':
        s = ''
        for i in range(2):
            for j in range(2):
                s += rect(c - 32 + i * 36, c - 32 + j * 36, 28, 28, 7, fill=W, stroke=OUT, sw=sw)
        return s
    if kind == 'play':
        return path(poly([(c - 20, c - 30), (c + 30, c), (c - 20, c + 30)]), fill=W, stroke=OUT, sw=sw + 2)
    if kind == 'next':
        return path(poly([(c - 30, c - 10), (c, c - 10), (c, c - 28), (c + 32, c), (c, c + 28), (c, c + 10), (c - 30, c + 10)]),
                    fill=W, stroke=OUT, sw=sw)
    if kind == 'reset':
        arc = f'M{c + 26},{c + 6} A27,27 0 1 1 {c + 14},{c - 20}'
        return (path(arc, stroke=OUT, sw=12 + 2 * sw, stroke_linecap='butt') + path(arc, stroke=W, sw=12, stroke_linecap='butt') +
                path(poly([(c + 2, c - 34), (c + 32, c - 30), (c + 20, c - 4)]), fill=W, stroke=OUT, sw=sw))
    if kind == 'tip':
        return (circle(c, c - 8, 24, fill=P['goldLight'], stroke=OUT, sw=sw) +
                rect(c - 12, c + 14, 24, 18, 5, fill=W, stroke=OUT, sw=sw) +
                path(f'M{c - 10},{c + 4} L{c - 4},{c - 10} L{c + 4},{c} L{c + 10},{c - 12}', stroke=P['goldDark'], sw=4) +
                ellipse(c - 9, c - 18, 5, 8, fill=W, opacity=0.9, transform=f'rotate(30 {c - 9} {c - 18})') +
                path(f'M{c - 38},{c - 30} l8,6 M{c + 38},{c - 30} l-8,6 M{c},{c - 46} l0,6', stroke=W, sw=5))
    if kind == 'close':
        return (path(f'M{c - 22},{c - 22} L{c + 22},{c + 22} M{c + 22},{c - 22} L{c - 22},{c + 22}', stroke=OUT, sw=16 + 2 * sw) +
                path(f'M{c - 22},{c - 22} L{c + 22},{c + 22} M{c + 22},{c - 22} L{c - 22},{c + 22}', stroke=W, sw=16))
    if kind in ('sound', 'sound_off'):
        s = path(poly([(c - 34, c - 12), (c - 20, c - 12), (c - 2, c - 30), (c - 2, c + 30), (c - 20, c + 12), (c - 34, c + 12)]),
                 fill=W, stroke=OUT, sw=sw)
        if kind == 'sound':
            for r in (14, 28):
                a = f'M{c + 4 + r * 0.5},{c - r * 0.8} Q{c + 4 + r * 1.1},{c} {c + 4 + r * 0.5},{c + r * 0.8}'
                s += path(a, stroke=OUT, sw=8 + 2 * sw) + path(a, stroke=W, sw=8)
        else:
            x = f'M{c + 10},{c - 12} L{c + 34},{c + 12} M{c + 34},{c - 12} L{c + 10},{c + 12}'
            s += path(x, stroke=OUT, sw=8 + 2 * sw) + path(x, stroke=P['red'], sw=8)
        return s
    if kind in ('vibrate', 'vibrate_off'):
        s = rect(c - 16, c - 30, 32, 60, 8, fill=W, stroke=OUT, sw=sw) + rect(c - 9, c - 21, 18, 34, 3, fill=P['sky'])
        if kind == 'vibrate':
            for sx in (-1, 1):
                w = f'M{c + sx * 26},{c - 18} l{sx * 6},6 l{-sx * 6},6 l{sx * 6},6 l{-sx * 6},6'
                s += path(w, stroke=OUT, sw=5 + 2 * 4) + path(w, stroke=W, sw=5)
        else:
            x = f'M{c - 30},{c + 30} L{c + 30},{c - 30}'
            s += path(x, stroke=OUT, sw=8 + 2 * sw) + path(x, stroke=P['red'], sw=8)
        return s
    if kind == 'video':
        return (rect(c - 36, c - 22, 52, 44, 10, fill=W, stroke=OUT, sw=sw) +
                path(poly([(c + 16, c - 6), (c + 36, c - 20), (c + 36, c + 20), (c + 16, c + 6)]), fill=W, stroke=OUT, sw=sw) +
                path(poly([(c - 16, c - 10), (c + 2, c), (c - 16, c + 10)]), fill=P['red']))
    if kind == 'check':
        ck = f'M{c - 26},{c + 2} L{c - 8},{c + 20} L{c + 28},{c - 20}'
        return path(ck, stroke=OUT, sw=16 + 2 * sw) + path(ck, stroke=W, sw=16)
    if kind == 'plus':
        pl = f'M{c},{c - 24} L{c},{c + 24} M{c - 24},{c} L{c + 24},{c}'
        return path(pl, stroke=OUT, sw=14 + 2 * sw) + path(pl, stroke=W, sw=14)
    raise ValueError(kind)


ICONS = {
    'home': 'house: back to the home screen', 'settings': 'gear: settings', 'skins': 'shirt: skin shop',
    'levels': 'four squares: level select', 'play': 'play triangle: start', 'next': 'arrow right: next level',
    'reset': 'circular arrow: restart the level', 'tip': 'light bulb: show the hint', 'close': 'cross: close a panel',
    'sound': 'speaker with waves: sound on', 'sound_off': 'speaker with a red cross: sound off',
    'vibrate': 'phone with shakes: vibration on', 'vibrate_off': 'phone struck through: vibration off',
    'video': 'camera: reward button', 'check': 'check mark', 'plus': 'plus sign: get more',
}


def add_all(sheet):
    S = 'Interface'
    btns = [('green', P['green'], P['greenDark']), ('orange', P['orange'], P['orangeDark']),
            ('blue', P['blue'], P['blueDark']), ('purple', P['purple'], P['purpleDark']),
            ('red', P['red'], P['redDark']), ('grey', P['grey'], P['greyDark'])]
    for name, col, dark in btns:
        sheet.add(S, f'Sprites/UI/btn_{name}', 420, 150, f'wide {name} button face (label drawn on top)',
                  doc(420, 150, button(420, 150, col, dark)))
    for name, col, dark in btns:
        sheet.add(S, f'Sprites/UI/btn_round_{name}', 150, 150, f'round {name} button for an icon',
                  doc(150, 150, round_button(150, col, dark)))
    for name, col, dark in btns:
        sheet.add(S, f'Sprites/UI/btn_{name}_pressed', 420, 150,
                  f'wide {name} button held down: the face sunk onto its lip (content moves down 12 px)',
                  doc(420, 150, button_pressed(420, 150, col, dark)))
        sheet.add(S, f'Sprites/UI/btn_round_{name}_pressed', 150, 150,
                  f'round {name} button held down: the face sunk onto its lip (content moves down 10 px)',
                  doc(150, 150, round_button_pressed(150, col, dark)))
    for kind, desc in ICONS.items():
        sheet.add(S, f'Sprites/UI/icon_{kind}', 96, 96, f'icon, {desc}', doc(96, 96, icon(kind)))

    sheet.add(S, 'Sprites/UI/star_on', 128, 128, 'earned star (gold)', doc(128, 128, star_shape(64, 68, 58, P['gold'], P['goldDark'], 7)))
    sheet.add(S, 'Sprites/UI/star_off', 128, 128, 'empty star slot',
              doc(128, 128, star_shape(64, 68, 58, P['grey'], P['greyDark'], 7, empty=True)))
    sheet.add(S, 'Sprites/UI/star_small_on', 48, 48, 'small earned star (level buttons)',
              doc(48, 48, star_shape(24, 25, 21, P['gold'], P['goldDark'], 3.5)))
    sheet.add(S, 'Sprites/UI/star_small_off', 48, 48, 'small empty star (level buttons)',
              doc(48, 48, star_shape(24, 25, 21, P['grey'], P['greyDark'], 3.5, empty=True)))
    sheet.add(S, 'Sprites/UI/key_on', 96, 96, 'key held (gold)', doc(96, 96, key_shape(46, 46, 1.0, P['gold'], P['goldDark'], 5)))
    sheet.add(S, 'Sprites/UI/key_off', 96, 96, 'key slot still empty (grey)',
              doc(96, 96, key_shape(46, 46, 1.0, P['grey'], P['greyDark'], 5)))
    sheet.add(S, 'Sprites/UI/chest_closed', 220, 210, 'lottery chest, closed', doc(220, 210, chest(220, 210, False)))
    sheet.add(S, 'Sprites/UI/chest_open', 220, 210, 'lottery chest, open with gold inside', doc(220, 210, chest(220, 210, True)))
    sheet.add(S, 'Sprites/UI/icon_chest', 96, 96, 'icon, small closed chest: the lottery button',
              doc(96, 96, g(chest(220, 210, False), transform='translate(4,4) scale(0.4)')))
    sheet.add(S, 'Sprites/UI/coin', 96, 96, 'gold coin (gold counters, prices)', doc(96, 96, coin(48, 44, 38, 5)))
    sheet.add(S, 'Sprites/UI/coin_small', 48, 48, 'small gold coin', doc(48, 48, coin(24, 22, 19, 3)))
    pile = ''
    for x, y in [(60, 120), (100, 124), (140, 120), (80, 96), (120, 98), (100, 72), (50, 132), (150, 132)]:
        pile += coin(x, y, 28, 5)
    sheet.add(S, 'Sprites/UI/gold_pile', 200, 170, 'heap of coins: a gold prize', doc(200, 170, pile))
    sheet.add(S, 'Sprites/UI/lock', 96, 96, 'padlock: locked level or skin',
              doc(96, 96, padlock(48, 40, 1.0, P['gold'], P['goldDark'], 5)))
    sheet.add(S, 'Sprites/UI/hand', 180, 180, 'hint hand, white glove pointing up', doc(180, 180, hand()))
    sheet.add(S, 'Sprites/UI/slice_icon', 80, 80, 'one slice left (HUD slice counter), a little knife', doc(80, 80, knife(80)))
    sheet.add(S, 'Sprites/UI/scissors', 128, 128, 'scissors hint along a performed cut', doc(128, 128, scissors(128)))
    sheet.add(S, 'Sprites/UI/checkmark', 96, 96, 'green check badge (chosen skin, done)',
              doc(96, 96, circle(48, 48, 40, fill=P['green'], stroke=OUT, sw=6) + g(icon('check'), transform='translate(48,50) scale(0.72) translate(-48,-48)')))

    # switches: track on (green), the "close" off mark (grey track over it), knob
    def track(col, dark, label, lx):
        return (rect(4, 8, 152, 68, 34, fill=dark, stroke=OUT, sw=6) + rect(4, 4, 152, 66, 33, fill=col, stroke=OUT, sw=6) +
                text(lx, 50, label, 26, fill=P['white'], sw=5))
    sheet.add(S, 'Sprites/UI/switch_on', 160, 80, 'switch track, on (green); the knob sits left at x -30',
              doc(160, 80, track(P['green'], P['greenDark'], 'ON', 110)))
    sheet.add(S, 'Sprites/UI/switch_off', 160, 80, 'switch off mark: grey track drawn over the green one',
              doc(160, 80, track(P['grey'], P['greyDark'], 'OFF', 52)))
    sheet.add(S, 'Sprites/UI/switch_knob', 72, 72, 'switch knob',
              doc(72, 72, circle(36, 36, 31, fill=P['white'], stroke=OUT, sw=6) + circle(36, 40, 20, fill=P['grey'], opacity=0.5)))

    # Drawn nine-sliced at any size: a small source keeps the stretched middle cheap to draw.
    sheet.add(S, 'Sprites/UI/panel', 240, 240, 'large cream panel (skins, levels, lottery), nine-sliced with 80 px borders',
              doc(240, 240, panel_box(240, 240)))
    sheet.add(S, 'Sprites/UI/panel_small', 800, 620, 'small cream panel (settings)', doc(800, 620, panel_box(800, 620, 48)))
    sheet.add(S, 'Sprites/UI/panel_inset', 760, 420, 'recessed area inside a panel (skin stage, chest grid)',
              doc(760, 420, rect(4, 4, 752, 412, 40, fill=P['creamDark'], stroke=P['woodLight'], sw=6) +
                  rect(14, 14, 732, 30, 15, fill=P['woodLight'], opacity=0.35)))
    rib = (path('M10,60 L90,40 L90,140 L10,160 L40,110 Z', fill=P['redDark'], stroke=OUT, sw=7) +
           path('M750,60 L670,40 L670,140 L750,160 L720,110 Z', fill=P['redDark'], stroke=OUT, sw=7) +
           path('M70,24 Q380,0 690,24 L690,132 Q380,108 70,132 Z', fill=P['red'], stroke=OUT, sw=7) +
           path('M96,40 Q380,18 664,40', stroke=P['white'], sw=6, opacity=0.35))
    sheet.add(S, 'Sprites/UI/ribbon', 760, 170, 'red title ribbon (panel titles, "Level complete")', doc(760, 170, rib))
    sheet.add(S, 'Sprites/UI/level_btn', 180, 180, 'level button (number drawn on top)',
              doc(180, 180, button(180, 180, P['orange'], P['orangeDark'], r=36)))
    sheet.add(S, 'Sprites/UI/level_btn_pressed', 180, 180, 'level button held down (content moves down 12 px)',
              doc(180, 180, button_pressed(180, 180, P['orange'], P['orangeDark'], r=36)))
    sheet.add(S, 'Sprites/UI/level_btn_locked', 180, 180, 'level button, locked look',
              doc(180, 180, button(180, 180, P['grey'], P['greyDark'], r=36) + g(padlock(90, 68, 1.0, P['stone'], P['stoneDark'], 5))))
    slot = lambda col, ring: (rect(5, 5, 210, 210, 36, fill=col, stroke=OUT, sw=7) +
                              rect(18, 18, 184, 184, 26, fill='none', stroke=ring, sw=6))
    sheet.add(S, 'Sprites/UI/skin_slot', 220, 220, 'skin toggle background', doc(220, 220, slot(P['white'], P['creamDark'])))
    sheet.add(S, 'Sprites/UI/skin_slot_on', 220, 220, 'skin toggle, chosen (green ring)',
              doc(220, 220, rect(5, 5, 210, 210, 36, fill=P['green'], stroke=OUT, sw=7) + rect(18, 18, 184, 184, 26, fill=P['white'], stroke=OUT, sw=4)))
    sheet.add(S, 'Sprites/UI/skin_slot_locked', 220, 220, 'lock overlay of a skin toggle (dark veil and padlock)',
              doc(220, 220, rect(5, 5, 210, 210, 36, fill=P['out'], opacity=0.55) + padlock(110, 96, 1.3, P['gold'], P['goldDark'], 6)))
    sheet.add(S, 'Sprites/UI/counter', 300, 90, 'dark pill behind a counter (gold, stars); icon goes at the left',
              doc(300, 90, rect(3, 3, 294, 84, 42, fill=OUT, opacity=0.55) + rect(10, 10, 280, 18, 9, fill=P['white'], opacity=0.12)))
    sheet.add(S, 'Sprites/UI/dot_off', 72, 72, 'reward-cycle step not reached',
              doc(72, 72, circle(36, 36, 28, fill=P['grey'], stroke=OUT, sw=6) + circle(36, 40, 16, fill=P['greyDark'], opacity=0.4)))
    sheet.add(S, 'Sprites/UI/dot_on', 72, 72, 'reward-cycle step reached',
              doc(72, 72, circle(36, 36, 28, fill=P['green'], stroke=OUT, sw=6) + g(icon('check'), transform='translate(36,37) scale(0.5) translate(-48,-48)')))
    sheet.add(S, 'Sprites/UI/bar_bg', 800, 64, 'empty progress bar (loading, star bar)',
              doc(800, 64, rect(4, 4, 792, 56, 28, fill=P['night'], stroke=OUT, sw=6) + rect(14, 10, 772, 12, 6, fill=P['white'], opacity=0.12)))
    sheet.add(S, 'Sprites/UI/bar_fill', 800, 64, 'progress bar fill (use as a horizontally filled image)',
              doc(800, 64, rect(4, 4, 792, 56, 28, fill=P['green'], stroke=OUT, sw=6) + rect(14, 38, 772, 16, 8, fill=P['greenDark'], opacity=0.6) +
                  rect(18, 10, 764, 12, 6, fill=P['white'], opacity=0.5)))
    rays = ''
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = math.radians(i * 22.5 + 11)
        rays += path(f'M400,400 L{400 + 420 * math.cos(a0)},{400 + 420 * math.sin(a0)} L{400 + 420 * math.cos(a1)},{400 + 420 * math.sin(a1)} Z',
                     fill='url(#rf)')
    sheet.add(S, 'Sprites/UI/rays', 800, 800, 'soft light rays behind a reward (rotate slowly)',
              doc(800, 800, rays + circle(400, 400, 200, fill='url(#rc)'),
                  rad_grad('rf', [(0, '#FFF6C0', 0.9), (1, '#FFF6C0', 0)], r=0.5) + rad_grad('rc', [(0, '#FFFFFF', 0.8), (1, '#FFF6C0', 0)])))
    sheet.add(S, 'Sprites/UI/black', 64, 64, 'plain black (full-screen flash, stretched)', doc(64, 64, rect(0, 0, 64, 64, fill='#000000')))
    sheet.add(S, 'Sprites/UI/white', 64, 64, 'plain white (tintable fill, stretched)', doc(64, 64, rect(0, 0, 64, 64, fill='#FFFFFF')))
    sheet.add(S, 'Sprites/UI/shade', 64, 64, 'translucent dark veil behind a popped-in panel', doc(64, 64, rect(0, 0, 64, 64, fill=OUT, opacity=0.6)))
    # A soft gradient: half the screen's pixels look the same stretched, at a quarter of the memory.
    sheet.add(S, 'Sprites/UI/splash', 540, 960, 'loading-screen backdrop: warm sunburst (stretched to the full screen)',
              doc(540, 960, g(splash(), transform='scale(0.5)')))
    sheet.add(S, 'Sprites/UI/logo', 900, 420, 'game title "plankfall" on a cut plank', doc(900, 420, logo()))
    sheet.add(S, 'Sprites/UI/loading_bg', 840, 110, 'frame around the loading bar',
              doc(840, 110, rect(5, 5, 830, 100, 50, fill=P['cream'], stroke=OUT, sw=8) + rect(20, 24, 800, 62, 31, fill=P['night'])))
    sheet.add(S, 'Sprites/UI/loading_fill', 800, 62, 'loading bar fill (horizontally filled image)',
              doc(800, 62, rect(0, 0, 800, 62, 31, fill=P['gold']) + rect(0, 36, 800, 26, 13, fill=P['goldDark'], opacity=0.5) +
                  rect(16, 8, 768, 12, 6, fill=P['white'], opacity=0.6)))


def splash():
    s = f'<defs>{rad_grad("sp", [(0, "#FFE08A"), (0.6, P["orange"]), (1, "#F2766B")], r=0.75)}</defs>'
    s += rect(0, 0, 1080, 1920, fill='url(#sp)')
    for i in range(20):
        a0, a1 = math.radians(i * 18), math.radians(i * 18 + 9)
        s += path(f'M540,760 L{540 + 2000 * math.cos(a0)},{760 + 2000 * math.sin(a0)} L{540 + 2000 * math.cos(a1)},{760 + 2000 * math.sin(a1)} Z',
                  fill=P['white'], opacity=0.08)
    s += circle(540, 760, 300, fill=P['white'], opacity=0.12)
    return s


def logo():
    s = f'<defs>{lin_grad("lg", [(0, "#FFF3A0"), (0.55, P["gold"]), (1, P["orange"])])}</defs>'
    # a plank cut in two, the right piece tipping down
    s += g(rect(80, 250, 420, 70, 14, fill=P['wood'], stroke=OUT, sw=9) + rect(92, 262, 396, 14, 7, fill=P['woodLight'], opacity=0.8) +
           path('M110,300 Q250,290 470,300', stroke=P['woodDark'], sw=5), transform='rotate(-4 290 285)')
    s += g(rect(520, 250, 300, 70, 14, fill=P['wood'], stroke=OUT, sw=9) + rect(532, 262, 276, 14, 7, fill=P['woodLight'], opacity=0.8) +
           path('M550,300 Q650,290 790,300', stroke=P['woodDark'], sw=5), transform='rotate(14 520 285)')
    s += path('M505,200 L515,380', stroke=P['white'], sw=10, stroke_dasharray='22 16', opacity=0.9)
    s += text(452, 196, 'plankfall', 150, fill=P['gold'], stroke=OUT, sw=24)
    s += text(452, 196, 'plankfall', 150, fill='url(#lg)', stroke='none', sw=0)
    return s


# ---- README ---------------------------------------------------------------------------------------

AUDIO = [
    ('BGM', 'looping background tune, 32 s at 120 bpm (melody, bass, drums), loop-clean'),
    ('Btn_OnClick', 'short soft click of a button or toggle'),
    ('Succeed', 'level-complete jingle'),
    ('Star', 'bright ping as a star is stamped'),
    ('Gold1', 'coin chime as gold starts to fly'),
    ('Gold2', 'second, higher coin chime'),
    ('Reward', 'sparkling fanfare: a skin bought or won'),
    ('Slider', 'swish of the cut along the stroke'),
    ('Lauching', 'rising whoosh (played from 0.1 s)'),
    ('ChestOpen', 'creak and pop of a chest opening (spare clip)'),
    ('Fail', 'soft falling "wah-wah" (spare clip)'),
]


def readme(items):
    out = ['# Game art and sound: resource paths',
           '',
           'Every picture the game loads, by resource path. Each picture is an SVG source in this folder',
           '(`assets/art/<path>.svg`), rendered to `build/assets/<path>.png` by the build with rsvg-convert.',
           'The SVG files are written by `tools/gen-art/make_art.py` from shared drawing code (one rig for the',
           'six leads, one palette, one outline width per size class); change the script and run it again',
           '(`python3 tools/gen-art/make_art.py`), then commit both. The build itself needs no Python.',
           '',
           'Style: flat friendly cartoon, rounded shapes, a deep plum outline (#3B2B4F, never black), one',
           'darker tone for shade and a white glint, warm saturated colours. World sprites are drawn at',
           '100 px per world unit. Lead frames are 128 x 128 with the character (about 120 px tall) standing',
           'on (64, 124), 4 px above the bottom edge, over a soft shadow; the skin template scales them to the',
           "lead's size (0.96 gives a lead about 1.15 units tall). Frames face right; flip on x to walk left.",
           'Tileable textures repeat seamlessly in the direction named. White textures (strokes, particles,',
           'tip line) are meant to be tinted. `Textures/LineEndTexture` is a disc: a cap uses one half of it,',
           'with its centre column where the cap meets the line.',
           '',
           'Palette: outline #3B2B4F, cream #FFF6E5, wood #F0BE7A / #D9924C / #A8652F, grass #86D160,',
           'gold #FFD447 / #EBA21C, red #F25C5C, orange #FF9F43, green #5CCB5F, blue #4C9AF0,',
           'purple #A07AE6, pink #FF9EC4, sky #8FD8F8, night #1F2750, stone #B5BECC.',
           '',
           'The sizes below are the PNG sizes in pixels; tests/assets checks each one after the build.',
           '']
    section = None
    for sec, res, w, h, desc, _ in items:
        if sec != section:
            out += ['', f'## {sec}', '', '| Resource path | Size | What it is |', '|---|---|---|']
            section = sec
        out.append(f'| `{res}` | {w}x{h} | {desc} |')
    out += ['', '## Audio', '',
            'Clips of the resource folder "Audio", synthesised by `tools/gen-audio` (target `gen-audio`) at build',
            'time into `build/assets/Audio/<name>.wav`: 16-bit PCM, mono, 22050 Hz, deterministic.', '',
            '| Clip | What it is |', '|---|---|']
    for name, desc in AUDIO:
        out.append(f'| `Audio/{name}` | {desc} |')
    return '\n'.join(out) + '\n'
