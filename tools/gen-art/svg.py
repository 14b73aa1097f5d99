# Small SVG building helpers and the shared palette used by every picture of the game.
import math

# One palette for the whole game: warm, saturated, readable on a phone.
P = {
    'out': '#3B2B4F',      # outline (deep plum), never pure black
    'outSoft': '#6B5A80',
    'white': '#FFFFFF',
    'cream': '#FFF6E5',
    'creamDark': '#F2DDB8',
    'woodLight': '#F0BE7A',
    'wood': '#D9924C',
    'woodDark': '#A8652F',
    'woodDeep': '#7E4822',
    'grass': '#86D160',
    'grassDark': '#55A843',
    'dirt': '#C98B58',
    'dirtDark': '#A06A3E',
    'stone': '#B5BECC',
    'stoneDark': '#8591A3',
    'stoneDeep': '#5E6A7D',
    'sky': '#8FD8F8',
    'skyLight': '#D6F3FF',
    'gold': '#FFD447',
    'goldDark': '#EBA21C',
    'goldLight': '#FFF0A8',
    'red': '#F25C5C',
    'redDark': '#C53C46',
    'orange': '#FF9F43',
    'orangeDark': '#DC7422',
    'green': '#5CCB5F',
    'greenDark': '#35A043',
    'blue': '#4C9AF0',
    'blueDark': '#2F6EC2',
    'teal': '#3CCBBE',
    'purple': '#A07AE6',
    'purpleDark': '#7452C0',
    'pink': '#FF9EC4',
    'pinkDark': '#E36B9D',
    'navy': '#2E3C6E',
    'night': '#1F2750',
    'grey': '#C9C3D3',
    'greyDark': '#948BA6',
    'skin': '#FFD3AE',
    'blush': '#FF8FA0',
}

OUT = P['out']


def fmt(v):
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return s if s != '-0' else '0'
    return str(v)


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        parts.append(f'{k}="{fmt(v)}"')
    return ' '.join(parts)


def doc(w, h, body, defs=''):
    d = f'<defs>{defs}</defs>\n' if defs else ''
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{d}{body}\n</svg>\n')


def g(body, transform=None, **kw):
    return f'<g {attrs(transform=transform, **kw)}>{body}</g>'


def rect(x, y, w, h, r=0, fill='none', stroke=None, sw=None, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def circle(cx, cy, r, fill='none', stroke=None, sw=None, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill='none', stroke=None, sw=None, **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def path(d, fill='none', stroke=None, sw=None, **kw):
    kw.setdefault('stroke_linejoin', 'round' if stroke else None)
    kw.setdefault('stroke_linecap', 'round' if stroke else None)
    return f'<path {attrs(d=d, fill=fill, stroke=stroke, stroke_width=sw, **kw)}/>'


def line(x1, y1, x2, y2, stroke, sw, **kw):
    return f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, stroke_linecap="round", **kw)}/>'


def poly(pts, closed=True):
    d = 'M' + ' L'.join(f'{fmt(float(x))},{fmt(float(y))}' for x, y in pts)
    return d + (' Z' if closed else '')


def smooth(pts, closed=True):
    """Catmull-Rom through the points, as cubic Beziers: soft cartoon outlines."""
    n = len(pts)
    if n < 3:
        return poly(pts, closed)
    out = [f'M{fmt(float(pts[0][0]))},{fmt(float(pts[0][1]))}']
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append(f'C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(float(p2[0]))},{fmt(float(p2[1]))}')
    return ' '.join(out) + (' Z' if closed else '')


def capsule(x1, y1, x2, y2, w, fill, sw=4, stroke=OUT):
    """A limb: a round-capped thick line with an outline."""
    return (line(x1, y1, x2, y2, stroke, w + 2 * sw) + line(x1, y1, x2, y2, fill, w))


def star_pts(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = R if i % 2 == 0 else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def lin_grad(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = ''.join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else '') + '/>'
                for o, c, a in [(st + (None,))[:3] for st in stops])
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad_grad(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = ''.join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else '') + '/>'
                for o, c, a in [(st + (None,))[:3] for st in stops])
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def text(x, y, s, size, fill='#FFFFFF', stroke=OUT, sw=None, anchor='middle', weight='bold', **kw):
    sw = sw if sw is not None else max(2, size / 8)
    return (f'<text {attrs(x=x, y=y, font_family="DejaVu Sans", font_size=size, font_weight=weight, text_anchor=anchor, fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin="round", paint_order="stroke", **kw)}>'
            f'{s}</text>')


def silhouette_filter(id_, color, opacity=1.0):
    """Replaces every painted pixel by one flat colour: locked / progress-bar backgrounds."""
    return (f'<filter id="{id_}" x="0" y="0" width="1" height="1">'
            f'<feFlood flood-color="{color}" flood-opacity="{opacity}"/>'
            f'<feComposite in2="SourceAlpha" operator="in"/></filter>')


def blur_filter(id_, sd):
    return (f'<filter id="{id_}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')
