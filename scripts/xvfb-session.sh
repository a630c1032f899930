#!/bin/bash
# Runs the desktop program under Xvfb (1280x800, with the openbox window
# manager when installed) for a short session, as a user would, and saves a
# screenshot of the evaluation sheet. Builds nothing: pass the program's
# path, or build/src/app/bidsim is used. With a third path it then shows the
# chart page (toolbar 中标曲线分析) and saves a screenshot of it too; with a
# fourth, the quote strategy page (toolbar 报价策略分析) after a run over drawn
# K values and rivals' prices.
#
#   scripts/xvfb-session.sh [--scale N] [--overwrite] [path/to/bidsim] [sheet.png] [chart.png] [strategy.png]
#
# The screenshots go to build/screenshots/ unless paths are given. A path that
# git tracks (the README's docs/*.png) is replaced only with --overwrite.
# --scale 2 runs the program at 200 % (QT_SCALE_FACTOR).
#
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh installs them).
# Every click goes to a place within the program's main window, found with
# xdotool; a step that shows no effect stops the session with a message and
# no screenshot. The session: New, check all firms of the sample registry,
# extract, type the prices into the sheet and the parameters into their
# fields, analyse.
set -euo pipefail
cd "$(dirname "$0")/.."

scale=1
overwrite=0
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --overwrite) overwrite=1; shift ;;
    --) shift; break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
program=${1:-build/src/app/bidsim}
shot=${2:-build/screenshots/screenshot-sheet.png}
chart_shot=${3:-}
strategy_shot=${4:-}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
for target in "$shot" "$chart_shot" "$strategy_shot"; do
  [ -n "$target" ] || continue
  if [ "$overwrite" = 0 ] && git ls-files --error-unmatch -- "$target" >/dev/null 2>&1; then
    echo "$target is a tracked file: pass --overwrite to replace it" >&2
    exit 2
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "xvfb-session: $*" >&2; echo "(program output in the log below)" >&2; cat "$work/bidsim.log" >&2 || true; exit 1; }

# The program's own files (the bidder registry) come from a folder of this session.
cp tests/data/session/BidUnit.but "$work/"
export BIDSIM_DATA_DIR="$work"
export XDG_CONFIG_HOME="$work/config"  # Qt's file dialog history stays out of the user's ~/.config
export QT_SCALE_FACTOR="$scale"

# A free display: Xvfb names the one it took.
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 0.5
else
  echo "openbox is not installed: windows have no frames (scripts/install-deps.sh)" >&2
fi

"$program" >"$work/bidsim.log" 2>&1 &
app_pid=$!

# The splash stays 2.5 s; then the main window appears, maximised.
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name 'V1\.5' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "the main window did not appear"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT of the window's client area
[ "$WIDTH" -gt 600 ] && [ "$HEIGHT" -gt 350 ] || fail "the main window is ${WIDTH}x${HEIGHT}, not maximised"

# Clicks at a place given in the window's own pixels at 100 % (scaled with it),
# never outside the window.
at() {
  local x=$(( $1 * scale )) y=$(( $2 * scale ))
  [ "$x" -lt "$WIDTH" ] && [ "$y" -lt "$HEIGHT" ] || fail "($1, $2) lies outside the window (${WIDTH}x${HEIGHT})"
  xdotool mousemove --window "$window" --sync "$x" "$y" click 1
  sleep 0.3
}
# The same from the window's right edge (buttons placed on the right).
at_right() { at $(( WIDTH / scale - $1 )) "$2"; }
type_text() { xdotool type --delay 40 "$1"; }
title() { xdotool getwindowname "$window"; }
snapshot() { import -window root "$1"; }
changed() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }

if [ "$scale" != 1 ]; then
  # At a large scale the page lays itself out otherwise: the session opens the
  # sample project (帮助 > 打开示例工程) and analyses it from the toolbar.
  xdotool key --window "$window" --delay 200 alt+h e
  for _ in $(seq 30); do title | grep -q '示例工程' && break; sleep 0.2; done
  title | grep -q '示例工程' || fail "帮助 > 打开示例工程 opened nothing (title: $(title))"
  sleep 0.5
  at "${EVALUATION_TAB_X:-109}" "${EVALUATION_TAB_Y:-77}"  # the page 模似评标
  sleep 0.5
  snapshot "$work/before.png"
  at "${ANALYSE_X:-200}" 42
  sleep 1
  snapshot "$work/after.png"
  changed "$work/before.png" "$work/after.png" || fail "the analysis changed nothing on the screen"
  mkdir -p "$(dirname "$shot")"
  cp "$work/after.png" "$shot"
  echo "screenshot: $shot"
  exit 0
fi

# New project (Ctrl+N): the window's title names the new project.
xdotool key --window "$window" ctrl+n
for _ in $(seq 30); do title | grep -q '未命名文件1' && break; sleep 0.2; done
title | grep -q '未命名文件1' || fail "New opened no project window (title: $(title))"
# Check all firms, extract.
xdotool key --delay 150 alt+a alt+t
sleep 0.8

# Prices, typed into the price column from the first bid row down.
at 343 "${SHEET_ROW1_Y:-428}"
for price in 9280000 9650000 9120000 8890000 7600000 9410000 9050000; do
  type_text "$price"
  xdotool key Return Down
  sleep 0.1
done

# Parameters, field by field in their tab order; the two lists take their first rule.
at 146 "${REFERENCE_Y:-163}"
type_text 10000000; xdotool key Tab
type_text 5;        xdotool key Tab Down Tab
type_text 10;       xdotool key Tab Down Tab Tab
type_text 0.5;      xdotool key Tab
type_text 1
sleep 0.3

# Analyse (the toolbar's 中标分析), then rest the cursor in the first
# candidate's remark cell, so that its marks show uncovered.
snapshot "$work/before.png"
at "${ANALYSE_X:-200}" 42
sleep 1
at 698 "${REMARK_Y:-466}"
sleep 0.5
snapshot "$work/after.png"
changed "$work/before.png" "$work/after.png" || fail "the analysis changed nothing on the screen"

mkdir -p "$(dirname "$shot")"
cp "$work/after.png" "$shot"
echo "screenshot: $shot"

if [ -n "$chart_shot" ]; then
  # The toolbar's 中标曲线分析 shows the chart of the analysis just run.
  at "${CHART_X:-232}" 42
  sleep 0.8
  snapshot "$work/chart.png"
  changed "$work/after.png" "$work/chart.png" || fail "中标曲线分析 showed nothing new"
  mkdir -p "$(dirname "$chart_shot")"
  cp "$work/chart.png" "$chart_shot"
  echo "screenshot: $chart_shot"
fi

if [ -n "$strategy_shot" ]; then
  # The toolbar's 报价策略分析: the quotes from the cost warning value to the
  # upper limit price are filled in; draw K from 0.95 to 1.00 and the rivals'
  # prices within ±3 %, 10,000 draws, and start.
  at "${STRATEGY_BUTTON_X:-265}" 42
  sleep 0.8
  at "${K_LIST_X:-275}" "${K_LIST_Y:-172}"
  type_text "0.95:1.00:0.01"
  at "${SPREAD_X:-655}" "${SPREAD_Y:-234}"
  type_text 3
  snapshot "$work/strategy-before.png"
  at "${START_X:-57}" "${START_Y:-296}"
  sleep "${STRATEGY_WAIT:-25}"
  snapshot "$work/strategy.png"
  changed "$work/strategy-before.png" "$work/strategy.png" || fail "the strategy run showed nothing"
  mkdir -p "$(dirname "$strategy_shot")"
  cp "$work/strategy.png" "$strategy_shot"
  echo "screenshot: $strategy_shot"
fi
