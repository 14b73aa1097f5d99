#!/usr/bin/env python3
"""One table of the speed budgets from the JSON of one `make bench` run: figure, budget, ratio, and the
CGAL and Boost comparisons of the same run. Prints it and writes DIR/summary.md.

A figure is its fastest pass. A ratio to another library (and a growth exponent) is worked out within
each pass, where both sides ran next to each other, and the median pass is shown.

usage: bench-summary.py DIR   (DIR holds bench_*.json written with --benchmark_out, one or more
passes per program: bench_NAME.PASS.json)
"""
import json
import math
import os
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(folder):
    """Per pass (bench_NAME.PASS.json; a file without a pass number is a pass of its own), each benchmark's
    fastest run; and over all passes, each one's fastest."""
    passes, context = {}, {}
    for name in sorted(os.listdir(folder)):
        if not (name.startswith("bench_") and name.endswith(".json")):
            continue
        parts = name[:-len(".json")].split(".")
        key = parts[1] if len(parts) > 1 else ""
        with open(os.path.join(folder, name)) as f:
            data = json.load(f)
        context = context or data.get("context", {})
        runs = passes.setdefault(key, {})
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            # Repetitions share a name: keep the fastest, the one least disturbed by other load.
            name = b.get("run_name", b["name"])
            if name not in runs or b["real_time"] < runs[name]["real_time"]:
                runs[name] = b
    best = {}
    for runs in passes.values():
        for name, b in runs.items():
            if name not in best or b["real_time"] < best[name]["real_time"]:
                best[name] = b
    return best, [passes[k] for k in sorted(passes)], context


