#!/usr/bin/env bash
# Builds the benchmarks in Release and times the queries between steps on one scene: the engine
# through its index, the engine by a walk over every geometry (--walk), and Box2D's
# b2World::RayCast and QueryAABB when its program was built (libbox2d-dev installed). The runs
# alternate; the table gives, per way of answering, the median over the rounds of each run's
# median time for one step's batch of rays and of boxes.
#
# Usage: bash bench/compare-queries.sh [--rounds N] [--build-dir DIR] [-- options for the programs]
#   defaults: 5 rounds, -- --scene stress-large --rays 1000 --boxes 1000 --steps 200 --warmup 300
#   (add --nearest to the programs' options for the nearest hit of each ray only)
# VELMOOR_BENCH_CPU=N pins every run to CPU N (with taskset).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
build_dir=build-bench
program_args=(--scene stress-large --rays 1000 --boxes 1000 --steps 200 --warmup 300)
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --) shift; program_args=("$@"); break ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare-queries.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVELMOOR_BUILD_TESTS=OFF >/dev/null
targets=(velmoor-bench)
if grep -qw -- velmoor-bench-box2d <<<"$(cmake --build "$build_dir" --target help)"; then
  targets+=(velmoor-bench-box2d)
else
  echo "compare-queries.sh: velmoor-bench-box2d not built (libbox2d-dev is not installed)" >&2
fi
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}" >/dev/null

pin=()
if [ -n "${VELMOOR_BENCH_CPU:-}" ]; then
  pin=(taskset -c "$VELMOOR_BENCH_CPU")
fi

# The ways of answering: "program [option]", labelled in the table.
runs=("velmoor-bench" "velmoor-bench --walk")
labels=("velmoor" "velmoor-walk")
if [ ${#targets[@]} -gt 1 ]; then
  runs+=("velmoor-bench-box2d")
  labels+=("box2d")
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
count=${#runs[@]}
for ((round = 0; round < rounds; ++round)); do
  for ((i = 0; i < count; ++i)); do
    k=$(((round + i) % count))
    read -r -a run <<<"${runs[$k]}"
    echo "compare-queries.sh: round $((round + 1))/$rounds: ${labels[$k]}" >&2
    "${pin[@]}" "$build_dir/bench/${run[0]}" "${run[@]:1}" "${program_args[@]}" 2>/dev/null | grep '^engine=' |
      sed "s/^/label=${labels[$k]} /" >>"$results"
  done
done

awk -v rounds="$rounds" '
  function field(name,   i, kv) {
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == name) return kv[2] }
    return ""
  }
  function median(list,   n, i, j, t, v) {
    n = split(list, v, " ")
    for (i = 2; i <= n; ++i) {
      t = v[i] + 0
      for (j = i - 1; j >= 1 && v[j] + 0 > t; --j) v[j + 1] = v[j]
      v[j + 1] = t
    }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  {
    l = field("label")
    if (!(l in seen)) { seen[l] = 1; order[++n] = l }
    rays[l] = rays[l] " " field("ray_median_us"); boxes[l] = boxes[l] " " field("box_median_us")
    steps[l] = steps[l] " " field("median_us")
    a = field("query_allocs_per_step") + 0; if (!(l in allocs) || a > allocs[l]) allocs[l] = a
    hits[l] = field("hits_per_ray"); found[l] = field("found_per_box")
    scene = field("scene"); nrays = field("rays"); nboxes = field("boxes"); answer = field("ray_answer")
  }
  END {
    printf "%s: %s rays (%s) and %s boxes after each step, median of %d rounds (each the median of its steps), microseconds\n\n",
      scene, nrays, answer == "nearest" ? "the nearest hit of each" : "every hit of each", nboxes, rounds
    printf "%-13s %10s %10s %10s %8s %9s %11s\n", "answered by", "rays", "boxes", "step", "hits/ray", "found/box", "allocs/step"
    for (k = 1; k <= n; ++k) {
      l = order[k]; r[l] = median(rays[l]); b[l] = median(boxes[l])
      printf "%-13s %10.1f %10.1f %10.1f %8s %9s %11s\n", l, r[l], b[l], median(steps[l]), hits[l], found[l], allocs[l]
    }
    if (("velmoor-walk" in r) && r["velmoor"] > 0 && b["velmoor"] > 0)
      printf "\nthe walk / the index: rays %.1f, boxes %.1f\n", r["velmoor-walk"] / r["velmoor"], b["velmoor-walk"] / b["velmoor"]
    if (("box2d" in r) && r["box2d"] > 0 && b["box2d"] > 0)
      printf "the index / Box2D: rays %.2f, boxes %.2f\n", r["velmoor"] / r["box2d"], b["velmoor"] / b["box2d"]
  }
' "$results"
