"""One self-contained HTML page of charts from a results file, optionally against a baseline."""

import base64
import datetime
import html
import io
import math
import os
import sys

from . import store

OUTCOMES = ("player-accepted", "standing-accepted", "timeout-accepted",
            "player-refused", "standing-refused", "timeout-refused")
STANDING_ORDERS = ("intensity", "approve", "hire")
MAX_PANELS = 24
NOISE_SIGMAS = 2.0


class Group:
    """The runs of one variant and policy (and length, when a sweep has several)."""

    def __init__(self, label, runs):
        self.label = label
        self.runs = runs
        self.days = max(r["days"] for r in runs)
        self.traced = [r for r in runs if r.get("digest")]

    def __len__(self):
        return len(self.runs)

    def lost_day(self, run):
        s = run.get("summary") or {}
        return s.get("lostOnDay") if s.get("lost") else None

    def survival(self):
        import numpy as np

        days = np.arange(0, self.days + 1)
        lost = np.array([self.lost_day(r) if self.lost_day(r) is not None else math.inf for r in self.runs])
        return days, np.array([(lost > d).mean() for d in days])

    def series(self, name):
        """Per run, the value at each day boundary from day 1 on."""
        out = []
        for r in self.traced:
            d = r["digest"]
            if name == "money":
                out.append(d["money"])
            else:
                size = (r.get("summary") or {}).get("officeSize") or 0
                start = size - len(d["expansions"])
                grown = [e[0] for e in d["expansions"]]
                out.append([start + sum(1 for g in grown if g <= day) for day in range(1, len(d["money"]) + 1)])
        return out

    def values(self, metric):
        return [metric(r) for r in self.runs]


def band(series):
    """Median and 10 and 90 % of the runs still playing, for each day."""
    import numpy as np

    length = max((len(s) for s in series), default=0)
    days, lo, mid, hi = [], [], [], []
    for i in range(length):
        column = [s[i] for s in series if len(s) > i]
        days.append(i + 1)
        lo.append(np.percentile(column, 10))
        mid.append(np.percentile(column, 50))
        hi.append(np.percentile(column, 90))
    return days, lo, mid, hi


def load_groups(path):
    records, _, dropped = store.read_records(path)
    runs = [r for r in records if r["record"] == "run"]
    if not runs:
        raise store.ResultsError(f"{path}: no finished runs in it yet")
    headers = [r for r in records if r["record"] == "sweep"]
    several_lengths = len({r["days"] for r in runs}) > 1
    names = {}
    for r in runs:
        names.setdefault(r["variant"], set()).add(tuple(r["sets"]))
    grouped = {}
    for r in runs:
        label = r["variant"]
        if len(names[r["variant"]]) > 1:
            label += " [" + "; ".join(r["sets"]) + "]"
        label += f" · {r['policy']}"
        if several_lengths:
            label += f" · {r['days']} days"
        grouped.setdefault(label, []).append(r)
    return [Group(label, rs) for label, rs in sorted(grouped.items())], headers, dropped


def match(groups, baseline):
    """The baseline group each group is compared with: same label, else same policy when the
    baseline has one variant only."""
    by_label = {g.label: g for g in baseline}
    by_policy = {}
    for g in baseline:
        by_policy.setdefault(g.runs[0]["policy"], []).append(g)
    pairs = {}
    for g in groups:
        other = by_label.get(g.label)
        candidates = by_policy.get(g.runs[0]["policy"], [])
        if other is None and len(candidates) == 1:
            other = candidates[0]
        pairs[g.label] = other
    return pairs


# The figures of the table: (name, value of one run, is a share).
def _summary(r):
    return r.get("summary") or {}


def _answers(r, outcome):
    d = r.get("digest")
    return sum(a.get(outcome, 0) for a in d["answers"].values()) if d else math.nan