def median_item(items, key):
    """The item with the median key (the upper one of two): for a ratio of two figures measured next
    to each other in one pass, so that a pass where the machine changed speed between them counts
    for little."""
    items = sorted(items, key=key)
    return items[len(items) // 2] if items else None


def seconds(b, field="real_time"):
    return b[field] * UNIT[b.get("time_unit", "ns")]


def find(runs, prefix):
    for name, b in runs.items():
        if name == prefix or name.startswith(prefix + "/"):
            return b
    return None


def fmt_time(s):
    if s is None:
        return "-"
    if s >= 1e-3:
        return "%.3g ms" % (s * 1e3)
    return "%.3g µs" % (s * 1e6)


def fit_exponent(points):
    """Least-squares slope of log(time) over log(V)."""
    xs = [math.log(v) for v, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    den = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / den if den else float("nan")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/bench"
    runs, passes, context = load(folder)
    rows = []  # (what, figure, budget, ratio, comparison)

    def time_row(what, prefix, budget_s, field="real_time"):
        b = find(runs, prefix)
        fig = seconds(b, field) if b else None
        rows.append((what, fmt_time(fig), fmt_time(budget_s), "%.2f" % (fig / budget_s) if fig else "-", ""))

    time_row("start of the process to the first drawn frame", "BM_StartToFirstDrawnFrame", 0.3)
    time_row("one frame of a level with the HUD (CPU)", "BM_LevelFrame/ui:1", 4e-3, "cpu_time")
    time_row("software rasteriser: 100 textured pieces + full UI at 540x960", "BM_RenderFrame", 2e-3, "cpu_time")
    time_row("the heaviest lottery frame (nine chests' coins in flight), drawn", "BM_LotteryCoinsFrame", 4e-3,
             "cpu_time")
    rows.append(("the window at 60 fps without a GPU (CPU of one core)", "not a benchmark", "40%", "-",
                 "measured under Xvfb from /proc"))
    time_row("release frame of a swipe", "BM_SwipeReleaseFrame/releaseFrameOnly:0", 1e-3)

    for v in (100, 10000):
        pairs = []
        for p in passes:
            ours = find(p, "BM_LinearSlice/vertices:%d/holes:2" % v)
            boost = find(p, "BM_BoostSplit/vertices:%d/holes:2" % v)
            if ours and boost:
                pairs.append((seconds(ours, "cpu_time"), seconds(boost, "cpu_time")))
        pick = median_item(pairs, key=lambda ob: ob[0] / ob[1])
        if pick:
            o, b = pick
            budget = "35 µs, 0.05x Boost" if v == 100 else "0.05x Boost"
            rows.append(("straight cut, %d vertices, 2 holes" % v, fmt_time(o), budget, "%.3fx Boost" % (o / b),
                         "Boost.Geometry %s" % fmt_time(b)))

    for kind in ("star", "star2h", "random"):
        per_pass = []
        for p in passes:
            points, ratios, cgal_points = [], [], []
            for v in (16, 100, 1000, 10000, 100000):
                ours = find(p, "CdtSweepGrowth/%s/V:%d" % (kind, v))
                cgal = find(p, "CgalGrowth/%s/V:%d" % (kind, v))
                if ours:
                    points.append((v, seconds(ours, "cpu_time")))
                if ours and cgal:
                    ratios.append((v, seconds(ours, "cpu_time") / seconds(cgal, "cpu_time")))
                    cgal_points.append((v, seconds(cgal, "cpu_time")))
            if len(points) < 2:
                continue
            # The growth is fitted where the work per point dominates (V >= 1000): below that, fixed
            # costs per call (and the short way for small rings) flatten or steepen a fit over the range.
            grown = [q for q in points if q[0] >= 1000]
            cgal_grown = [q for q in cgal_points if q[0] >= 1000]
            per_pass.append({
                "points": points, "ratios": ratios, "cgal_points": cgal_points,
                "exp": fit_exponent(grown) if len(grown) > 1 else float("nan"),
                "cgal_exp": fit_exponent(cgal_grown) if len(cgal_grown) > 1 else float("nan"),
                "small": max((r for v, r in ratios if v <= 1000), default=float("nan")),
                "worst": max((r for _, r in ratios), default=float("nan")),
            })
        if not per_pass:
            continue
        g = median_item(per_pass, key=lambda q: q["exp"])
        rows.append(("triangulation, %s, V 1,000-100,000: growth exponent" % kind, "%.2f" % g["exp"], "1.2",
                     "%.2f" % (g["exp"] / 1.2),
                     "CGAL %.2f; V 16-100,000: %.2f (CGAL %.2f); passes %s" % (
                         g["cgal_exp"], fit_exponent(g["points"]), fit_exponent(g["cgal_points"]),
                         " ".join("%.2f" % q["exp"] for q in per_pass))))
        w = median_item(per_pass, key=lambda q: q["worst"])
        rows.append(("triangulation, %s: time over CGAL bulk CDT" % kind,
                     "max %.2fx (V ≤ 1000: %.2fx)" % (w["worst"], w["small"]), "1.0x (0.6x to V 1000)",
                     "%.2f" % w["worst"], " ".join("%d:%.2fx" % (v, r) for v, r in w["ratios"])))
    for shape in ("plank100", "dude", "nazca_monkey", "debug2"):
        pairs = []
        for p in passes:
            ours, cgal = find(p, "CdtSweep/" + shape), find(p, "Cgal/" + shape)
            if ours and cgal:
                pairs.append((seconds(ours, "cpu_time"), seconds(cgal, "cpu_time")))
        pick = median_item(pairs, key=lambda oc: oc[0] / oc[1])
        if pick:
            o, c = pick
            rows.append(("triangulation, %s" % shape, fmt_time(o), "1.0x CGAL", "%.2f" % (o / c),
                         "CGAL %s" % fmt_time(c)))

    pairs = []
    for p in passes:
        layer, raw = find(p, "BM_Stack10s/pieces:200/scripts:0"), find(p, "BM_RawBox2DStack10s/pieces:200")
        if layer and raw:
            pairs.append((layer["per_step"], raw["per_step"]))
    pick = median_item(pairs, key=lambda lr: lr[0] / lr[1])
    if pick:
        rows.append(("physics step, 200 pieces, through the engine layer", fmt_time(pick[0]),
                     "1.15x bare Box2D", "%.2fx" % (pick[0] / pick[1]), "bare Box2D %s" % fmt_time(pick[1])))
    rows.append(("peak memory, window / headless", "not a benchmark", "120 / 40 MB", "-", "measured from /proc"))
    time_row("a preference write (durable)", "BM_PrefsSetInt", 2e-3)

    load_avg = context.get("load_avg", [])
    lines = ["# Speed budgets, one `make bench` run", "",
             "%s, %s CPUs, load average %s" % (context.get("date", "?"), context.get("num_cpus", "?"),
                                               " ".join("%.1f" % x for x in load_avg) or "?"), "",
             "| what | figure | budget | ratio | same run |", "|---|---|---|---|---|"]
    lines += ["| %s |" % " | ".join(r) for r in rows]
    text = "\n".join(lines) + "\n"
    sys.stdout.write(text)
    with open(os.path.join(folder, "summary.md"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
