#!/usr/bin/env bash
# The monkey, run after run with the next seed until the runs or the time are
# used up. Each run is `tarvello --seed N monkey --seconds S`: a seeded run of
# random input that must leave the game sound (docs/automation.md).
#
#   scripts/monkey.sh BINARY [--runs N | --for WALL_SECONDS] [--seed FIRST] [--game-seconds S]
#   scripts/monkey.sh BINARY --seeds "N M ..." [--game-seconds S]   (those seeds, once each)
#
# Exit code 0 when every run stayed sound, 1 when one broke (its report says
# how to play it again).
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BINARY [--runs N | --for WALL_SECONDS] [--seed FIRST] [--game-seconds S] [--seeds LIST]" >&2
  exit 2
fi
binary=$1
shift
runs=0
wall=0
seed=1
game=30
seeds=""
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --for) wall=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --game-seconds) game=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    *) echo "$0: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -n "$seeds" ]; then
  set -- $seeds
  runs=$#
  seed=$1
fi
[ "$runs" -eq 0 ] && [ "$wall" -eq 0 ] && runs=1
first=$seed
done_runs=0
broken=0
start=$(date +%s)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
while :; do
  [ "$runs" -gt 0 ] && [ "$done_runs" -ge "$runs" ] && break
  [ "$wall" -gt 0 ] && [ $(( $(date +%s) - start )) -ge "$wall" ] && break
  # The game's own lines about the hostile start go to the log; a broken
  # run's verdict and its last lines to the screen.
  if ! verdict=$("$binary" --seed "$seed" monkey --seconds "$game" 2>"$log"); then
    broken=$((broken + 1))
    echo "$verdict"
    echo "  last lines on stderr:"
    tail -n 5 "$log" | sed 's/^/    /'
  fi
  done_runs=$((done_runs + 1))
  if [ -n "$seeds" ]; then
    shift
    seed=${1:-0}
  else
    seed=$((seed + 1))
  fi
done
echo "monkey: $done_runs runs of $game s from seed $first in $(( $(date +%s) - start )) s: $broken broken"
[ "$broken" -eq 0 ]
