#!/usr/bin/env python3
"""End to end through bidsim-cli and a real SQLite file: synthetic histories
(scripts/synthetic-history.py) built into projects, added as a folder, the
model's figures against the truth, and the backtest's calibration on data
drawn from the model against data that is not.

usage: history_synthetic_test.py CLI GENERATOR WORK"""
import json
import math
import os
import shutil
import subprocess
import sys

CLI, GENERATOR, WORK = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def run(*args, expect=0):
    done = subprocess.run([CLI, *args], capture_output=True, text=True, env=dict(os.environ, BIDSIM_DATA_DIR=WORK))
    if done.returncode != expect:
        sys.exit("%s exited %d (not %d): %s" % (" ".join(args), done.returncode, expect, done.stderr))
    return done.stdout


def history(kind, seed):
    folder = os.path.join(WORK, kind)
    subprocess.run([sys.executable, GENERATOR, "--out", folder, "--tenders", "150", "--seed", str(seed), "--kind", kind],
                   check=True)
    projects = os.path.join(folder, "projects")
    os.makedirs(projects)
    for name in sorted(os.listdir(folder)):
        if name.startswith("tender-"):
            run("build", os.path.join(folder, name), "-o", os.path.join(projects, name.replace(".json", ".qtd")))
    db = os.path.join(WORK, kind + ".sqlite")
    out = run("history", "add", projects, "--db", db, "--region", "合成")
    check("共加入 150 次开标，0 次已有" in out, kind + ": 150 openings added")
    out = run("history", "add", projects, "--db", db)
    check("共加入 0 次开标，150 次已有" in out, kind + ": adding again changes nothing")
    with open(os.path.join(folder, "truth.json"), encoding="utf-8") as f:
        truth = json.load(f)
    check(truth["synthetic"] is True, "the truth is marked synthetic")
    return db, truth


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

db, truth = history("model", 5)

firms = json.loads(run("history", "firms", "--db", db, "--format", "json"))
check(list(firms) == ["firms"] and len(firms["firms"]) == 10, "firms: one object per firm")
for firm in firms["firms"]:
    check(list(firm) == ["name", "tenders", "firsts", "ratio"] and list(firm["ratio"]) == ["mean", "sd", "n"],
          "firms: the fields of the issue")
    check(firm["ratio"]["n"] == firm["tenders"], "every bid has a ratio")
check(sum(f["firsts"] for f in firms["firms"]) == 150, "one first per opening")

model = json.loads(run("history", "model", "--db", db, "--half-life", "36500", "--format", "json"))
fitted = {f["name"]: f for f in model["firms"]}
for firm in truth["firms"]:
    f = fitted[firm["name"]]
    check(abs(f["mean"] - firm["mean"]) < 0.01, "mean of %s: %.4f for %.4f" % (firm["name"], f["mean"], firm["mean"]))
    check(abs(f["sd"] - firm["sd"]) < 0.35 * firm["sd"], "sd of %s: %.4f for %.4f" % (firm["name"], f["sd"], firm["sd"]))
check(abs(model["commonSd"] - truth["commonSd"]) < 0.006, "common sd %.4f for %.4f" % (model["commonSd"], truth["commonSd"]))


def backtest(path):
    result = json.loads(run("history", "backtest", "--db", path, "--draws", "400", "--format", "json"))
    check(result["tenders"] == 149, "every opening but the first is predicted")
    return result


good = backtest(db)
check(good["model"]["brier"] < good["uniform"]["brier"], "the model beats the uniform chance on its own data")
check(good["model"]["logLoss"] < good["uniform"]["logLoss"], "log loss too")
check(good["reliabilityTerm"] < 0.005, "near perfect calibration on model data: %.4f" % good["reliabilityTerm"])

firm = truth["firms"][0]["name"]
advised = json.loads(run("history", "backtest", "--db", db, "--draws", "200", "--since", "2022-06-01", "--firm", firm,
                         "--format", "json"))
check(advised["firm"]["name"] == firm and advised["firm"]["tenders"] > 5, "backtest --firm: the firm's openings")
check(0 <= advised["firm"]["recommendedFirsts"] <= advised["firm"]["tenders"], "backtest --firm: recommended firsts")
check(0 < advised["predictions"] < good["predictions"], "backtest --firm --since: that firm's later bids only")

cover_db, _ = history("cover", 6)
bad = backtest(cover_db)
check(bad["reliabilityTerm"] > 0.01 and bad["reliabilityTerm"] > 3 * good["reliabilityTerm"],
      "clearly worse calibration off the model: %.4f against %.4f" % (bad["reliabilityTerm"], good["reliabilityTerm"]))

# The strategy with rivals from the history, and our cost.
project = os.path.join(WORK, "model", "projects", "tender-0150.qtd")
strategy = json.loads(run("strategy", project, "--row", "1", "--from", "100000", "--to", "300000", "--step", "50000",
                          "--rivals", "history", "--db", db, "--draws", "2000", "--seed", "3", "--cost", "100000"))
check(strategy["rivals"]["source"] == "history" and strategy["rivals"]["tenders"] == 150, "strategy: rivals from the history")
check(all("expectedProfit" in q for q in strategy["quotes"]), "strategy: each quote's expected profit")
again = run("strategy", project, "--row", "1", "--from", "100000", "--to", "300000", "--step", "50000",
            "--rivals", "history", "--db", db, "--draws", "2000", "--seed", "3", "--cost", "100000", "--threads", "1")
check(json.loads(again) == strategy, "strategy: the same seed on one thread gives the same result")

if failures:
    sys.exit("%d checks failed" % len(failures))
print("history end to end: every check passed")