METRICS = [
    ("lost by the last day", lambda r: 1.0 if _summary(r).get("lost") else 0.0, True),
    ("days played", lambda r: _summary(r).get("days", math.nan), False),
    ("money at the end", lambda r: _summary(r).get("money", math.nan), False),
    ("office size at the end", lambda r: _summary(r).get("officeSize") or math.nan, False),
    ("hires", lambda r: _summary(r).get("hired", math.nan), False),
    ("firings", lambda r: _summary(r).get("fired", math.nan), False),
    ("jumps", lambda r: _summary(r).get("jumped", math.nan), False),
    ("requests", lambda r: sum(r["digest"]["requests"].values()) if r.get("digest") else math.nan, False),
    ("requests refused by the player", lambda r: _answers(r, "player-refused"), False),
] + [
    (f"unlocked '{o}'", (lambda o: lambda r: (1.0 if o in r["digest"]["unlocks"] else 0.0)
                         if r.get("digest") else math.nan)(o), True)
    for o in STANDING_ORDERS
]


def mean_and_error(values, share):
    clean = [v for v in values if not (isinstance(v, float) and math.isnan(v))]
    n = len(clean)
    if n == 0:
        return math.nan, math.nan, 0
    mean = sum(clean) / n
    if share:
        var = mean * (1 - mean)
    else:
        var = sum((v - mean) ** 2 for v in clean) / (n - 1) if n > 1 else 0.0
    return mean, math.sqrt(var / n), n


def compare(values, base_values, share):
    """(mean, baseline mean, difference, marked): marked when the difference is larger than
    NOISE_SIGMAS standard errors of the difference between two sets of seeds."""
    a, ea, na = mean_and_error(values, share)
    b, eb, nb = mean_and_error(base_values, share)
    if na == 0 or nb == 0:
        return a, b, math.nan, False
    diff = a - b
    noise = NOISE_SIGMAS * math.sqrt(ea ** 2 + eb ** 2)
    if share and noise == 0:
        # Every run agreed in both: the pooled share gives the noise instead.
        p = (a * na + b * nb) / (na + nb)
        noise = NOISE_SIGMAS * math.sqrt(max(p * (1 - p), 0.25 / (na + nb)) * (1 / na + 1 / nb))
    return a, b, diff, abs(diff) > noise and diff != 0


# ---------------------------------------------------------------- charts


def _figure(width=10.0, height=4.0):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    return plt, plt.figure(figsize=(width, height), dpi=100)


def _png(plt, fig):
    buffer = io.BytesIO()
    fig.tight_layout()
    fig.savefig(buffer, format="png")
    plt.close(fig)
    return base64.b64encode(buffer.getvalue()).decode()


def _colors(n):
    import matplotlib

    cmap = matplotlib.colormaps["tab10" if n <= 10 else "tab20"]
    return [cmap(i % cmap.N) for i in range(n)]


def chart_survival(groups, pairs):
    plt, fig = _figure()
    ax = fig.add_subplot(1, 1, 1)
    for g, color in zip(groups, _colors(len(groups))):
        days, alive = g.survival()
        ax.step(days, alive * 100, where="post", color=color, label=f"{g.label} (n={len(g)})")
        other = pairs.get(g.label)
        if other is not None:
            days, alive = other.survival()
            ax.step(days, alive * 100, where="post", color=color, linestyle="--", alpha=0.7,
                    label=f"baseline {other.label}")
    ax.set_xlabel("day")
    ax.set_ylabel("runs still playing (%)")
    ax.set_ylim(-2, 102)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7, loc="lower left")
    return _png(plt, fig)


