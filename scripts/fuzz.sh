#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the loaders with clang (build/fuzz, never the default build) and
# runs each one for MINUTES minutes on a corpus seeded from the shipped assets.
#   scripts/fuzz.sh [MINUTES] [HARNESS...]     e.g. scripts/fuzz.sh 5, scripts/fuzz.sh 1 image store
#   FUZZ_PARALLEL=4 scripts/fuzz.sh 5           four harnesses at a time
# Harnesses: progress rich_text sound_recipe template level_drawing localization image store.
# Corpora grow in build/fuzz/corpus/<harness>; an input that crashes, hangs or trips a sanitizer is
# written to build/fuzz/crashes/<harness>/ and should become a fixture of a normal test.
# Needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-5}
shift || true
all=(progress rich_text sound_recipe template level_drawing localization image store)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" -j "${JOBS:-8}" --target "${targets[@]}"

# Seeds: the shipped data of each kind, and the hand-made seeds in tests/fuzz/seeds.
seed() {
  local harness=$1
  shift
  local dir="$build/corpus/$harness"
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/$(echo "$f" | tr '/' '_')"; done
  return 0
}
shopt -s nullglob globstar
seed progress tests/fuzz/seeds/progress/*
seed rich_text tests/fuzz/seeds/rich_text/*
seed sound_recipe assets/Sounds/*.json
seed template assets/Templates/**/*.json assets/UI/Templates/*.json assets/Levels/*.json assets/Screens/*.json
seed level_drawing assets/Levels/src/*.txt
seed localization assets/Localization/*.json
seed image assets/**/*.png
seed store
# A small store as the game writes it, for the store harness to damage.
if command -v sqlite3 >/dev/null && [ ! -f "$build/corpus/store/store.sqlite3" ]; then
  sqlite3 "$build/corpus/store/store.sqlite3" \
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
     INSERT INTO kv VALUES ('Progress', '{\"completedLevels\":3}'), ('count', 7);"
fi

# Runs one harness; FUZZ_PARALLEL harnesses run at once (1 by default).
run() {
  local h=$1 crashes="$build/crashes/$1" log="$build/fuzz_$1.log"
  mkdir -p "$crashes"
  if ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$h" "$build/corpus/$h" \
      -max_total_time=$((minutes * 60)) -timeout=20 -rss_limit_mb=3072 -max_len=65536 \
      -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1; then
    result=ok
  else
    result="FAILED: see $log and $crashes"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "== $h: $minutes minute(s), $runs executions, $result"
  [ "$result" = ok ]
}

echo "running ${#harnesses[@]} harness(es) for $minutes minute(s) each"
status=0
pids=()
for h in "${harnesses[@]}"; do
  run "$h" &
  pids+=($!)
  if [ ${#pids[@]} -ge "${FUZZ_PARALLEL:-1}" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
