#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, all at once, on its corpus: fuzz/corpus/<name>
# (seeds and inputs that once crashed it, committed) plus the files that fuzz/<name>.seeds names, plus
# what earlier runs found (build/fuzz/work/<name>). A crash, leak or time-out is kept under
# build/fuzz/artifacts/<name>/ and fails the run; add it to fuzz/corpus/<name>/ once fixed.
#   tools/run_fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
shopt -s nullglob globstar

targets=("$build"/fuzz/fuzz_*)
[ ${#targets[@]} -gt 0 ] || { echo "run_fuzz: no fuzz targets in $build/fuzz" >&2; exit 1; }

pids=()
names=()
for exe in "${targets[@]}"; do
  name=${exe##*/fuzz_}
  work="$build/work/$name" seeds="$build/seeds/$name" artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$seeds" "$artifacts" "fuzz/corpus/$name"
  if [ -f "fuzz/$name.seeds" ]; then
    while IFS= read -r pattern; do
      [[ -z "$pattern" || "$pattern" == \#* ]] && continue
      for f in $pattern; do
        [ -f "$f" ] && cp "$f" "$seeds/$(printf '%s' "$f" | md5sum | cut -c1-16)"
      done
    done < "fuzz/$name.seeds"
  fi
  # Every committed input first, once each: a crash fixed before must stay fixed.
  regressions=("fuzz/corpus/$name"/*)
  (
    if [ ${#regressions[@]} -gt 0 ]; then
      "$exe" -runs=0 -timeout=20 -rss_limit_mb=3072 -artifact_prefix="$artifacts/" "${regressions[@]}" \
        >"$build/$name-regressions.log" 2>&1 || { echo "fuzz $name: a corpus input fails"; exit 1; }
    fi
    "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$name" "$seeds" >"$build/$name.log" 2>&1
  ) &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $name: nothing found in ${seconds}s ($runs inputs)"
  else
    failed=1
    echo "fuzz $name: FAILED; log $build/$name.log, inputs in $build/artifacts/$name/" >&2
    tail -n 40 "$build/$name.log" "$build/$name-regressions.log" 2>/dev/null >&2 || true
  fi
done
exit $failed