def chart_bands(groups, pairs, name, ylabel):
    shown = [g for g in groups if g.traced][:MAX_PANELS]
    if not shown:
        return None
    cols = min(3, len(shown))
    rows = math.ceil(len(shown) / cols)
    plt, fig = _figure(10.0, 3.0 * rows)
    for i, g in enumerate(shown):
        ax = fig.add_subplot(rows, cols, i + 1)
        other = pairs.get(g.label)
        if other is not None and other.traced:
            days, lo, mid, hi = band(other.series(name))
            ax.fill_between(days, lo, hi, color="0.6", alpha=0.25, linewidth=0)
            ax.plot(days, mid, color="0.4", linestyle="--", linewidth=1, label="baseline median")
        days, lo, mid, hi = band(g.series(name))
        ax.fill_between(days, lo, hi, color="tab:blue", alpha=0.25, linewidth=0, label="10–90 %")
        ax.plot(days, mid, color="tab:blue", linewidth=1.5, label="median")
        ax.set_title(g.label, fontsize=8)
        ax.set_xlabel("day", fontsize=8)
        ax.set_ylabel(ylabel, fontsize=8)
        ax.tick_params(labelsize=7)
        ax.grid(alpha=0.3)
        if i == 0:
            ax.legend(fontsize=7)
    return _png(plt, fig)


def chart_staff(groups, pairs):
    import numpy as np

    kinds = [("hires", "hired"), ("firings", "fired"), ("jumps", "jumped")]
    plt, fig = _figure(10.0, 4.0)
    ax = fig.add_subplot(1, 1, 1)
    x = np.arange(len(groups))
    width = 0.8 / (len(kinds) * (2 if any(pairs.values()) else 1))
    slot = 0
    for kind, field in kinds:
        for which in ("this", "baseline"):
            means, errors = [], []
            for g in groups:
                source = g if which == "this" else pairs.get(g.label)
                if source is None:
                    means.append(np.nan)
                    errors.append(0)
                    continue
                m, e, _ = mean_and_error([_summary(r).get(field, math.nan) for r in source.runs], False)
                means.append(m)
                errors.append(NOISE_SIGMAS * e)
            if which == "baseline" and not any(pairs.values()):
                continue
            ax.bar(x - 0.4 + width * (slot + 0.5), means, width, yerr=errors, capsize=2,
                   color=f"C{kinds.index((kind, field))}", alpha=1.0 if which == "this" else 0.45,
                   hatch=None if which == "this" else "//",
                   label=kind if which == "this" else f"{kind}, baseline")
            slot += 1
    ax.set_xticks(x)
    ax.set_xticklabels([g.label for g in groups], rotation=20, ha="right", fontsize=7)
    ax.set_ylabel("per run (mean, ± 2 standard errors)")
    ax.grid(alpha=0.3, axis="y")
    ax.legend(fontsize=7)
    return _png(plt, fig)


def _outcome_shares(group):
    totals = {o: 0 for o in OUTCOMES}
    for r in group.traced:
        for answers in r["digest"]["answers"].values():
            for o in OUTCOMES:
                totals[o] += answers.get(o, 0)
    n = sum(totals.values())
    return {o: (100.0 * v / n if n else 0.0) for o, v in totals.items()}, n


def chart_requests(groups, pairs):
    rows = []
    for g in groups:
        if g.traced:
            rows.append((g.label, _outcome_shares(g)))
        other = pairs.get(g.label)
        if other is not None and other.traced:
            rows.append((f"baseline {other.label}", _outcome_shares(other)))
    if not rows:
        return None
    plt, fig = _figure(10.0, 1.6 + 0.35 * len(rows))
    ax = fig.add_subplot(1, 1, 1)
    colors = ["#2b8a3e", "#74b816", "#c0eb75", "#c92a2a", "#ff8787", "#ffc9c9"]
    for i, (label, (shares, n)) in enumerate(reversed(rows)):
        left = 0.0
        for o, color in zip(OUTCOMES, colors):
            ax.barh(i, shares[o], left=left, color=color, label=o.replace("-", ", ") if i == 0 else None)
            left += shares[o]
        ax.text(101, i, f"{n} answers", va="center", fontsize=7)
    ax.set_yticks(range(len(rows)))
    ax.set_yticklabels([label for label, _ in reversed(rows)], fontsize=7)
    ax.set_xlim(0, 115)
    ax.set_xlabel("share of answered requests (%)")
    ax.legend(fontsize=7, ncol=6, loc="lower center", bbox_to_anchor=(0.45, 1.0), frameon=False)
    return _png(plt, fig)


