#!/usr/bin/env bash
# The regulation check's page inserts the study the command line writes for the same inputs:
# the drawing's tower, its site, the road and the canal beside it, a site 1.5 m lower, in
# 第一種中高層住居専用地域 (二). The window's study (written by the test CheckPage.AWholeCheck…)
# and the command line's are the same from their ENTITIES sections on; their line type tables
# differ only because the window copies the CAD's export and the command line the drawing's own.
# Usage: window_check_cli.sh UMBRAFELL SOURCE-DIR WINDOW-STUDY WORK-DIR
set -euo pipefail
umbrafell=$1 source=$2 window=$3 work=$4
rm -rf "$work" && mkdir -p "$work/home"
export UMBRAFELL_HOME="$work/home"  # a first run's settings, as the window's test has
status=0
"$umbrafell" check "$source/tests/fixtures/check_page.dxf" --layer 建物 --site 敷地 \
  --zone mid-high-1 --option 2 --road 道路 --road 水路 --site-lower 1.5 --quiet \
  -o "$work/cli.dxf" > "$work/table.txt" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
  echo "FAIL: the command line's check ended with status $status"; cat "$work/table.txt"; exit 1
fi
if ! cmp -s <(sed -n '/^ENTITIES\r\{0,1\}$/,$p' "$window") <(sed -n '/^ENTITIES\r\{0,1\}$/,$p' "$work/cli.dxf"); then
  echo "FAIL: the window's study differs from the command line's"
  diff <(sed -n '/^ENTITIES/,$p' "$window") <(sed -n '/^ENTITIES/,$p' "$work/cli.dxf") | head -20
  exit 1
fi
grep -q '^ENTITIES' "$work/cli.dxf" || { echo "FAIL: no ENTITIES section in the command line's study"; exit 1; }
echo "the window inserts the command line's study"
