#!/bin/bash
# Runs every Google Benchmark executable of a build, then measures the command
# line, each run in a fresh process: load + evaluate + save of a 60,000-bid
# project, and import of 65,535 bids from .xlsx and .csv; wall time, processor
# time and peak memory.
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
# In one benchmark process, whether glibc maps a large block afresh (a page
# fault per 4 KiB) or reuses freed heap depends on the largest blocks freed
# before, which other benchmarks leave behind. The benchmarks run with the
# fixed thresholds bidsim-cli sets for itself (src/cli/process_memory.cpp), so
# that each figure is about its own code; the command-line runs below are
# bidsim-cli's own.
in_benchmark() { MALLOC_MMAP_THRESHOLD_=33554432 MALLOC_TRIM_THRESHOLD_=268435456 "$@"; }

echo "=== Google Benchmark executables under $BUILD/bench"
found=0
if [ -d "$BUILD/bench" ]; then
  while IFS= read -r exe; do
    found=1
    echo "--- $exe"
    in_benchmark "$exe" --benchmark_min_time="$MIN_TIME"
  done < <(find "$BUILD/bench" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print | sort)
fi
[ "$found" = 1 ] || echo "(none built)"

# Target: the pure analysis of 100,000 bids under 20 ms (processor time).
EVALUATION_BENCH="$BUILD/bench/evaluation/evaluation_bench"
if [ -x "$EVALUATION_BENCH" ]; then
  compute_ms=$(in_benchmark "$EVALUATION_BENCH" --benchmark_filter='^BM_EvaluationCompute/100000$' --benchmark_min_time=0.5 \
    --benchmark_format=csv 2>/dev/null | awk -F, '/EvaluationCompute/ { printf "%.1f", $4 }')
  met=$(awk -v t="$compute_ms" 'BEGIN { print (t != "" && t < 20) ? "met" : "NOT met" }')
  echo
  echo "pure analysis of 100,000 bids: $compute_ms ms (target < 20 ms: $met)"
  # Target: every price pattern check over 65,535 bids under 50 ms (processor time).
  checks_ms=$(in_benchmark "$EVALUATION_BENCH" --benchmark_filter='^BM_PriceChecks/65535$' --benchmark_min_time=0.5 \
    --benchmark_format=csv 2>/dev/null | awk -F, '/PriceChecks/ { printf "%.1f", $4 }')
  met=$(awk -v t="$checks_ms" 'BEGIN { print (t != "" && t < 50) ? "met" : "NOT met" }')
  echo "price pattern checks of 65,535 bids: $checks_ms ms (target < 50 ms: $met)"
fi

if [ ! -x "$CLI" ]; then
  echo "bidsim-cli not built at $CLI" >&2
  exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Runs a command three times, each in a fresh process as a user runs it, and
# prints the wall time, processor time, peak memory and page faults of the
# fastest run. Page faults and allocation count here, which the in-process
# benchmarks hide. The command's output goes to $WORK/out.txt; the fastest
# run's figures stay in wall_ms, cpu_ms and rss (kB).
measure() {
  local best_wall="" wall seconds user sys faults
  for attempt in 1 2 3; do
    /usr/bin/time -v "$@" > "$WORK/out.txt" 2> "$WORK/time.txt" || {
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
  echo "  wall time:              $wall_ms ms"
  echo "  processor time:         $cpu_ms ms (${user} s user + ${sys} s system)"
  echo "  maximum resident set:   $((rss / 1024)) MB ($rss kB)"
  echo "  minor page faults:      $faults"
}

echo
echo "=== bidsim-cli on $BIDS bids"
"$(dirname "$0")/big-project-json.sh" "$BIDS" > "$WORK/big.json"

start=$(date +%s%N)
"$CLI" build "$WORK/big.json" -o "$WORK/big.qtd"
end=$(date +%s%N)
echo "build (JSON to project file): $(( (end - start) / 1000000 )) ms"

# Loading, analysing and saving with the printed sheet going to /dev/null.
echo "evaluate --save --format csv > /dev/null (load + evaluate + save + print), best of 3:"
measure "$CLI" evaluate "$WORK/big.qtd" --save "$WORK/out.qtd" --format csv
echo "  project file size:      $(stat -c %s "$WORK/big.qtd") bytes in, $(stat -c %s "$WORK/out.qtd") bytes saved"

outcome=$("$CLI" evaluate "$WORK/big.qtd" | sed -n 's/^    "outcome": "\(.*\)",$/\1/p')
echo "  run outcome:            $outcome"
[ "$outcome" = completed ] || { echo "the benchmark run did not complete" >&2; exit 1; }
# Targets: under 100 ms and 30 MB at peak; before the cells took 16 bytes and
# saving streamed, the same run took 150 ms and 43 MB on a quiet two-core
# machine. Other work on a shared machine stretches the wall time, so the
# processor time is judged beside it.
verdict() { if [ "$1" -lt "$2" ]; then echo "met"; else echo "NOT met"; fi; }
echo "  target time < 100 ms:   wall $(verdict "$wall_ms" 100), processor $(verdict "$cpu_ms" 100) (was 150 ms)"
echo "  target peak < 30 MB:    $(verdict "$rss" $((30 * 1024))) (was 43 MB)"

# Every output format is written as a stream of pieces, as saving is: each
# within 1.3 times the CSV's time and 32 MB at peak.
echo
echo "evaluate --format FORMAT > /dev/null (load + evaluate + print), best of 3:"
for format in csv summary json; do
  echo " --format $format:"
  measure "$CLI" evaluate "$WORK/big.qtd" --format "$format"
  eval "format_ms_$format=$cpu_ms format_rss_$format=$rss"
done
for format in summary json; do
  ms_var="format_ms_$format" rss_var="format_rss_$format"
  ratio=$(awk -v a="${!ms_var}" -v b="$format_ms_csv" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  within=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.3) ? "met" : "NOT met" }')
  echo "  --format $format: ${ratio}x the CSV's processor time (target <= 1.3x: $within)," \
       "peak $(( ${!rss_var} / 1024 )) MB (target <= 32 MB: $(verdict "${!rss_var}" $((32 * 1024 + 1))))"
done

echo
IMPORT_BIDS=65535
echo "=== bidsim-cli import of $IMPORT_BIDS bids (read + plan + save), from files bidsim-cli exported"
"$(dirname "$0")/big-project-json.sh" "$IMPORT_BIDS" > "$WORK/import.json"
"$CLI" build "$WORK/import.json" -o "$WORK/import.qtd"
for format in xlsx csv; do
  "$CLI" export "$WORK/import.qtd" -o "$WORK/import.$format"
  echo "import from .$format ($(stat -c %s "$WORK/import.$format") bytes), best of 3:"
  measure "$CLI" import "$WORK/import.$format" -o "$WORK/imported.qtd"
  rows=$(sed -n 's/^  "rows": \([0-9]*\),$/\1/p' "$WORK/out.txt")
  echo "  bids imported:          $rows"
  [ "$rows" = "$IMPORT_BIDS" ] || { echo "the import from .$format did not take every bid" >&2; exit 1; }
done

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
