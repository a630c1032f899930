#!/usr/bin/env python3
"""Writes band-mean.json the way a user who scripts writes a method file:
python's json module with its defaults (ASCII escapes for Chinese, four-space
indents), plus a note of the user's own (a key beginning with "_", which the program
keeps and passes over)."""
import json
import pathlib

method = {
    "id": "band-mean",
    "name": "区间平均×K（自编）",
    "_author": "造价部 张工",
    "description": "有效报价去掉最高、最低各一家后求平均，乘以K值。",
    "formula": ["A = 去掉最高、最低各一家后的平均值", "D = A × K"],
    "parameters": [
        {"name": "table", "caption": "去高去低家数表", "default": [[0, 0, 0], [5, 1, 1]]},
        {"name": "K", "caption": "下浮系数K", "default": 0.96, "range": [0.9, 1], "drawn": True},
    ],
    "steps": [
        {"kind": "validity", "limitRule": "atOrAbove"},
        {"kind": "trim", "rule": "count-table", "from": "valid", "into": "kept"},
        {"kind": "statistic", "rule": "mean", "of": "kept", "as": "A", "averaged": True},
        {"kind": "compose", "as": "D", "value": ["*", "A", "K"]},
        {"kind": "score", "aboveDeduction": 2, "belowDeduction": 1},
        {"kind": "award"},
    ],
}

out = pathlib.Path(__file__).with_name("band-mean.json")
with out.open("w", encoding="utf-8") as f:
    json.dump(method, f, indent=4)
    f.write("\n")