def chart_unlocks(groups, pairs):
    import numpy as np

    shown = [g for g in groups if g.traced]
    if not shown:
        return None
    entries = []
    for g in shown:
        entries.append((g.label, g))
        other = pairs.get(g.label)
        if other is not None and other.traced:
            entries.append((f"baseline {other.label}", other))
    plt, fig = _figure(10.0, 4.0)
    share_ax = fig.add_subplot(1, 2, 1)
    day_ax = fig.add_subplot(1, 2, 2)
    x = np.arange(len(STANDING_ORDERS))
    width = 0.8 / len(entries)
    for i, ((label, g), color) in enumerate(zip(entries, _colors(len(entries)))):
        shares, medians, lows, highs = [], [], [], []
        for o in STANDING_ORDERS:
            days = [r["digest"]["unlocks"][o] for r in g.traced if o in r["digest"]["unlocks"]]
            shares.append(100.0 * len(days) / len(g.traced))
            if days:
                medians.append(np.percentile(days, 50))
                lows.append(medians[-1] - np.percentile(days, 10))
                highs.append(np.percentile(days, 90) - medians[-1])
            else:
                medians.append(np.nan)
                lows.append(0)
                highs.append(0)
        offset = -0.4 + width * (i + 0.5)
        hatch = "//" if label.startswith("baseline ") else None
        share_ax.bar(x + offset, shares, width, color=color, hatch=hatch, label=label)
        day_ax.errorbar(x + offset, medians, yerr=[lows, highs], fmt="o", color=color, capsize=3)
    for ax, ylabel in ((share_ax, "runs that unlock it (%)"), (day_ax, "day unlocked (median, 10–90 %)")):
        ax.set_xticks(x)
        ax.set_xticklabels(STANDING_ORDERS)
        ax.set_ylabel(ylabel)
        ax.grid(alpha=0.3, axis="y")
    share_ax.set_ylim(0, 105)
    share_ax.legend(fontsize=6)
    return _png(plt, fig)


# ---------------------------------------------------------------- page

STYLE = """
body { font-family: sans-serif; margin: 2em auto; max-width: 1050px; color: #222; }
h1 { font-size: 1.5em; } h2 { font-size: 1.15em; margin-top: 2em; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; font-size: 0.85em; margin: 0.5em 0; }
th, td { border: 1px solid #ddd; padding: 0.25em 0.5em; text-align: right; }
th:first-child, td:first-child { text-align: left; }
td.marked { background: #fff3bf; font-weight: bold; }
img { max-width: 100%; display: block; margin: 0.5em 0; }
p.note, .meta { font-size: 0.85em; color: #555; }
"""

# Marks the page once every chart has decoded, for whoever checks the page in a browser.
SCRIPT = """
window.addEventListener("load", function () {
  var images = Array.prototype.slice.call(document.images);
  var shown = images.filter(function (i) { return i.complete && i.naturalWidth > 0; }).length;
  document.body.setAttribute("data-charts", shown + "/" + images.length);
});
"""


def _fmt(value, share):
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return "–"
    if share:
        return f"{100 * value:.1f} %"
    return f"{value:,.1f}"


def _table(groups, pairs):
    e = html.escape
    against = any(pairs.values())
    out = []
    for g in groups:
        other = pairs.get(g.label)
        out.append(f"<h3>{e(g.label)}</h3>")
        head = "<tr><th>per run</th><th>this (n={})</th>".format(len(g))
        if against:
            head += ("<th>baseline (n={})</th><th>difference</th>".format(len(other)) if other
                     else "<th>baseline</th><th>difference</th>")
        out.append("<table>" + head + "</tr>")
        for name, metric, share in METRICS:
            values = g.values(metric)
            if other is not None:
                a, b, diff, marked = compare(values, other.values(metric), share)
                cells = f"<td>{_fmt(a, share)}</td><td>{_fmt(b, share)}</td>"
                sign = "+" if diff > 0 else ""
                cls = ' class="marked"' if marked else ""
                cells += f"<td{cls}>{sign}{_fmt(diff, share)}{' ◆' if marked else ''}</td>"
            else:
                a, _, _ = mean_and_error(values, share)
                cells = f"<td>{_fmt(a, share)}</td>" + ("<td>–</td><td>–</td>" if against else "")
            out.append(f"<tr><td>{e(name)}</td>{cells}</tr>")
        out.append("</table>")
    return "\n".join(out)


