#!/usr/bin/env bash
# The Windows command line, run under Wine, prints and writes exactly what the Linux build does
# for the example drawing: the same bytes on stdout and in every DXF file.
# Usage: cli_same_output.sh WINE UMBRAFELL.EXE LINUX-UMBRAFELL SOURCE-DIR WORK-DIR
set -euo pipefail
wine=$1 exe=$2 linux=$3 source=$4 work=$5
rm -rf "$work" && mkdir -p "$work/linux" "$work/windows" "$work/home"
cp "$source/examples/town.dxf" "$work/town.dxf"
cd "$work"
# Neither run reads a settings file: both take a first run's values.
export UMBRAFELL_HOME="$work/home"
failed=0
check() {  # NAME ARGS… (OUT stands for the output file's name)
  local name=$1; shift
  "$linux" "${@//OUT/linux/$name.dxf}" > "linux/$name.txt"
  "$wine" "$exe" "${@//OUT/windows/$name.dxf}" > "windows/$name.txt"
  for kind in txt dxf; do
    [ -e "linux/$name.$kind" ] || continue
    if ! cmp -s "linux/$name.$kind" "windows/$name.$kind"; then
      echo "FAIL: $name: the $kind output differs ($*)"; failed=1
    fi
  done
}
check sun sun --lat 35:40 --season summer
check time time town.dxf --layer 建物 --step 0.5 --quiet -o OUT
check sky sky town.dxf --layer 建物 --point 20000,-30000,P1 --point -5000,45000,P2 --type B \
  --quiet -o OUT
check equal equal town.dxf --layer 建物 --hours 2.0,3.0 --eval 60 --quiet -o OUT
[ $failed -eq 0 ] && echo "same output on both systems"
exit $failed
