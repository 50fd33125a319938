#!/usr/bin/env bash
# Two programs enter one high-score table at the same moments, ROUNDS times
# (300 unless given): every entry of both is kept and every table is 12
# clean lines. With a RUNNER (wine), the programs are run by it.
# Usage: high_score_race_test.sh HIGH_SCORE_RACE [ROUNDS [RUNNER...]]
set -euo pipefail
program=$1
rounds=${2:-300}
shift $(($# < 2 ? $# : 2))
runner=("$@")
work=$(mktemp -d)
b_pid=''
cleanup() {
  if [[ -n $b_pid ]]; then kill "$b_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/game" "$work/sync"
printf 'Kaahari\r\n600\r\nRallivelho\r\n500\r\nPeltiseppo\r\n400\r\nVauhtihirmu\r\n300\r\nKurvimestari\r\n200\r\nJarrutus\r\n100\r\n' \
  >"$work/game/hiscore.qrd"
# Both start their first round at the same moment, once both have started.
start=$(($(date +%s%3N) + 5000))
"${runner[@]}" "$program" b "$rounds" "$start" "$work/game/" "$work/sync" &
b_pid=$!
status=0
"${runner[@]}" "$program" a "$rounds" "$start" "$work/game/" "$work/sync" || status=$?
b_status=0
wait "$b_pid" || b_status=$?
b_pid=''
((b_status == 0)) || { echo "FAIL: player b could not keep in step (status $b_status)" >&2; exit 1; }
((status == 0)) || { echo "FAIL: entries lost or tables damaged" >&2; exit 1; }
