#!/bin/bash
# Kills bidsim-cli with SIGKILL at random moments while it saves a 60,000-bid
# project over an existing one, many times, and checks after each kill that
# the project file is either the old one or the new one, whole. Temporary
# files left by a killed save must be gone after the next save.
#   scripts/kill-during-save.sh BUILD_DIR [RUNS]   (RUNS default 300)
# Prints the counts old kept / new complete / corrupt / left-over files and
# fails unless corrupt and left-over are both 0.
set -euo pipefail

BUILD=${1:?usage: kill-during-save.sh BUILD_DIR [RUNS]}
RUNS=${2:-300}
CLI="$(cd "$BUILD" && pwd)/src/cli/bidsim-cli"
[ -x "$CLI" ] || { echo "bidsim-cli not built at $CLI" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$(dirname "$0")/big-project-json.sh" 60000 > "$WORK/big.json"
# The new content is the project that `build` writes, the old one the same
# project after an analysis.
"$CLI" build "$WORK/big.json" -o "$WORK/new.qtd"
"$CLI" evaluate "$WORK/new.qtd" --save "$WORK/old.qtd" --format csv > /dev/null
cmp -s "$WORK/old.qtd" "$WORK/new.qtd" && { echo "old and new project must differ" >&2; exit 1; }

target="$WORK/project.qtd"
save() { "$CLI" build "$WORK/big.json" -o "$target"; }
temporaries() { find "$WORK" -maxdepth 1 -name '.project.qtd.tmp*' | sort; }
millis() { echo $(( $(date +%s%N) / 1000000 )); }

# Each kill falls at a random moment of the write: from the temporary file's
# appearance to a little after the usual end of the save.
temporary_of() { compgen -G "$WORK/.project.qtd.tmp$1-*" > /dev/null; }
cp "$WORK/old.qtd" "$target"
"$CLI" build "$WORK/big.json" -o "$target" &
pid=$!
until temporary_of "$pid" || ! kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
t0=$(millis); wait "$pid"; t1=$(millis)
window=$(( (t1 - t0) * 6 / 5 + 1 ))
echo "60,000-bid project of $(stat -c %s "$WORK/new.qtd") bytes; its write took $((t1 - t0)) ms;" \
     "kills at 0 to $window ms into the write, $RUNS runs"

old_kept=0 new_complete=0 corrupt=0 finished=0 left_by_kills=0
for ((run = 1; run <= RUNS; run++)); do
  cp "$WORK/old.qtd" "$target"
  delay=$(( (RANDOM * 32768 + RANDOM) % window ))
  temporaries > "$WORK/before.txt"
  # The program itself in the background, not a subshell, so that the kill reaches it.
  "$CLI" build "$WORK/big.json" -o "$target" &
  pid=$!
  until temporary_of "$pid" || ! kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -9 "$pid" 2>/dev/null; then :; else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true
  if cmp -s "$target" "$WORK/old.qtd"; then old_kept=$((old_kept + 1))
  elif cmp -s "$target" "$WORK/new.qtd"; then new_complete=$((new_complete + 1))
  else corrupt=$((corrupt + 1)); cp "$target" "$WORK/corrupt-$run.qtd"
  fi
  temporaries > "$WORK/after.txt"
  comm -13 "$WORK/before.txt" "$WORK/after.txt" | grep -q . && left_by_kills=$((left_by_kills + 1))
done
# Whatever the kills left, the next save removes.
cp "$WORK/old.qtd" "$target"
save
left_over=$(temporaries | wc -l)

echo "runs: $RUNS (the save had finished before the kill in $finished)"
echo "kills that left a temporary file for the next save to remove: $left_by_kills"
echo "old kept: $old_kept"
echo "new complete: $new_complete"
echo "corrupt: $corrupt"
echo "left-over files after a later save: $left_over"
[ "$corrupt" = 0 ] && [ "$left_over" = 0 ]
