#!/usr/bin/env python3
"""Draws the reliability table of `bidsim-cli history backtest --format json`
as an SVG: the mean predicted chance of each decile against how often those
bidders were first, one series per JSON file, with the diagonal of a perfectly
calibrated model.

usage: reliability-plot.py OUT.svg LABEL=BACKTEST.json [LABEL=BACKTEST.json ...]"""
import json
import sys

SIZE, MARGIN = 360, 50
COLORS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd"]


def xy(p, q):
    return MARGIN + p * SIZE, MARGIN + (1 - q) * SIZE


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="12">'
             % (SIZE + 2 * MARGIN + 270, SIZE + 2 * MARGIN),
             '<rect width="100%" height="100%" fill="white"/>']
    x0, y0 = xy(0, 0)
    x1, y1 = xy(1, 1)
    parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#888"/>' % (x0, y1, SIZE, SIZE))
    parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#aaa" stroke-dasharray="4 3"/>' % (x0, y0, x1, y1))
    for k in range(0, 11, 2):
        x, _ = xy(k / 10, 0)
        _, y = xy(0, k / 10)
        parts.append('<text x="%g" y="%g" text-anchor="middle">%d%%</text>' % (x, y0 + 16, k * 10))
        parts.append('<text x="%g" y="%g" text-anchor="end">%d%%</text>' % (x0 - 6, y + 4, k * 10))
    parts.append('<text x="%g" y="%g" text-anchor="middle">predicted chance to be first (decile mean)</text>'
                 % (MARGIN + SIZE / 2, y0 + 36))
    parts.append('<text transform="translate(%g,%g) rotate(-90)" text-anchor="middle">share actually first</text>'
                 % (14, MARGIN + SIZE / 2))
    for i, arg in enumerate(sys.argv[2:]):
        label, path = arg.split("=", 1)
        with open(path, encoding="utf-8") as f:
            result = json.load(f)
        color = COLORS[i % len(COLORS)]
        points = [(b["meanChance"], b["firstShare"], b["count"]) for b in result["reliability"] if b["count"]]
        parts.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>'
                     % (color, " ".join("%g,%g" % xy(p, q) for p, q, _ in points)))
        for p, q, n in points:
            x, y = xy(p, q)
            parts.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, y, 2 + min(6, n ** 0.5 / 4), color))
        ly = MARGIN + 20 + 44 * i
        parts.append('<rect x="%g" y="%g" width="14" height="4" fill="%s"/>' % (x1 + 16, ly - 4, color))
        parts.append('<text x="%g" y="%g">%s</text>' % (x1 + 36, ly, label))
        parts.append('<text x="%g" y="%g" font-size="10">Brier %.3f (uniform %.3f)</text>'
                     % (x1 + 36, ly + 14, result["model"]["brier"], result["uniform"]["brier"]))
        parts.append('<text x="%g" y="%g" font-size="10">reliability term %.4f</text>'
                     % (x1 + 36, ly + 26, result["reliabilityTerm"]))
    parts.append("</svg>")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
