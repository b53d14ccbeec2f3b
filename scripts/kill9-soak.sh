#!/usr/bin/env bash
# Kills a whole-game run with -9 at random moments, again and again, and checks what each kill left:
# the saved progress document must always parse, and the completed levels must never go back.
# Each run goes on from what the last one saved, as a player's sessions do. Not part of CI (it takes a
# few minutes); run it after changing how progress is saved.
#
#   scripts/kill9-soak.sh [KILLS] [EXECUTABLE]      (defaults: 100, build/release/app/orvane)
#
# Needs sqlite3 and jq. Prints one line per kill and a summary; exits non-zero on the first fault.
set -euo pipefail

kills=${1:-100}
exe=${2:-build/release/app/orvane}
[[ -x "$exe" ]] || { echo "no executable at $exe (build the release preset first)" >&2; exit 2; }
command -v sqlite3 >/dev/null && command -v jq >/dev/null || { echo "needs sqlite3 and jq" >&2; exit 2; }

data=$(mktemp -d /tmp/orvane-kill9.XXXXXX)
trap 'rm -rf "$data"' EXIT
best=0
documents=0
for ((i = 1; i <= kills; i++)); do
    "$exe" --headless --autoplay --frames 100000000 --seed "$i" --data-dir "$data" >"$data/run.log" 2>&1 &
    pid=$!
    # Anywhere from the start-up (loading, first saves) to a few levels into the run.
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + (r / 32767) * 2.5 }')"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    if [[ ! -f "$data/store.sqlite3" ]]; then
        echo "kill $i: killed before the store existed"
        continue
    fi
    doc=$(sqlite3 "$data/store.sqlite3" "select value from kv where key='Progress'")
    if [[ -z "$doc" ]]; then
        echo "kill $i: no document yet"
        continue
    fi
    if ! completed=$(jq -e '.completedLevels' <<<"$doc"); then
        echo "kill $i: FAULT: the stored document does not parse: ${doc:0:200}" >&2
        exit 1
    fi
    documents=$((documents + 1))
    if ((completed < best)); then
        echo "kill $i: FAULT: completed levels went back from $best to $completed" >&2
        exit 1
    fi
    best=$completed
    echo "kill $i: document parses, completed levels $completed"
done
echo "$kills kills, $documents documents checked, all parsed, completed levels never went back (reached $best)"