def _meta(path, headers):
    e = html.escape
    if not headers:
        return f"<p class=meta>{e(path)}</p>"
    h = headers[-1]
    version = h.get("simulatorVersion") or "none"
    return (f"<p class=meta>{e(os.path.abspath(path))}: sweep {e(str(h.get('sweepFile', h.get('kind'))))}, "
            f"simulator {e(str(h.get('simulator')))}, version {e(str(version))}, "
            f"commit {e(str(h.get('simulatorCommit')))} ({e(str(h.get('versionFrom')))}), "
            f"started {e(str(h.get('started')))}</p>")


def build_page(path, against=None):
    import warnings

    # A day on which every run of a group is NaN (no unlock yet) is expected, not a fault.
    warnings.filterwarnings("ignore", category=RuntimeWarning)
    groups, headers, _ = load_groups(path)
    pairs = {g.label: None for g in groups}
    base_headers = []
    if against:
        baseline, base_headers, _ = load_groups(against)
        pairs = match(groups, baseline)
    e = html.escape
    sections = [
        ("How long players last",
         "Share of runs still playing at the start of each day; a run that reaches its last day counts "
         "as still playing." + (" Dashed: the baseline." if against else ""), chart_survival(groups, pairs)),
        ("Money over days",
         "Money at each day boundary: median and the band from 10 % to 90 % of the runs still playing "
         "that day." + (" Grey: the baseline." if against else ""), chart_bands(groups, pairs, "money", "money")),
        ("Office size over days",
         "Rings of office at each day boundary, median and 10–90 % band.",
         chart_bands(groups, pairs, "office", "office size")),
        ("Hires and firings", "Mean per run; the bars span two standard errors of the mean.",
         chart_staff(groups, pairs)),
        ("Request outcomes", "How the employees' requests were answered, over all answers of all runs.",
         chart_requests(groups, pairs)),
        ("Standing orders",
         "Left: share of runs in which each standing order becomes available. Right: on which day.",
         chart_unlocks(groups, pairs)),
    ]
    title = "Balance report: " + os.path.basename(path)
    if against:
        title += " against " + os.path.basename(against)
    body = [f"<h1>{e(title)}</h1>", _meta(path, headers)]
    if against:
        body.append(_meta(against, base_headers))
        body.append("<p class=note>◆ and yellow: the difference is larger than two standard errors of the "
                    "difference between the two sets of seeds, so seed luck alone rarely explains it.</p>")
    for heading, note, image in sections:
        body.append(f"<h2>{e(heading)}</h2><p class=note>{e(note)}</p>")
        if image:
            body.append(f'<img alt="{e(heading)}" src="data:image/png;base64,{image}">')
        else:
            body.append("<p class=note>No trace digests in these results (the sweep ran with trace = false).</p>")
    body.append("<h2>Figures by variant and policy</h2>")
    body.append(_table(groups, pairs))
    stamp = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0).isoformat()
    body.append(f"<p class=meta>Written {stamp} by tools/balance.</p>")
    return ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            f"<title>{e(title)}</title><style>{STYLE}</style><script>{SCRIPT}</script></head>\n"
            "<body>\n" + "\n".join(body) + "\n</body></html>\n")


def cmd_report(args):
    page = build_page(args.results, args.against)
    out = args.out or os.path.splitext(args.results)[0] + ".html"
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(tmp, out)
    print(f"report: {out}", file=sys.stderr)
    return 0
