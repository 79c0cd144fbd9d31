#!/usr/bin/env bash
# Builds the benchmarks in Release and runs the engines alternately, then prints a table of
# medians: for each engine and scene, the median over the rounds of each run's median step time.
#
# Usage: bash bench/compare.sh [--rounds N] [--build-dir DIR] [--solver NAME]... [--workers LIST]
#                              [-- options for the programs]
#   e.g. bash bench/compare.sh --rounds 5 -- --scene pyramid --steps 1000
#        bash bench/compare.sh --rounds 5 --workers 1,2,4,8 -- --scene stress-large
# velmoor-bench runs once a round per contact solver (--solver, repeatable; default sequential and
# batched; the table names them velmoor and velmoor-batched), and with --workers once more per
# count above 1 (the default solver), which adds a table of the engine's times per count, with
# whether the fingerprints agree. The Box2D and Chipmunk programs (one thread) take part when they
# were built, that is when libbox2d-dev and chipmunk-dev are installed.
# VELMOOR_BENCH_CPU=LIST pins every run to those CPUs (taskset -c LIST).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
build_dir=build-bench
workers=1
program_args=()
solvers=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --solver) solvers+=("$2"); shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --) shift; program_args=("$@"); break ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVELMOOR_BUILD_TESTS=OFF >/dev/null
if [ ${#solvers[@]} -eq 0 ]; then
  solvers=(sequential batched)
fi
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

# One run a round for each velmoor solver, each further worker count and each peer.
runs=()
for solver in "${solvers[@]}"; do
  runs+=("velmoor-bench --solver $solver")
done
IFS=',' read -r -a worker_counts <<<"$workers"
for count in "${worker_counts[@]}"; do
  if [ "$count" != 1 ]; then
    runs+=("velmoor-bench --workers $count")
  fi
done
for target in "${targets[@]:1}"; do
  runs+=("$target")
done

results=$(mktemp)
trap 'rm -f "$results"' EXIT
count=${#runs[@]}
for ((round = 0; round < rounds; ++round)); do
  # Each round starts with the next run, so that none always runs first or last.
  for ((i = 0; i < count; ++i)); do
    read -r -a run <<<"${runs[$(((round + i) % count))]}"
    echo "compare.sh: round $((round + 1))/$rounds: ${run[*]}" >&2
    "${pin[@]}" "$build_dir/bench/${run[0]}" "${run[@]:1}" "${program_args[@]}" 2>/dev/null | grep '^engine=' >>"$results"
  done
done

awk -v rounds="$rounds" '
  function field(name,   i, kv) {
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == name) return kv[2] }
    return ""
  }
  function median(key,   n, i, j, t, v) {
    return medianOf(samples[key])
  }
  function medianOf(list,   n, i, j, t, v) {
    n = split(list, v, " ")
    for (i = 2; i <= n; ++i) {
      t = v[i] + 0
      for (j = i - 1; j >= 1 && v[j] + 0 > t; --j) v[j + 1] = v[j]
      v[j + 1] = t
    }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  {
    # velmoor with the default solver is "velmoor", with another "velmoor-NAME".
    e = field("engine"); solver = field("solver"); s = field("scene"); w = field("workers")
    if (solver != "" && solver != "sequential") e = e "-" solver
    if (e == "velmoor" && w != "" && w != "1") {
      # The engine with workers: a table of its own.
      wkey = w SUBSEP s
      if (!(w in workersSeen)) { workersSeen[w] = 1; workerCounts[++workerCount] = w }
      wsamples[wkey] = wsamples[wkey] " " field("median_us")
      a = field("allocs_per_step") + 0
      if (!(wkey in wallocs) || a > wallocs[wkey]) wallocs[wkey] = a
      if (!(s in fingerprints)) fingerprints[s] = field("fingerprint")
      else if (fingerprints[s] != field("fingerprint")) fingerprintsDiffer[s] = 1
      next
    }
    if (e == "velmoor") {
      if (!(s in fingerprints)) fingerprints[s] = field("fingerprint")
      else if (fingerprints[s] != field("fingerprint")) fingerprintsDiffer[s] = 1
    }
    key = e SUBSEP s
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
    for (k = 1; k <= engineCount; ++k) {
      width[k] = length(engines[k]) > 10 ? length(engines[k]) : 10
      printf " %*s", width[k], engines[k]
    }
    for (k = 1; k <= engineCount; ++k) if (engines[k] ~ /^velmoor/) {
      ours[++ourCount] = engines[k]
      printf "   %s", engines[k] "/best peer"
      if ("box2d" in engineSeen) printf "   %s", engines[k] "/box2d"
    }
    printf "   %s\n", "allocs/step (largest of the rounds)"
    for (j = 1; j <= sceneCount; ++j) {
      s = scenes[j]; best = ""; line = ""
      printf "%-15s %7s", s, bodies[s]
      for (k = 1; k <= engineCount; ++k) {
        e = engines[k]; key = e SUBSEP s
        if (key in has) {
          m[e, s] = median(key); printf " %*.1f", width[k], m[e, s]
          if (e !~ /^velmoor/ && (best == "" || m[e, s] < best)) best = m[e, s]
          line = line sprintf("%s%s=%s", line == "" ? "" : " ", e, allocs[key])
        } else {
          printf " %*s", width[k], "-"
        }
      }
      for (k = 1; k <= ourCount; ++k) {
        e = ours[k]; title = e "/best peer"
        ratio = (((e, s) in m) && best != "" && best > 0) ? sprintf("%.2f", m[e, s] / best) : "-"
        printf "   %-*s", length(title), ratio
        if ("box2d" in engineSeen) {
          title = e "/box2d"
          ratio = (((e, s) in m) && (("box2d", s) in m) && m["box2d", s] > 0) ? sprintf("%.2f", m[e, s] / m["box2d", s]) : "-"
          printf "   %-*s", length(title), ratio
        }
      }
      printf "   %s\n", line
    }
    for (k = 1; k <= ourCount; ++k) {
      e = ours[k]; large = (e, "stress-large") in m; moving = (e, "stress-moving") in m
      if (large && moving && m[e, "stress-moving"] > 0)
        printf "%s%s stress-large / stress-moving: %.2f\n", k == 1 ? "\n" : "", e, m[e, "stress-large"] / m[e, "stress-moving"]
    }
    if (workerCount > 0) {
      printf "\nvelmoor with workers: median step time in microseconds (and its ratio to one worker)\n\n"
      printf "%-15s %10s", "scene", "1 worker"
      for (k = 1; k <= workerCount; ++k) printf " %18s", workerCounts[k] " workers"
      printf "   %-12s %s\n", "fingerprints", "allocs/step (largest)"
      for (j = 1; j <= sceneCount; ++j) {
        s = scenes[j]
        one = (("velmoor", s) in m) ? m["velmoor", s] : ""
        printf "%-15s %10s", s, one == "" ? "-" : sprintf("%.1f", one)
        for (k = 1; k <= workerCount; ++k) {
          wkey = workerCounts[k] SUBSEP s
          if (wkey in wsamples) {
            t = medianOf(wsamples[wkey])
            printf " %18s", sprintf("%.1f (%s)", t, one == "" || one <= 0 ? "-" : sprintf("%.2f", t / one))
          } else {
            printf " %18s", "-"
          }
        }
        most = 0
        for (k = 1; k <= workerCount; ++k) {
          wkey = workerCounts[k] SUBSEP s
          if ((wkey in wallocs) && wallocs[wkey] > most) most = wallocs[wkey]
        }
        printf "   %-12s %s\n", (s in fingerprintsDiffer) ? "DIFFER" : "same", most
      }
      for (k = 1; k <= workerCount; ++k) {
        wl = workerCounts[k] SUBSEP "stress-large"; wh = workerCounts[k] SUBSEP "stress-huge"
        if ((wl in wsamples) && (wh in wsamples))
          printf "\nstress-huge / stress-large at %s workers: %.2f", workerCounts[k], medianOf(wsamples[wh]) / medianOf(wsamples[wl])
      }
      printf "\n"
    }
  }
' "$results"
