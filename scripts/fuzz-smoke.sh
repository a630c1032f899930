#!/bin/bash
# Builds the libFuzzer targets of the stored-data readers with clang, seeds
# them with files made by the real writers and runs each for a bounded time.
# Exits non-zero on any crash, sanitizer report, leak, out-of-memory, timeout
# or broken round trip: on the fuzzer's exit code and on any input it kept
# for one.
#   FUZZ_SECONDS  time per target (default 50)
#   FUZZ_BUILD    build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${FUZZ_BUILD:-build-fuzz}
SECONDS_PER_TARGET=${FUZZ_SECONDS:-50}
JOBS=${FUZZ_JOBS:-2}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DBIDSIM_FUZZ=ON -DBIDSIM_GUI=OFF -DBIDSIM_TESTS=OFF -DBIDSIM_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target grid_stream_fuzzer project_file_fuzzer fuzz_seed_corpus \
  csv_table_fuzzer xlsx_table_fuzzer xls_table_fuzzer method_document_fuzzer project_json_fuzzer -j "$JOBS"

seeds="$BUILD/fuzz-seeds"
rm -rf "$seeds"
rm -rf "$BUILD/fuzz-artifacts"
mkdir -p "$seeds/grid_stream" "$seeds/project_file" "$BUILD/fuzz-artifacts"
"$BUILD/fuzz/fuzz_seed_corpus" "$seeds/grid_stream" "$seeds/project_file"
# The table readers start from the fixtures that real spreadsheet programs
# wrote (LibreOffice, openpyxl, xlwt) and the inputs that once found a fault.
mkdir -p "$seeds/csv_table" "$seeds/xlsx_table" "$seeds/xls_table"
cp tests/data/exchange/*.csv "$seeds/csv_table/"
cp tests/data/exchange/*.xlsx "$seeds/xlsx_table/"
cp tests/data/exchange/*.xls "$seeds/xls_table/"
for target in csv_table xlsx_table xls_table; do
  if [ -d "fuzz/seeds/$target" ]; then cp fuzz/seeds/"$target"/* "$seeds/$target/"; fi
done
# The method reader starts from the presets and a method file written by hand,
# build's project reader from the worked example; both from the hostile inputs
# that once found a fault.
mkdir -p "$seeds/method_document" "$seeds/project_json"
cp data/methods/*.json tests/data/methods/*.json "$seeds/method_document/"
cp tests/cli/worked_example.json "$seeds/project_json/"
for target in method_document project_json; do
  cp fuzz/seeds/"$target"/* "$seeds/$target/"
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Inputs may grow past 64 KB: every format here holds more, and some faults
# (shared strings shown in many cells, long tables) only show in larger files.
for target in grid_stream project_file csv_table xlsx_table xls_table method_document project_json; do
  work="$BUILD/fuzz-corpus/$target"
  mkdir -p "$work"
  echo "=== fuzzing $target for ${SECONDS_PER_TARGET}s ==="
  log="$BUILD/fuzz-artifacts/$target.log"
  if ! "$BUILD/fuzz/${target}_fuzzer" -max_total_time="$SECONDS_PER_TARGET" -max_len=262144 -rss_limit_mb=2048 \
      -timeout=25 -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-artifacts/$target-" \
      "$work" "$seeds/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $target failed; the input is kept in $BUILD/fuzz-artifacts" >&2
    exit 1
  fi
  # A fault in a child process or a leak the fuzzer went on past still leaves its input.
  kept=$(find "$BUILD/fuzz-artifacts" -name "$target-crash-*" -o -name "$target-leak-*" \
         -o -name "$target-oom-*" -o -name "$target-timeout-*" | head -n 5)
  if [ -n "$kept" ]; then
    tail -n 60 "$log"
    echo "fuzzing $target kept inputs that found faults:" $kept >&2
    exit 1
  fi
  tail -n 12 "$log"
done
echo "fuzz smoke: no crash"
