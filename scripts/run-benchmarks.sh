#!/bin/bash
# Runs every Google Benchmark executable of a build, then measures the command
# line on a 60,000-bid project: load + evaluate + save, wall time and peak memory.
# Usage: scripts/run-benchmarks.sh BUILD_DIR
set -euo pipefail

BUILD=${1:?usage: run-benchmarks.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
CLI="$BUILD/src/cli/bidsim-cli"
BIDS=60000
# Short runs keep the whole script well under two minutes on two shared cores.
MIN_TIME=${BIDSIM_BENCH_MIN_TIME:-0.05}
# The sheet view benchmark opens real windows: no display is needed.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "=== Google Benchmark executables under $BUILD/bench"
found=0
if [ -d "$BUILD/bench" ]; then
  while IFS= read -r exe; do
    found=1
    echo "--- $exe"
    "$exe" --benchmark_min_time="$MIN_TIME"
  done < <(find "$BUILD/bench" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print | sort)
fi
[ "$found" = 1 ] || echo "(none built)"

# Target: the pure analysis of 100,000 bids under 20 ms (processor time).
EVALUATION_BENCH="$BUILD/bench/evaluation/evaluation_bench"
if [ -x "$EVALUATION_BENCH" ]; then
  compute_ms=$("$EVALUATION_BENCH" --benchmark_filter='^BM_EvaluationCompute/100000$' --benchmark_min_time=0.5 \
    --benchmark_format=csv 2>/dev/null | awk -F, '/EvaluationCompute/ { printf "%.1f", $4 }')
  met=$(awk -v t="$compute_ms" 'BEGIN { print (t != "" && t < 20) ? "met" : "NOT met" }')
  echo
  echo "pure analysis of 100,000 bids: $compute_ms ms (target < 20 ms: $met)"
fi

if [ ! -x "$CLI" ]; then
  echo "bidsim-cli not built at $CLI" >&2
  exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

echo
echo "=== bidsim-cli on $BIDS bids"
"$(dirname "$0")/big-project-json.sh" "$BIDS" > "$WORK/big.json"

start=$(date +%s%N)
"$CLI" build "$WORK/big.json" -o "$WORK/big.qtd"
end=$(date +%s%N)
echo "build (JSON to project file): $(( (end - start) / 1000000 )) ms"

# A fresh process each time, as a user runs it: loading, analysing and saving
# with the printed sheet going to /dev/null. Page faults and allocation count
# here, which the in-process benchmarks hide. The best of three runs is shown.
best_wall=""
for attempt in 1 2 3; do
  /usr/bin/time -v "$CLI" evaluate "$WORK/big.qtd" --save "$WORK/out.qtd" --format csv > /dev/null 2> "$WORK/time.txt" || {
    cat "$WORK/time.txt" >&2
    exit 1
  }
  wall=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$WORK/time.txt")
  seconds=$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  if [ -z "$best_wall" ] || awk -v a="$seconds" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
    best_wall=$seconds
    cp "$WORK/time.txt" "$WORK/best.txt"
  fi
done
user=$(sed -n 's/^\s*User time (seconds): //p' "$WORK/best.txt")
sys=$(sed -n 's/^\s*System time (seconds): //p' "$WORK/best.txt")
rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$WORK/best.txt")
faults=$(sed -n 's/^\s*Minor (reclaiming a frame) page faults: //p' "$WORK/best.txt")
wall_ms=$(awk -v s="$best_wall" 'BEGIN { printf "%d", s * 1000 }')
cpu_ms=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%d", (u + s) * 1000 }')
echo "evaluate --save --format csv > /dev/null (load + evaluate + save + print), best of 3:"
echo "  wall time:              $wall_ms ms"
echo "  processor time:         $cpu_ms ms (${user} s user + ${sys} s system)"
echo "  maximum resident set:   $((rss / 1024)) MB ($rss kB)"
echo "  minor page faults:      $faults"
echo "  project file size:      $(stat -c %s "$WORK/big.qtd") bytes in, $(stat -c %s "$WORK/out.qtd") bytes saved"

outcome=$("$CLI" evaluate "$WORK/big.qtd" | sed -n 's/^    "outcome": "\(.*\)",$/\1/p')
echo "  run outcome:            $outcome"
[ "$outcome" = completed ] || { echo "the benchmark run did not complete" >&2; exit 1; }
# Targets: under 150 ms and 40 MB at peak. Other work on a shared machine
# stretches the wall time, so the processor time is shown beside it.
verdict() { if [ "$1" -lt "$2" ]; then echo "met"; else echo "NOT met"; fi; }
echo "  target wall < 150 ms:   $(verdict "$wall_ms" 150) (processor time: $(verdict "$cpu_ms" 150))"
echo "  target peak < 40 MB:    $(verdict "$rss" $((40 * 1024)))"

echo
echo "=== bidsim-cli strategy: 30 bids, 101 quotes x 10,000 draws (1,010,000 analyses)"
awk 'BEGIN {
  printf "{\n  \"texts\": {\"DateTimePicker1\": \"2007/4/20\", \"TxtBdj\": \"10000000\", \"TxtXjXf\": \"3\",\n"
  printf "    \"CBoxCost\": \"0\", \"TxtCbXf\": \"8\", \"CBoxNorm\": \"0\", \"TxtUp\": \"0.5\", \"TxtDown\": \"1\"},\n"
  printf "  \"rows\": [\n"
  for (i = 1; i <= 30; i++) printf "    {\"cells\": [\"单位%02d\", \"%d\"]}%s\n", i, 8800000 + (i * 37 % 30) * 30000, (i < 30 ? "," : "")
  printf "  ]\n}\n"
}' > "$WORK/tender30.json"
"$CLI" build "$WORK/tender30.json" -o "$WORK/tender30.qtd"
for threads in 1 2; do
  start=$(date +%s%N)
  "$CLI" strategy "$WORK/tender30.qtd" --row 1 --from 9000000 --to 9700000 --step 7000 --k 0.95:1.00:0.01 \
    --limit-reduction 2,3,4 --spread 5 --draws 10000 --seed 1 --threads "$threads" > "$WORK/strategy$threads.json"
  end=$(date +%s%N)
  echo "--threads $threads: $(( (end - start) / 1000000 )) ms"
done
cmp -s "$WORK/strategy1.json" "$WORK/strategy2.json" || { echo "1 and 2 threads gave different output" >&2; exit 1; }
