#!/usr/bin/env python3
"""Writes a SYNTHETIC history of openings whose rivals' true price laws are known.

Every file it writes is marked as synthetic (合成数据): the project names, the
firm names and truth.json. The openings are project JSON files in the form
`bidsim-cli build` reads; build them and add them with `bidsim-cli history add`.

  --kind model  each bidder quotes upper limit × (mean + common + own), with
                common ~ N(0, common²) shared by the opening and own ~ N(0, sd²)
                its own: the rival model's assumptions hold.
  --kind cover  the same laws, but in each opening one bidder, chosen at
                random, quotes as above and every other bidder puts in a cover
                bid just under the upper limit: the assumptions fail.
"""
import argparse
import datetime
import json
import os
import random


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, help="folder to write into (made if missing)")
    parser.add_argument("--tenders", type=int, default=200)
    parser.add_argument("--firms", type=int, default=10)
    parser.add_argument("--bidders", type=int, default=7)
    parser.add_argument("--common", type=float, default=0.015, help="sd of the opening's shared shock")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--kind", choices=["model", "cover"], default="model")
    parser.add_argument("--start", default="2020-01-06", help="date of the first opening")
    parser.add_argument("--days-apart", type=int, default=7)
    args = parser.parse_args()
    if not 2 <= args.bidders <= args.firms:
        parser.error("--bidders must be from 2 to --firms")

    rng = random.Random(args.seed)
    firms = []
    for i in range(args.firms):
        a = (i * 7 % args.firms) / max(1, args.firms - 1)
        b = (i * 5 % args.firms) / max(1, args.firms - 1)
        firms.append({"name": "合成数据第%02d建设有限公司" % (i + 1), "mean": 0.86 + 0.10 * a, "sd": 0.010 + 0.025 * b})

    os.makedirs(args.out, exist_ok=True)
    start = datetime.date.fromisoformat(args.start)
    for t in range(args.tenders):
        date = start + datetime.timedelta(days=t * args.days_apart)
        reference = rng.randrange(2_000_000, 50_000_000, 1000)
        limit = reference * 0.95  # the limit reduction below is 5 %
        bidders = rng.sample(firms, args.bidders)
        common = rng.gauss(0, args.common)
        designated = rng.randrange(args.bidders)
        rows = []
        for k, firm in enumerate(bidders):
            if args.kind == "cover" and k != designated:
                ratio = rng.uniform(0.985, 0.998)
            else:
                ratio = firm["mean"] + common + rng.gauss(0, firm["sd"])
            rows.append({"cells": [firm["name"], str(round(limit * ratio))]})
        project = {
            "texts": {
                "TxtGcName": "合成数据 第%d次开标" % (t + 1),
                "DateTimePicker1": "%d/%d/%d" % (date.year, date.month, date.day),
                "TxtBdj": str(reference),
                "TxtXjXf": "5",
                "CBoxCost": "0",
                "TxtCbXf": "20",
                "CBoxNorm": "0",
                "TxtUp": "2",
                "TxtDown": "4",
                "SpinDecimal": "2",
            },
            "kFactor": "1",
            "award": "lowest",
            "rows": rows,
        }
        with open(os.path.join(args.out, "tender-%04d.json" % (t + 1)), "w", encoding="utf-8") as f:
            json.dump(project, f, ensure_ascii=False, indent=1)
    truth = {
        "synthetic": True,
        "note": "合成数据：由 scripts/synthetic-history.py 按已知分布生成，不是真实开标记录",
        "kind": args.kind,
        "seed": args.seed,
        "commonSd": args.common,
        "firms": firms,
    }
    with open(os.path.join(args.out, "truth.json"), "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
