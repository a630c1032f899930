#!/bin/bash
# Runs the desktop program under Xvfb for a short session, as a user would,
# and saves a screenshot of the evaluation sheet to docs/screenshot-sheet.png.
# Builds nothing: pass the program's path, or build/src/app/bidsim is used.
# With a third path it then shows the chart page (toolbar 中标曲线分析) and
# saves a screenshot of it there too; with a fourth, the quote strategy page
# (toolbar 报价策略分析) after a run over drawn K values and rivals' prices.
#
#   scripts/xvfb-session.sh [path/to/bidsim] [screenshot.png] [chart-screenshot.png] [strategy-screenshot.png]
#
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh installs them).
# The session: New, check all firms of the sample registry, extract, type the
# prices into the sheet and the parameters into their fields, analyse.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/src/app/bidsim}
shot=${2:-docs/screenshot-sheet.png}
chart_shot=${3:-}
strategy_shot=${4:-}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The program's own files (the bidder registry) come from a folder of this session.
cp tests/data/session/BidUnit.but "$work/"
export BIDSIM_DATA_DIR="$work"

# A free display: Xvfb names the one it took.
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

"$program" >"$work/bidsim.log" 2>&1 &
app_pid=$!

# The splash stays 2.5 s; then the main window appears.
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'V1\.5' | head -n1) || {
  echo "the main window did not appear" >&2; cat "$work/bidsim.log" >&2; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true

click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.3; }
type_text() { xdotool type --delay 40 "$1"; }

# New project (toolbar), check all firms, extract.
click 21 42
sleep 0.8
xdotool key --delay 100 alt+a alt+t
sleep 0.8

# Prices, typed into the price column from the first bid row down.
click 343 397
for price in 9280000 9650000 9120000 8890000 7600000 9410000 9050000; do
  type_text "$price"
  xdotool key Return Down
  sleep 0.1
done

# Parameters, field by field in their tab order; the two lists take their first rule.
click 146 134
type_text 10000000; xdotool key Tab
type_text 5;        xdotool key Tab Down Tab
type_text 10;       xdotool key Tab Down Tab Tab
type_text 0.5;      xdotool key Tab
type_text 1
sleep 0.3

# Analyse (the page's 分析 button), then rest the cursor in the first
# candidate's remark cell, so that its marks show uncovered.
click 1037 342
sleep 1
click 698 436
sleep 0.5

mkdir -p "$(dirname "$shot")"
import -window root "$shot"
echo "screenshot: $shot"

if [ -n "$chart_shot" ]; then
  # The toolbar's 中标曲线分析 shows the chart of the analysis just run.
  click 232 42
  sleep 0.8
  mkdir -p "$(dirname "$chart_shot")"
  import -window root "$chart_shot"
  echo "screenshot: $chart_shot"
fi

if [ -n "$strategy_shot" ]; then
  # The toolbar's 报价策略分析: the quotes from the cost warning value to the
  # upper limit price are filled in; draw K from 0.95 to 1.00 and the rivals'
  # prices within ±3 %, 10,000 draws, and start.
  click "${STRATEGY_BUTTON_X:-265}" 42
  sleep 0.8
  click "${K_LIST_X:-360}" "${K_LIST_Y:-172}"
  type_text "0.95:1.00:0.01"
  click "${SPREAD_X:-826}" "${SPREAD_Y:-234}"
  type_text 3
  click "${START_X:-57}" "${START_Y:-266}"
  sleep "${STRATEGY_WAIT:-25}"
  mkdir -p "$(dirname "$strategy_shot")"
  import -window root "$strategy_shot"
  echo "screenshot: $strategy_shot"
fi
