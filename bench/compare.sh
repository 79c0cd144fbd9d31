#!/usr/bin/env bash
# Builds the benchmarks in Release and runs the engines alternately, then prints a table of
# medians: for each engine and scene, the median over the rounds of each run's median step time.
#
# Usage: bash bench/compare.sh [--rounds N] [--build-dir DIR] [-- options for the programs]
#   e.g. bash bench/compare.sh --rounds 5 -- --scene pyramid --steps 1000
# The Box2D and Chipmunk programs take part when they were built, that is when libbox2d-dev and
# chipmunk-dev are installed. VELMOOR_BENCH_CPU=N pins every run to CPU N (with taskset).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
build_dir=build-bench
program_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --) shift; program_args=("$@"); break ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVELMOOR_BUILD_TESTS=OFF >/dev/null
targets=(velmoor-bench)
available=$(cmake --build "$build_dir" --target help)
for peer in velmoor-bench-box2d velmoor-bench-chipmunk; do
  if grep -qw -- "$peer" <<<"$available"; then
    targets+=("$peer")
  else
    echo "compare.sh: $peer not built (its package is not installed)" >&2
  fi
done
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}" >/dev/null

pin=()
if [ -n "${VELMOOR_BENCH_CPU:-}" ]; then
  pin=(taskset -c "$VELMOOR_BENCH_CPU")
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
count=${#targets[@]}
for ((round = 0; round < rounds; ++round)); do
  # Each round starts with the next engine, so that none always runs first or last.
  for ((i = 0; i < count; ++i)); do
    target=${targets[$(((round + i) % count))]}
    echo "compare.sh: round $((round + 1))/$rounds: $target" >&2
    "${pin[@]}" "$build_dir/bench/$target" "${program_args[@]}" 2>/dev/null | grep '^engine=' >>"$results"
  done
done

awk -v rounds="$rounds" '
  function field(name,   i, kv) {
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == name) return kv[2] }
    return ""
  }
  function median(key,   n, i, j, t, v) {
    n = split(samples[key], v, " ")
    for (i = 2; i <= n; ++i) {
      t = v[i] + 0
      for (j = i - 1; j >= 1 && v[j] + 0 > t; --j) v[j + 1] = v[j]
      v[j + 1] = t
    }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  {
    e = field("engine"); s = field("scene"); key = e SUBSEP s
    if (!(e in engineSeen)) { engineSeen[e] = 1; engines[++engineCount] = e }
    if (!(s in sceneSeen)) { sceneSeen[s] = 1; scenes[++sceneCount] = s }
    samples[key] = samples[key] " " field("median_us")
    a = field("allocs_per_step") + 0
    if (!(key in allocs) || a > allocs[key]) allocs[key] = a
    bodies[s] = field("bodies")
    has[key] = 1
  }
  END {
    printf "Median step time in microseconds (median of %d rounds, each the median of its timed steps)\n\n", rounds
    printf "%-15s %7s", "scene", "bodies"
    for (k = 1; k <= engineCount; ++k) printf " %10s", engines[k]
    printf "   %-18s %s\n", "velmoor/best peer", "allocs/step (largest of the rounds)"
    for (j = 1; j <= sceneCount; ++j) {
      s = scenes[j]; best = ""; line = ""
      printf "%-15s %7s", s, bodies[s]
      for (k = 1; k <= engineCount; ++k) {
        e = engines[k]; key = e SUBSEP s
        if (key in has) {
          m[e, s] = median(key); printf " %10.1f", m[e, s]
          if (e != "velmoor" && (best == "" || m[e, s] < best)) best = m[e, s]
          line = line sprintf("%s%s=%s", line == "" ? "" : " ", e, allocs[key])
        } else {
          printf " %10s", "-"
        }
      }
      ratio = ((("velmoor", s) in m) && best != "" && best > 0) ? sprintf("%.2f", m["velmoor", s] / best) : "-"
      printf "   %-18s %s\n", ratio, line
    }
    large = ("velmoor", "stress-large") in m; moving = ("velmoor", "stress-moving") in m
    if (large && moving && m["velmoor", "stress-moving"] > 0)
      printf "\nvelmoor stress-large / stress-moving: %.2f\n", m["velmoor", "stress-large"] / m["velmoor", "stress-moving"]
  }
' "$results"
