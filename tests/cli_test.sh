#!/usr/bin/env bash
# The command line as a person meets it: exit statuses, one-line errors, files written
# only on success. Usage: cli_test.sh UMBRAFELL SOURCE_DIR SCRATCH_DIR
set -u
umbrafell=$1 source=$2 scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch/home"
export UMBRAFELL_HOME="$scratch/home"  # no settings file: the defaults
town="$source/tests/fixtures/time_shadow_town.dxf"
passed=0 failed=0

# expect STATUS "stderr text or empty" -- command...
expect() {
  local want=$1 text=$2; shift 2
  local err; err=$("$@" 2>&1 >/dev/null); local got=$?
  if [ "$got" -ne "$want" ] || { [ -n "$text" ] && [[ "$err" != *"$text"* ]]; }; then
    echo "FAIL: $* -> status $got, stderr: $err (want $want, '$text')"; failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

# A result file is the core's bytes after the comment that records its true north.
same_result() {
  [ "$(head -n 1 "$1")" = $'999\r' ] && [[ "$(sed -n 2p "$1")" == "north "* ]] &&
    tail -n +3 "$1" | cmp -s - "$2"
}
expect 0 "" "$umbrafell" --version
expect 2 "subcommand is required" "$umbrafell"
expect 2 "no such file" "$umbrafell" edges "$scratch/missing.dxf"
expect 2 "it is a folder" "$umbrafell" dxf-info "$scratch"
expect 1 "no entity on layer NOSUCHLAYER; the drawing's layers: 建物 (4)" "$umbrafell" edges "$town" --layer NOSUCHLAYER
expect 2 "interval: must be greater than 0" "$umbrafell" time "$town" -o "$scratch/a.dxf" --step 0
expect 2 "start time: is after the end time" "$umbrafell" time "$town" -o "$scratch/a.dxf" --start 12 --end 9
expect 2 "true north: 'up' is not a number" "$umbrafell" sun --north up
expect 2 "--season" "$umbrafell" sun --season spring
expect 2 "--lat takes at most" "$umbrafell" sun --lat 35:40:10:5
# Drawings as other programs write them: read up to their (0, EOF) pair, integers padded with
# blanks or tabs; a pair that still cannot be read ends the reading with a warning that names
# its line, and what came before it is the drawing.
fixtures="$source/tests/fixtures"
for name in r12_after_eof integers_with_tabs integers_with_blanks; do
  expect 0 "" "$umbrafell" dxf-info "$fixtures/$name.dxf"
done
expect 0 "warning: '$fixtures/bad_group_code.dxf': reading stopped at the pair at line 37 :   O / 38 : LINE" \
  "$umbrafell" edges "$fixtures/bad_group_code.dxf" --no-extrude
edges=$("$umbrafell" edges "$fixtures/bad_group_code.dxf" --no-extrude 2>/dev/null | wc -l)
[ "$edges" -eq 2 ] && passed=$((passed + 1)) ||
  { echo "FAIL: edges of bad_group_code.dxf printed $edges lines, want 2"; failed=$((failed + 1)); }
# Files that are no ASCII DXF: one line, exit 2, and never raw bytes on the terminal.
mkdir -p "$scratch/in" && : > "$scratch/in/empty.dxf"  # inputs apart from the results read back
expect 2 "cannot read '$scratch/in/empty.dxf': not a DXF file" "$umbrafell" dxf-info "$scratch/in/empty.dxf"
expect 2 "not a DXF file" "$umbrafell" time "$scratch/in/empty.dxf" -o "$scratch/a.dxf"
expect 2 "binary DXF is not supported; save the drawing as ASCII DXF" "$umbrafell" dxf-info "$fixtures/binary_r12.dxf"
expect 2 "binary DXF is not supported" "$umbrafell" time "$fixtures/binary_r12.dxf" -o "$scratch/a.dxf"
printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n\033[31mred\n' > "$scratch/in/escape.dxf"
for file in "$fixtures/binary_r12.dxf" "$scratch/in/escape.dxf"; do
  err=$("$umbrafell" edges "$file" 2>&1 >/dev/null)
  if [ "$(printf '%s' "$err" | wc -l)" -eq 0 ] && ! printf '%s' "$err" | LC_ALL=C grep -q '[^[:print:]]'; then
    passed=$((passed + 1))
  else
    echo "FAIL: edges $file printed more than one line or raw bytes: $err"; failed=$((failed + 1))
  fi
done
expect 0 'line 7 : 62 / 8 : \x1B[31mred' "$umbrafell" edges "$scratch/in/escape.dxf"
expect 2 "unknown command 'tme'" "$umbrafell" tme "$town" -o "$scratch/a.dxf"
# Values no site or drawing has are refused before anything runs, as the window refuses them.
expect 2 "latitude degrees: '-35' makes a latitude outside 0 to 90" "$umbrafell" sun --lat -35:40
expect 2 "latitude degrees: '91'" "$umbrafell" sun --lat 91
expect 2 "latitude minutes: '60' must lie from 0" "$umbrafell" sun --lat 35:60
expect 2 "latitude seconds: '75' must lie from 0" "$umbrafell" time "$town" -o "$scratch/a.dxf" --lat 35:40:75
expect 2 "text height: must be greater than 0" "$umbrafell" time "$town" -o "$scratch/a.dxf" --text-height 0
expect 2 "measurement plane height: must not be negative" "$umbrafell" time "$town" -o "$scratch/a.dxf" --plane -1
expect 2 "start time: is after the end time" "$umbrafell" equal "$town" -o "$scratch/a.dxf" --start 12 --end 9
expect 2 "cannot read the settings file '$scratch/none.ini': no such file" \
  "$umbrafell" time "$town" -o "$scratch/a.dxf" --settings "$scratch/none.ini"
[ -e "$scratch/a.dxf" ] && { echo "FAIL: a refused run wrote a file"; failed=$((failed + 1)); }

expect 0 "" "$umbrafell" time "$town" -o "$scratch/b.dxf" --step 0.5 --plane 0 --text-height 300 --quiet
if [ -s "$scratch/b.dxf" ] && /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch" >/dev/null; then
  passed=$((passed + 1))
else
  echo "FAIL: time wrote no file that ezdxf reads"; failed=$((failed + 1))
fi
# The same run as the golden file: options and defaults reach the computation unchanged.
if same_result "$scratch/b.dxf" "$source/tests/golden/time_shadow_town.dxf"; then
  passed=$((passed + 1))
else
  echo "FAIL: time differs from tests/golden/time_shadow_town.dxf"; failed=$((failed + 1))
fi
# Some steps failed: the file holds what was traced, each failed step is named on stderr in
# the window's words and in plain words, and the status is 4, not success.
mkdir -p "$scratch/partial"
err=$("$umbrafell" time "$source/tests/fixtures/time_shadow_partial.dxf" -o "$scratch/partial/p.dxf" \
  --plane 4 --start 8 --end 16 --step 1 --quiet 2>&1 >/dev/null); status=$?
if [ "$status" -eq 4 ] &&
   [[ "$err" == *'12:00'"'"'00" 日影作成に失敗しました． (12:00: a shadow outline could not be closed;'* ]] &&
   [[ "$err" == *"1 of 9 time steps failed"* ]] && [ "$(grep -c 'could not be closed' <<<"$err")" -eq 1 ] &&
   /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch/partial" >/dev/null; then
  passed=$((passed + 1))
else
  echo "FAIL: time with a failed step -> status $status, stderr: $err"; failed=$((failed + 1))
fi
line=$("$umbrafell" sun --at 12 | tail -n 1)
[ "$line" = $'12\t1\t0.000000\t1.694280\t90.000000' ] && passed=$((passed + 1)) ||
  { echo "FAIL: sun at noon printed '$line'"; failed=$((failed + 1)); }

# Ctrl-C stops a long run with 130 and writes nothing.
"$umbrafell" equal "$source/examples/town.dxf" --layer 建物 --eval 10 --tenth --quiet \
  -o "$scratch/c.dxf" 2>"$scratch/c.err" &
run=$!
# Ctrl-C is sent once the run catches SIGINT (mask 2 of SigCgt): before, it would be lost.
for _ in $(seq 100); do
  caught=$(sed -n 's/^SigCgt:\t*//p' "/proc/$run/status" 2>/dev/null)
  [ -n "$caught" ] && (( 16#$caught & 2 )) && break
  sleep 0.1
done
kill -INT "$run"
wait "$run"
got=$?
if [ "$got" -eq 130 ] && grep -q "interrupted; nothing written" "$scratch/c.err" && [ ! -e "$scratch/c.dxf" ]; then
  passed=$((passed + 1))
else
  echo "FAIL: Ctrl-C -> status $got, stderr: $(cat "$scratch/c.err")"; failed=$((failed + 1))
fi

# wall: refused wall lines and a drawing without buildings write nothing.
yard="$source/tests/fixtures/wall_shadow_yard.dxf"
expect 2 "--wall: the wall line has zero length" "$umbrafell" wall "$yard" --wall 5,5,5,5 -o "$scratch/w.dxf"
expect 2 "--wall: 'x' is not a number" "$umbrafell" wall "$yard" --wall 0,0,x,0 -o "$scratch/w.dxf"
expect 2 "--wall takes" "$umbrafell" wall "$yard" --wall 0,0,1 -o "$scratch/w.dxf"
expect 1 "no entity on layer NOSUCHLAYER" "$umbrafell" wall "$yard" --layer NOSUCHLAYER --wall 0,0,9,0 -o "$scratch/w.dxf"
[ -e "$scratch/w.dxf" ] && { echo "FAIL: a refused wall run wrote a file"; failed=$((failed + 1)); }
# Picked east to west, with the golden file's inputs: the same bytes.
expect 0 "" "$umbrafell" wall "$yard" --wall=12000,20000,10000,0,20000,10000 -o "$scratch/w.dxf" \
  --start 8 --end 16 --step 0.5 --plane 0 --text-height 300 --quiet
if same_result "$scratch/w.dxf" "$source/tests/golden/wall_shadow_yard.dxf"; then
  passed=$((passed + 1))
else
  echo "FAIL: wall differs from tests/golden/wall_shadow_yard.dxf"; failed=$((failed + 1))
fi
expect 0 "" "$umbrafell" wall "$yard" --wall 0,20000,12000,20000 -o "$scratch/w1.dxf" --quiet
expect 0 "" "$umbrafell" wall "$yard" --wall 0,20000,12000,20000 --off-wall -o "$scratch/w2.dxf" --quiet
# Placed apart, the frame also has its ground line.
lines1=$(grep -c $'^LINE\r$' "$scratch/w1.dxf") lines2=$(grep -c $'^LINE\r$' "$scratch/w2.dxf")
[ "$lines2" -eq $((lines1 + 1)) ] && passed=$((passed + 1)) ||
  { echo "FAIL: wall --off-wall drew $lines2 frame lines against $lines1"; failed=$((failed + 1)); }

# wall-equal: the golden file's inputs give its bytes; a wall of no length, a wall no shadow
# reaches and a drawing without buildings refuse with exit 1; bad options with exit 2; none
# of them writes a file.
expect 0 "" "$umbrafell" wall-equal "$yard" --wall=12000,20000,10000,0,20000,10000 -o "$scratch/q.dxf" \
  --start 8 --end 16 --text-height 300 --wall-eval 60 --quiet
if same_result "$scratch/q.dxf" "$source/tests/golden/wall_equal_yard.dxf"; then
  passed=$((passed + 1))
else
  echo "FAIL: wall-equal differs from tests/golden/wall_equal_yard.dxf"; failed=$((failed + 1))
fi
expect 1 "壁面等時間は作成できません．" "$umbrafell" wall-equal "$yard" --wall 5,5,5,5 -o "$scratch/q1.dxf"
expect 1 "壁面等時間は作成できません．" "$umbrafell" wall-equal "$yard" --wall 12000,-5000,0,-5000 -o "$scratch/q1.dxf"
expect 1 "no entity on layer NOSUCHLAYER" "$umbrafell" wall-equal "$yard" --layer NOSUCHLAYER --wall 0,20000,12000,20000 -o "$scratch/q1.dxf"
expect 2 "--wall-eval" "$umbrafell" wall-equal "$yard" --wall 0,20000,12000,20000 --wall-eval 20 -o "$scratch/q1.dxf"
expect 2 "--wall takes" "$umbrafell" wall-equal "$yard" --wall 0,20000 -o "$scratch/q1.dxf"
[ -e "$scratch/q1.dxf" ] && { echo "FAIL: a wall-equal run that drew nothing wrote a file"; failed=$((failed + 1)); }

# The south face of a neighbour's house studied with the house acquired too: both wall
# commands draw what they draw with the house left out, the face picked either way.
house="$source/tests/fixtures/wall_own_house.dxf"
for face in 5000,40000,8000,17000,40000,8000 17000,40000,8000,5000,40000,8000; do
  for command in wall wall-equal; do
    fast=(); [ "$command" = wall-equal ] && fast=(--wall-eval 60)
    expect 0 "" "$umbrafell" "$command" "$house" --wall "$face" -o "$scratch/h1.dxf" "${fast[@]}" --quiet
    expect 0 "" "$umbrafell" "$command" "$house" --layer 建物 --wall "$face" -o "$scratch/h2.dxf" \
      "${fast[@]}" --quiet
    if cmp -s "$scratch/h1.dxf" "$scratch/h2.dxf"; then
      passed=$((passed + 1))
    else
      echo "FAIL: $command of the house's own face differs with the house acquired"; failed=$((failed + 1))
    fi
    rm -f "$scratch/h1.dxf" "$scratch/h2.dxf"
  done
done

# points: a point needs buildings and a place; marks come from circles on their layer.
marks="$source/tests/fixtures/points_marks.dxf"
expect 2 "--point or --marks is required" "$umbrafell" points "$marks" -o "$scratch/p.dxf"
expect 2 "--point: 'x,1' is not X,Y or X,Y,NAME" "$umbrafell" points "$marks" --point x,1 -o "$scratch/p.dxf"
expect 2 "--point excludes --marks" "$umbrafell" points "$marks" --point 1,1 --marks 特定点 -o "$scratch/p.dxf"
expect 1 "no entity on layer NOSUCHLAYER" "$umbrafell" points "$marks" --layer NOSUCHLAYER --point 1,1 -o "$scratch/p.dxf"
expect 1 "no CIRCLE on layer 'NOSUCHLAYER'" "$umbrafell" points "$marks" --marks NOSUCHLAYER -o "$scratch/p.dxf"
expect 1 "no building edges" "$umbrafell" points "$marks" --layer 特定点 --marks 特定点 -o "$scratch/p.dxf"
[ -e "$scratch/p.dxf" ] && { echo "FAIL: a refused points run wrote a file"; failed=$((failed + 1)); }
# The golden file's marks and inputs: the same texts.
grid=$("$umbrafell" points "$marks" --marks 特定点 --eval 30 --text-height 250 --quiet \
  -o "$scratch/p.dxf")
[ "$(printf '%s\n' "$grid" | sed -n 2p | cut -f4,5,6,7)" = $'北1\t06:24\'30"\t08:48\'00"\t15:12\'30"' ] &&
  [ "$(printf '%s\n' "$grid" | wc -l)" -eq 5 ] && passed=$((passed + 1)) ||
  { echo "FAIL: points --marks printed '$grid'"; failed=$((failed + 1)); }
if same_result "$scratch/p.dxf" "$source/tests/golden/points_texts.dxf"; then
  passed=$((passed + 1))
else
  echo "FAIL: points differs from tests/golden/points_texts.dxf"; failed=$((failed + 1))
fi
# The marks come from their layer whatever layers the buildings are taken from.
grid=$("$umbrafell" points "$marks" --layer 建物 --marks 特定点 --eval 30 --quiet | sed -n 2p | cut -f4,5)
[ "$grid" = $'北1\t06:24\'30"' ] && passed=$((passed + 1)) ||
  { echo "FAIL: points --layer 建物 --marks printed '$grid'"; failed=$((failed + 1)); }
# Points given one by one keep their order and their names.
grid=$("$umbrafell" points "$marks" --point 105000,31000,east --point 5000,11000 --quiet | cut -f1-4)
[ "$grid" = $'番号\t X座標\t Y座標\t 測定点\n1\t105000\t31000\teast\n2\t5000\t11000\t' ] &&
  passed=$((passed + 1)) || { echo "FAIL: points --point printed '$grid'"; failed=$((failed + 1)); }

# boundary: the site on its layer of a larger drawing, and an L-shaped site, give the golden
# files; a site that does not close, or no site at all, writes nothing.
site="$source/tests/fixtures/boundary_site.dxf"
expect 0 "" "$umbrafell" boundary "$site" --layer 敷地 -o "$scratch/k1.dxf" --quiet
expect 0 "" "$umbrafell" boundary "$source/tests/fixtures/boundary_l_site.dxf" -o "$scratch/k2.dxf" --quiet
for pair in "k1 boundary_site" "k2 boundary_l_site"; do
  set -- $pair
  if same_result "$scratch/$1.dxf" "$source/tests/golden/$2.dxf"; then
    passed=$((passed + 1))
  else
    echo "FAIL: boundary differs from tests/golden/$2.dxf"; failed=$((failed + 1))
  fi
done
expect 1 "do not close" "$umbrafell" boundary "$source/tests/fixtures/boundary_open_site.dxf" -o "$scratch/k3.dxf"
expect 1 "no entity on layer NOSUCHLAYER" "$umbrafell" boundary "$site" --layer NOSUCHLAYER -o "$scratch/k3.dxf"
[ -e "$scratch/k3.dxf" ] && { echo "FAIL: a boundary run that drew nothing wrote a file"; failed=$((failed + 1)); }

# sky: measurement points from the example's marks, the buildings on the other layers; a
# point the triangle method cannot measure is named and left empty.
example="$source/examples/town.dxf"
expect 2 "--point or --marks is required" "$umbrafell" sky "$example" -o "$scratch/s.dxf"
expect 2 "--point: '1,2,A,high' is not X,Y[,NAME[,HEIGHT]]" "$umbrafell" sky "$example" --point 1,2,A,high -o "$scratch/s.dxf"
expect 2 "--type" "$umbrafell" sky "$example" --point 1,2 --type C -o "$scratch/s.dxf"
expect 1 "no CIRCLE on layer 'NOSUCHLAYER'" "$umbrafell" sky "$example" --marks NOSUCHLAYER -o "$scratch/s.dxf"
expect 1 "point P1: no sky factor; no building rises above the measurement plane" "$umbrafell" sky "$example" --layer 建物 --point 30000,26000,P1 --plane 100 --quiet
expect 1 "no point has a sky factor; nothing written" "$umbrafell" sky "$example" --layer 建物 --point 30000,26000,P1 --plane 100 --quiet -o "$scratch/s.dxf"
[ -e "$scratch/s.dxf" ] && { echo "FAIL: a refused sky run wrote a file"; failed=$((failed + 1)); }
# Some points with a value and some without: the same status with and without -o, and the
# maps show results only where the grid has values.
expect 4 "point P2: no sky factor; no building rises above the measurement plane" "$umbrafell" sky "$example" --layer 建物 --point 30000,26000,P1 --point 16000,66000,P2,100 --quiet
expect 4 "point P2: no sky factor" "$umbrafell" sky "$example" --layer 建物 --point 30000,26000,P1 --point 16000,66000,P2,100 --quiet -o "$scratch/partial.dxf"
if /usr/bin/python3 - "$scratch/partial.dxf" <<'PY'
import sys, ezdxf
texts = [e.dxf.text for e in ezdxf.readfile(sys.argv[1], encoding="cp932").modelspace().query("TEXT")]
sys.exit(0 if sum(t.startswith("天空率 =") for t in texts) == 1 else 1)
PY
then passed=$((passed + 1)); else echo "FAIL: sky -o drew results for a point without a value"; failed=$((failed + 1)); fi
grid=$("$umbrafell" sky "$example" --marks 測定点 --quiet -o "$scratch/s.dxf" 2>/dev/null)
[ "$grid" = $'番号\t X座標\t Y座標\t 測定点\t 測定面\t 内接\t 外接\n1\t16000\t66000\tA1\t0\t88.590\t88.643\n2\t40000\t66000\tA2\t0\t94.379\t94.522\n3\t58000\t62000\tA3\t0\t97.336\t97.437' ] &&
  passed=$((passed + 1)) || { echo "FAIL: sky --marks printed '$grid'"; failed=$((failed + 1)); }
layered=$("$umbrafell" sky "$example" --layer 建物 --marks 測定点 --quiet 2>/dev/null)
[ "$layered" = "$grid" ] && passed=$((passed + 1)) ||
  { echo "FAIL: sky --layer 建物 --marks printed '$layered'"; failed=$((failed + 1)); }
expect 1 "no entity on layer NOSUCHLAYER" "$umbrafell" sky "$example" --layer NOSUCHLAYER --marks 測定点 --quiet
mkdir -p "$scratch/sky" && cp "$scratch/s.dxf" "$scratch/sky/"
if /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch/sky" >/dev/null; then
  passed=$((passed + 1))
else
  echo "FAIL: sky wrote no file that ezdxf reads"; failed=$((failed + 1))
fi

# check: a zone's regulation on the 5 m and 10 m lines of the site. A tower whose shadow
# lasts about 3.5 hours on the 5 m line and 2.7 on the 10 m line passes (1) and fails (2)
# of the residential row, fails option (2) of the mid-high zones on the 10 m line only, and
# the study it writes holds both lines, both limits' contours and the worst points.
tower="$source/tests/fixtures/check_tower.dxf"
checked=(check "$tower" --layer 建物 --site 敷地 --lat 35:40 --quiet)
table=$("$umbrafell" "${checked[@]}" --zone res-1 --option 2); status=$?
[ "$status" -eq 0 ] && [ "$(printf '%s\n' "$table" | tail -n 1)" = "verdict    pass" ] &&
  passed=$((passed + 1)) || { echo "FAIL: check res-1 (2) -> status $status: $table"; failed=$((failed + 1)); }
mkdir -p "$scratch/check"
table=$("$umbrafell" "${checked[@]}" --zone 第一種中高層住居専用地域 --option 2 -o "$scratch/check/study.dxf"); status=$?
if [ "$status" -eq 3 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^5 m .* pass$')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^10 m .* FAIL$')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | tail -n 1)" = "verdict    FAIL: 2:30:00 or longer on the 10 m line and beyond it" ] &&
   /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch/check" >/dev/null &&
   /usr/bin/python3 - "$scratch/check/study.dxf" <<'PY'
import sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
def on(kind, layer): return [e for e in msp.query(kind) if e.dxf.layer == layer]
labels = [t.dxf.text for t in on("TEXT", "KAGE_TOUJI")]
worst = [(t.dxf.text.split(" ")[0], t.dxf.color) for t in on("TEXT", "KAGE_KISEI") if t.dxf.hasattr("color")]
marks = [c.dxf.color for c in on("CIRCLE", "KAGE_KISEI")]
ok = (len(on("POLYLINE", "0")) == 2 and len(on("POLYLINE", "KAGE_TOUJI")) == 2 and
      labels == ["4.0Hr", "2.5Hr"] and worst == [("5mライン", 3), ("10mライン", 1)] and marks == [3, 1])
sys.exit(0 if ok else 1)
PY
then
  passed=$((passed + 1))
else
  echo "FAIL: check mid-high-1 (2) -> status $status, or its study is not as drawn: $table"; failed=$((failed + 1))
fi
# Hokkaido: its hours and its shorter limits.
table=$("$umbrafell" "${checked[@]}" --zone mid-high-2 --option 3 --plane 6.5 --hokkaido)
[ "$(printf '%s\n' "$table" | grep -c '^day        winter solstice, 9:00 to 15:00 true solar time$')" -eq 1 ] &&
  [ "$(printf '%s\n' "$table" | grep -c '^5 m   4:00:00 ')" -eq 1 ] &&
  [ "$(printf '%s\n' "$table" | grep -c '^10 m  2:30:00 ')" -eq 1 ] && passed=$((passed + 1)) ||
  { echo "FAIL: check --hokkaido printed $table"; failed=$((failed + 1)); }
# What the regulation's table does not hold is refused before anything runs, and no file is
# written; a drawing without the site's lines has nothing to check.
expect 2 "--zone: 'nowhere' names no zone of the regulation (low-rise-1, " "$umbrafell" "${checked[@]}" --zone nowhere -o "$scratch/k.dxf"
expect 2 "--zone: 商業地域 (commercial) has no shadow limits of its own" "$umbrafell" "${checked[@]}" --zone 商業地域 -o "$scratch/k.dxf"
expect 2 "--option: 第一種住居地域 (res-1) has options 1 to 2, not 3" "$umbrafell" "${checked[@]}" --zone res-1 --option 3 -o "$scratch/k.dxf"
expect 2 "--option" "$umbrafell" "${checked[@]}" --zone res-1 --option x -o "$scratch/k.dxf"
expect 2 "--plane: 第一種低層住居専用地域 (low-rise-1) measures at 1.5 m, not at 4 m" "$umbrafell" "${checked[@]}" --zone low-rise-1 --plane 4 -o "$scratch/k.dxf"
expect 2 "--plane: 第一種中高層住居専用地域 (mid-high-1) measures at 4 m or 6.5 m, not at 5 m" "$umbrafell" "${checked[@]}" --zone mid-high-1 --plane 5 -o "$scratch/k.dxf"
expect 2 "--season" "$umbrafell" "${checked[@]}" --zone res-1 --season summer -o "$scratch/k.dxf"
expect 2 "--site is required" "$umbrafell" check "$tower" --layer 建物 --zone res-1 -o "$scratch/k.dxf"
expect 2 "--layer is required" "$umbrafell" check "$tower" --site 敷地 --zone res-1 -o "$scratch/k.dxf"
expect 1 "no entity on layer NOSUCHLAYER; the drawing's layers: " "$umbrafell" check "$tower" --layer 建物 --site NOSUCHLAYER --zone res-1 -o "$scratch/k.dxf"
expect 1 "the site layer '0' is not one closed outline: a line ends at" "$umbrafell" check "$source/tests/fixtures/boundary_open_site.dxf" --layer 0 --site 0 --zone res-1 -o "$scratch/k.dxf"
[ -e "$scratch/k.dxf" ] && { echo "FAIL: a refused check wrote a file"; failed=$((failed + 1)); }
# Roads, water and rail beside the site (--road) and a lower site (--site-lower). The tower
# that fails option (2) on the 10 m line passes once the 8 m road north of it and the 16 m
# road east of it move the lines 4 m and 11 m out; the table names both edges and the study
# draws the deemed boundary dashed on its own layer. A canal touching no edge is a note, and
# the exit status is still the verdict's.
roads="$source/tests/fixtures/check_roads.dxf"
roaded=(check "$roads" --layer 建物 --site 敷地 --lat 35:40 --quiet --zone mid-high-1 --option 2)
"$umbrafell" "${roaded[@]}" >/dev/null; status=$?
[ "$status" -eq 3 ] && passed=$((passed + 1)) || { echo "FAIL: check without --road -> status $status"; failed=$((failed + 1)); }
mkdir -p "$scratch/roads"
table=$("$umbrafell" "${roaded[@]}" --road 道路 --road 水路 -o "$scratch/roads/study.dxf"); status=$?
if [ "$status" -eq 0 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^deemed     edge (20000, 0) to (20000, 20000) beside a strip 16 m wide: moved 11 m outward')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^deemed     edge (20000, 20000) to (0, 20000) beside a strip 8 m wide: moved 4 m outward')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^note       the strip outline at (-6000, -30000) .* touches no edge of the site; ignored$')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | tail -n 1)" = "verdict    pass" ] &&
   /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch/roads" >/dev/null &&
   /usr/bin/python3 - "$scratch/roads/study.dxf" <<'PY'
import sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
deemed = [e for e in msp.query("LINE") if e.dxf.layer == "みなし境界線"]
corners = sorted((round(e.dxf.start.x), round(e.dxf.start.y)) for e in deemed)
ok = (corners == [(0, 0), (0, 24000), (31000, 0), (31000, 24000)] and
      all(e.dxf.linetype == "HIDDEN2" for e in deemed))
sys.exit(0 if ok else 1)
PY
then
  passed=$((passed + 1))
else
  echo "FAIL: check --road -> status $status, or its deemed boundary is not as drawn: $table"; failed=$((failed + 1))
fi
# A lane along half of the south side: that half moves, and the lines go round the step.
table=$("$umbrafell" "${roaded[@]}" --road 私道); status=$?
[ "$status" -eq 3 ] &&
  [ "$(printf '%s\n' "$table" | grep -c '^deemed     edge (0, 0) to (10000, 0) beside a strip 8 m wide: moved 4 m outward')" -eq 1 ] &&
  passed=$((passed + 1)) || { echo "FAIL: check --road 私道 -> status $status: $table"; failed=$((failed + 1)); }
table=$("$umbrafell" "${roaded[@]}" --site-lower 3)
[ "$(printf '%s\n' "$table" | grep -c '^plane      4 m + 1 m for a site 3 m lower = 5 m above the average ground$')" -eq 1 ] &&
  passed=$((passed + 1)) || { echo "FAIL: check --site-lower 3 printed $table"; failed=$((failed + 1)); }
expect 1 "the road layer '道路' is not closed outlines: a line ends at (-6000, -1000) without meeting another" "$umbrafell" check "$source/tests/fixtures/site_layers.dxf" --layer 建物 --site 敷地 --zone res-1 --road 道路 -o "$scratch/k.dxf"
expect 1 "no entity on layer NOROAD" "$umbrafell" "${roaded[@]}" --road NOROAD -o "$scratch/k.dxf"
expect 2 "--site-lower '-1': metres the site lies below its surroundings, a number 0 or more" "$umbrafell" "${roaded[@]}" --site-lower -1 -o "$scratch/k.dxf"
expect 2 "--site-lower 'low': metres the site lies below its surroundings, a number 0 or more" "$umbrafell" "${roaded[@]}" --site-lower low -o "$scratch/k.dxf"
[ -e "$scratch/k.dxf" ] && { echo "FAIL: a refused check with roads wrote a file"; failed=$((failed + 1)); }

# check --zones: the tower's site in mid-high-1 (3) passes on its own, but the ground 7 m north
# of it lies in low-rise-1 (1), 2 h beyond 10 m on the 1.5 m plane: the 10 m line there fails,
# and a sliver of its ground at the border, 7 m from the site, lies in shadow for 3 h.
# The commercial zone east of it holds its part to nothing. --json gives the same verdict as
# one document; a commercial site is held to its neighbour's limits only.
zones_fixture="$source/tests/fixtures/check_zones.dxf"
zoned=(check "$zones_fixture" --layer 建物 --site 敷地 --lat 35:40 --quiet)
table=$("$umbrafell" "${zoned[@]}" --zone mid-high-1 --option 3 --zones 用途地域); status=$?
if [ "$status" -eq 3 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^beside     low-rise-1 (1), plane 1.5 m, limits 3:00:00 / 2:00:00')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^beside     commercial: no limits of its own')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^site  .* pass$')" -eq 2 ] &&
   [ "$(printf '%s\n' "$table" | grep -c '^low-rise-1 .*1.5 m .*10 m  2:00:00 .* FAIL$')" -eq 1 ] &&
   [ "$(printf '%s\n' "$table" | tail -n 1)" = "verdict    FAIL: in low-rise-1 3:00:00 or longer beyond the 5 m line; in low-rise-1 2:00:00 or longer on the 10 m line and beyond it" ]; then
  passed=$((passed + 1))
else
  echo "FAIL: check --zones -> status $status: $table"; failed=$((failed + 1))
fi
"$umbrafell" "${zoned[@]}" --zone mid-high-1 --option 3 --zones 用途地域 --json >"$scratch/zones.json"; status=$?
if [ "$status" -eq 3 ] && /usr/bin/python3 - "$scratch/zones.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
rows = {(r["zone"], r["distance_m"]): r for r in d["lines"]}
zones = [r for r in d["relaxations"] if r["kind"] == "zone"]
ok = (d["verdict"] == "fail" and d["zone"] == "mid-high-1" and d["option"] == 3 and d["plane_m"] == 4 and
      [(z["zone"], z["option"], z["plane_m"]) for z in zones] == [("low-rise-1", 1, 1.5), ("commercial", None, None)] and
      zones[0]["text"] == "第一種低層住居専用地域 （一）" and isinstance(d["notes"], list) and
      sorted(rows) == [("low-rise-1", 5), ("low-rise-1", 10), ("mid-high-1", 5), ("mid-high-1", 10)] and
      [r["zone"] for r in d["lines"][:2]] == ["mid-high-1", "mid-high-1"] and
      rows[("mid-high-1", 5)]["verdict"] == "pass" and rows[("mid-high-1", 10)]["verdict"] == "pass" and
      rows[("low-rise-1", 10)]["verdict"] == "fail" and rows[("low-rise-1", 10)]["limit_s"] == 7200 and
      rows[("low-rise-1", 10)]["largest_s"] > 7200 and rows[("low-rise-1", 10)]["at"][1] > 27000 and
      rows[("low-rise-1", 5)]["at"] is None and rows[("low-rise-1", 10)]["area_beyond_m2"] > 0)
sys.exit(0 if ok else 1)
PY
then
  passed=$((passed + 1))
else
  echo "FAIL: check --zones --json -> status $status: $(cat "$scratch/zones.json")"; failed=$((failed + 1))
fi
"$umbrafell" "${checked[@]}" --zone res-1 --option 2 --json >"$scratch/plain.json"; status=$?
[ "$status" -eq 0 ] && /usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(0 if d["verdict"] == "pass" and d["relaxations"] == [] and len(d["lines"]) == 2 and
         all(r["zone"] == "res-1" and r["verdict"] == "pass" for r in d["lines"]) else 1)' "$scratch/plain.json" &&
  passed=$((passed + 1)) || { echo "FAIL: check --json without zones: $(cat "$scratch/plain.json")"; failed=$((failed + 1)); }
table=$("$umbrafell" "${zoned[@]}" --zone 商業地域 --zones 用途地域); status=$?
[ "$status" -eq 3 ] && [ "$(printf '%s\n' "$table" | grep -c '^site ')" -eq 0 ] &&
  [ "$(printf '%s\n' "$table" | grep -c '^low-rise-1 ')" -eq 2 ] && passed=$((passed + 1)) ||
  { echo "FAIL: check of a commercial site beside low-rise-1 -> status $status: $table"; failed=$((failed + 1)); }
# Refused, naming the outline by its place; nothing written.
expect 2 "the zones layer '用途地域_無記入': the zone outline from (-30000, 27000) to (35000, 80000) holds no text naming its zone" \
  "$umbrafell" "${zoned[@]}" --zone mid-high-1 --zones 用途地域_無記入 -o "$scratch/k.dxf"
expect 2 "the zone outline from (-30000, 27000) to (35000, 80000): '第九種住居地域 (1)' names no zone of the regulation" \
  "$umbrafell" "${zoned[@]}" --zone mid-high-1 --zones 用途地域_不明 -o "$scratch/k.dxf"
expect 2 "holds 2 texts ('low-rise-1 (1)', 'low-rise-1 (2)'), not one" \
  "$umbrafell" "${zoned[@]}" --zone mid-high-1 --zones 用途地域_二重 -o "$scratch/k.dxf"
expect 1 "the zones layer '用途地域_開放': it holds open lines: a line ends at (-30000, 27000) without meeting another" \
  "$umbrafell" "${zoned[@]}" --zone mid-high-1 --zones 用途地域_開放 -o "$scratch/k.dxf"
expect 2 "--zone: commercial has no limits of its own, so neither --option nor --plane" \
  "$umbrafell" "${zoned[@]}" --zone commercial --option 2 --zones 用途地域 -o "$scratch/k.dxf"
expect 2 "--zone: 商業地域 (commercial) has no shadow limits of its own" \
  "$umbrafell" "${zoned[@]}" --zone commercial -o "$scratch/k.dxf"
# A text inside no outline is a warning; the check goes on.
expect 3 "warning: --zones: the text 'mid-high-1 (2)' at (0, -30000) lies inside no zone outline: ignored" \
  "$umbrafell" "${zoned[@]}" --zone mid-high-1 --option 3 --zones 用途地域_区域外 --eval 60
[ -e "$scratch/k.dxf" ] && { echo "FAIL: a refused check with zones wrote a file"; failed=$((failed + 1)); }

# Every command that copies the drawing's line types decodes its names as the drawing's
# version stores them: UTF-8 in this 2010 drawing (CP932 before 2007).
lt="$source/tests/fixtures/japanese_linetypes_ac1024.dxf"
mkdir -p "$scratch/lt"
"$umbrafell" equal "$lt" --layer 建物 -o "$scratch/lt/equal.dxf" --quiet
"$umbrafell" wall-equal "$lt" --layer 建物 --wall 0,15000,10000,15000 -o "$scratch/lt/wall-equal.dxf" --quiet
"$umbrafell" points "$lt" --layer 建物 --point 5000,12000 -o "$scratch/lt/points.dxf" --quiet >/dev/null
"$umbrafell" boundary "$lt" --layer 敷地 -o "$scratch/lt/boundary.dxf" --quiet
for name in equal wall-equal points boundary; do
  if /usr/bin/python3 - "$scratch/lt/$name.dxf" <<'PY'
import sys, ezdxf
names = {lt.dxf.name for lt in ezdxf.readfile(sys.argv[1], encoding="cp932").linetypes}
sys.exit(0 if {"破線", "一点鎖線"} <= names else 1)
PY
  then
    passed=$((passed + 1))
  else
    echo "FAIL: $name did not copy the line types 破線 and 一点鎖線 of a 2010 drawing"; failed=$((failed + 1))
  fi
done

# Drawings as they come from other programs and copies: names written as escapes by a
# system of another code page, a file cut short, a coordinate no site has, buildings drawn
# as block references.
for case in escapes_ansi1252:2 escapes_m1:1; do  # the first has a block 家 on 建物 too
  name=${case%:*} want=${case#*:}
  edges=$("$umbrafell" edges "$fixtures/$name.dxf" --layer 建物 --no-extrude 2>/dev/null | wc -l)
  [ "$edges" -eq "$want" ] && passed=$((passed + 1)) ||
    { echo "FAIL: edges of $name.dxf on 建物 printed $edges lines, want $want"; failed=$((failed + 1)); }
done
cut="the drawing ends before its end-of-file mark: it may have been cut short"
expect 2 "cannot read '$fixtures/cut_short.dxf': $cut" "$umbrafell" edges "$fixtures/cut_short.dxf"
expect 2 "$cut" "$umbrafell" time "$fixtures/cut_short.dxf" -o "$scratch/cut.dxf"
far="an entity on layer '建物' has the coordinate 1e+20, beyond ±1e9 mm: no site lies so far"
expect 2 "cannot use '$fixtures/far_vertex.dxf': $far" "$umbrafell" time "$fixtures/far_vertex.dxf" -o "$scratch/far.dxf"
expect 2 "$far" "$umbrafell" equal "$fixtures/far_vertex.dxf" --layer 建物 -o "$scratch/far.dxf"
expect 2 "$far" "$umbrafell" sky "$fixtures/far_vertex.dxf" --point 5000,-5000 -o "$scratch/far.dxf"
expect 2 "$far" "$umbrafell" edges "$fixtures/far_vertex.dxf"
[ -e "$scratch/far.dxf" ] || [ -e "$scratch/cut.dxf" ] &&
  { echo "FAIL: a refused drawing wrote a file"; failed=$((failed + 1)); }
expect 0 "3 block references expanded" "$umbrafell" edges "$fixtures/block_town.dxf" --layer 建物
edges=$("$umbrafell" edges "$fixtures/block_town.dxf" --layer 建物 --no-extrude 2>/dev/null | wc -l)
[ "$edges" -eq 106 ] && passed=$((passed + 1)) ||
  { echo "FAIL: edges of block_town.dxf on 建物 printed $edges lines, want 106"; failed=$((failed + 1)); }
err=$("$umbrafell" edges "$fixtures/lines.dxf" 2>&1 >/dev/null)
[ -z "$err" ] && passed=$((passed + 1)) ||
  { echo "FAIL: a drawing without block references printed: $err"; failed=$((failed + 1)); }
expect 2 "a block reference on layer '建物' (block '家') has extrusion (0, 0, -1); only (0, 0, 1) is read" \
  "$umbrafell" edges "$fixtures/block_extrusion.dxf"

# Layers as an architect draws them: the tower on 建物, a wireframe shed on 架台, the site,
# roads, marks and two plots drawn flat on layers of their own.
layered="$source/tests/fixtures/site_layers.dxf"
mkdir -p "$scratch/layers"
# Without --layer the buildings are the layers whose entities have a height, named on
# stderr; the flat site, roads and marks, chosen or not, cast nothing into the diagram.
expect 0 "buildings from layers 架台 (8 entities), 建物 (1 entity); --layer chooses" \
  "$umbrafell" time "$layered" -o "$scratch/layers/default.dxf" --quiet
expect 0 "" "$umbrafell" time "$layered" --layer 建物 --layer 架台 -o "$scratch/layers/chosen.dxf" --quiet
expect 0 "" "$umbrafell" time "$layered" --layer 建物 --layer 架台 --layer 敷地 --layer 測定点 \
  -o "$scratch/layers/flat.dxf" --quiet
if cmp -s "$scratch/layers/default.dxf" "$scratch/layers/chosen.dxf" &&
   cmp -s "$scratch/layers/default.dxf" "$scratch/layers/flat.dxf"; then
  passed=$((passed + 1))
else
  echo "FAIL: time without --layer did not take the layers with a height alone"; failed=$((failed + 1))
fi
expect 0 "buildings from layers 架台 (8 entities), 建物 (1 entity); --layer chooses" \
  "$umbrafell" points "$layered" --point 10000,-3000 --plane 0 --quiet
expect 0 "buildings from layers 架台 (8 entities), 建物 (1 entity)" \
  "$umbrafell" sky "$layered" --marks 測定点 --quiet
expect 1 "holds no entity with a height (a thickness, or lines above the ground), so no building" \
  "$umbrafell" time "$source/tests/fixtures/boundary_open_site.dxf" -o "$scratch/layers/none.dxf"
# A layer that holds nothing is named with the layers that do, the largest first.
expect 1 "no entity on layer 建築; the drawing's layers: 架台 (8), 測定点 (4), 道路 (4), 区画 (2), 建物 (1), 敷地 (1)" \
  "$umbrafell" time "$layered" --layer 建築 -o "$scratch/layers/none.dxf"
expect 1 "no entity on layer 建築;" "$umbrafell" time "$layered" --layer 建物 --layer 建築 -o "$scratch/layers/none.dxf"
expect 1 "no entity on layer 建築;" "$umbrafell" points "$layered" --layer 建築 --marks 測定点
# The site is one closed outline: open roads and plots apart are refused with one line.
sited=(check "$layered" --layer 建物 --lat 35:40 --quiet --option 2)
expect 1 "the site layer '道路' is not one closed outline: a line ends at (-6000, -1000) without meeting another" \
  "$umbrafell" "${sited[@]}" --zone res-1 --site 道路 -o "$scratch/layers/none.dxf"
expect 1 "the site layer '区画' is not one closed outline: it holds 2 outlines apart from each other" \
  "$umbrafell" "${sited[@]}" --zone res-1 --site 区画 -o "$scratch/layers/none.dxf"
expect 0 "" "$umbrafell" "${sited[@]}" --zone res-1 --site 敷地
# Zone names as they are written: numerals for the kanji, short forms; else the nearest.
expect 0 "" "$umbrafell" "${sited[@]}" --site 敷地 --zone 第1種住居地域
expect 0 "" "$umbrafell" "${sited[@]}" --site 敷地 --zone 1住居
expect 2 "the nearest: 第一種住居地域 (res-1)" "$umbrafell" "${sited[@]}" --site 敷地 --zone 第一種住居
[ -e "$scratch/layers/none.dxf" ] && { echo "FAIL: a refused run wrote a file"; failed=$((failed + 1)); }

# Every repeatable option takes one word each time it is given: the input may follow it.
out="$scratch/layers"
runs=(
  "time -o $out/r1.dxf --quiet --layer 建物 $layered"
  "equal -o $out/r2.dxf --quiet --eval 60 --hours 2.0 --hours 3.0 --layer 建物 $layered"
  "equal -o $out/r6.dxf --quiet --eval 60 --hours 2.0,3.0 --layer 建物 $layered"
  "wall -o $out/r3.dxf --quiet --wall 0,25000,20000,25000 --layer 建物 $layered"
  "wall-equal -o $out/r4.dxf --quiet --wall-eval 60 --wall 0,25000,20000,25000 --layer 建物 $layered"
  "points --quiet --point 10000,-3000 --point 12000,-3000,B --layer 建物 $layered"
  "sky --quiet --point 10000,-8000 --point 12000,-8000,B --layer 建物 $layered"
  "boundary -o $out/r5.dxf --quiet --layer 敷地 $layered"
  "edges --layer 建物 --layer 架台 $layered"
  "dxf-info --layer 道路 $layered"
  "check --quiet --site 敷地 --zone res-1 --option 2 --layer 建物 $layered"
)
for run in "${runs[@]}"; do
  read -r -a words <<< "$run"  # the paths hold no blanks
  expect 0 "" "$umbrafell" "${words[@]}"
done
expect 2 "12" "$umbrafell" sun --at 9 12
lines=$("$umbrafell" sun --at 9 --at 12 | wc -l)
[ "$lines" -eq 3 ] && passed=$((passed + 1)) || { echo "FAIL: sun --at 9 --at 12 printed $lines lines"; failed=$((failed + 1)); }

# points: --plane is the points' height as in every command; --height says the same.
at=("$umbrafell" points "$source/tests/fixtures/points_marks.dxf" --layer 建物 --point 20000,20000 --quiet)
plane=$("${at[@]}" --plane 4) height=$("${at[@]}" --height 4) ground=$("${at[@]}")
[ "$plane" = "$height" ] && [ "$plane" != "$ground" ] && passed=$((passed + 1)) ||
  { echo "FAIL: points --plane 4 printed '$plane', --height 4 '$height'"; failed=$((failed + 1)); }
expect 0 "" "${at[@]}" --plane 4 --height 4.0
expect 2 "--plane 4 and --height 1.5 give the points two heights; give one of them" "${at[@]}" --plane 4 --height 1.5

# A run whose outputs cannot all be written writes none, and never over what it reads.
files="$scratch/files"
mkdir -p "$files/folder.dxf" && cp "$town" "$files/town.dxf" && : > "$files/plain"
ln -sf town.dxf "$files/link.dxf"
printf '[Common]\n' > "$files/my.ini"
timed=("$umbrafell" time "$files/town.dxf" --quiet)
expect 2 "-o: '$files/missing/a.dxf' cannot be written: the folder '$files/missing' does not exist" \
  "${timed[@]}" -o "$files/missing/a.dxf"
expect 2 "-o: '$files/plain/a.dxf' cannot be written: '$files/plain' is not a folder" "${timed[@]}" -o "$files/plain/a.dxf"
expect 2 "-o: '$files/folder.dxf' cannot be written: it is a folder" "${timed[@]}" -o "$files/folder.dxf"
expect 2 "-o: '$files/town.dxf' is the input drawing ('$files/town.dxf'); the result would replace it" \
  "${timed[@]}" -o "$files/town.dxf"
expect 2 "is the input drawing" "${timed[@]}" -o "$files/link.dxf"
expect 2 "is the input drawing" "$umbrafell" time "$files/link.dxf" --quiet -o "$files/town.dxf"
expect 2 "is the input drawing" env -C "$files/folder.dxf" "$(realpath "$umbrafell")" time ../town.dxf --quiet -o ./../../files/town.dxf
expect 2 "-o: '$files/my.ini' is the settings file" "${timed[@]}" --settings "$files/my.ini" -o "$files/my.ini"
expect 2 "is the input drawing" "$umbrafell" boundary "$files/town.dxf" -o "$files/link.dxf"
expect 2 "is the input drawing" "$umbrafell" equal "$files/town.dxf" -o "$files/town.dxf"
expect 2 "is the input drawing" "$umbrafell" wall "$files/town.dxf" --wall 0,0,1,1 -o "$files/town.dxf"
expect 2 "is the input drawing" "$umbrafell" wall-equal "$files/town.dxf" --wall 0,0,1,1 -o "$files/town.dxf"
expect 2 "is the input drawing" "$umbrafell" points "$files/town.dxf" --point 0,0 -o "$files/town.dxf"
expect 2 "is the input drawing" "$umbrafell" sky "$files/town.dxf" --point 0,0 -o "$files/town.dxf"
expect 2 "is the input drawing" "$umbrafell" check "$files/town.dxf" --layer 建物 --site 建物 --zone res-1 -o "$files/town.dxf"
cmp -s "$files/town.dxf" "$town" && [ "$(cat "$files/my.ini")" = "[Common]" ] && passed=$((passed + 1)) ||
  { echo "FAIL: a result was written over an input"; failed=$((failed + 1)); }
check_run=("$umbrafell" check "$tower" --layer 建物 --site 敷地 --zone res-1 --quiet -o "$files/study.dxf")
expect 2 "--pdf: '$files/missing/s.pdf' cannot be written: the folder '$files/missing' does not exist" \
  "${check_run[@]}" --pdf "$files/missing/s.pdf"
expect 2 "--pdf: '$files/folder.dxf' cannot be written: it is a folder" "${check_run[@]}" --pdf "$files/folder.dxf"
expect 2 "--pdf: '$files/./study.dxf' is also the file of -o" "${check_run[@]}" --pdf "$files/./study.dxf"
left=$(ls -A "$files" | grep -v -x -e town.dxf -e plain -e link.dxf -e my.ini -e folder.dxf)
[ -z "$left" ] && [ -z "$(ls -A "$files/folder.dxf")" ] && passed=$((passed + 1)) ||
  { echo "FAIL: a refused run left files: $left"; failed=$((failed + 1)); }

# A result records the true north it was drawn with in a comment every reader passes over.
mkdir -p "$scratch/north"
expect 0 "" "$umbrafell" time "$town" -o "$scratch/north/n.dxf" --north 80 --quiet
[ "$(head -n 2 "$scratch/north/n.dxf")" = $'999\r\nnorth 80\r' ] && passed=$((passed + 1)) ||
  { echo "FAIL: time --north 80 recorded '$(head -n 2 "$scratch/north/n.dxf")'"; failed=$((failed + 1)); }
# The reader passes over the comment: the result reads as the core's bytes alone.
[ "$("$umbrafell" dxf-info "$scratch/b.dxf")" = "$("$umbrafell" dxf-info "$source/tests/golden/time_shadow_town.dxf")" ] &&
  passed=$((passed + 1)) || { echo "FAIL: the north's comment changed the reading of a result"; failed=$((failed + 1)); }
if /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch/north" >/dev/null &&
   [ "$("$umbrafell" edges "$scratch/north/n.dxf" --no-extrude | wc -l)" -gt 0 ]; then
  passed=$((passed + 1))
else
  echo "FAIL: a result with its north recorded does not read back"; failed=$((failed + 1))
fi

# A failure no part of the program foresaw ends with one line naming the command, never with
# a library's bare message: here memory runs out (a build whose checker cannot start under
# the limit proves nothing and skips it).
if (ulimit -v 120000 && "$umbrafell" --version >/dev/null 2>&1); then
  expect 2 "umbrafell: edges: internal error: out of memory" \
    bash -c 'ulimit -v 120000 && exec "$0" edges "$1" --chords 100000' "$umbrafell" "$source/tests/fixtures/points_marks.dxf"
fi

# Far north in winter the sun is down at the first and last steps: `sun` marks them not
# valid and names them once, `time` draws the other steps and names the same times once.
sun_rows=$("$umbrafell" sun --lat 60 --season winter 2>"$scratch/sun60.err")
sun_status=$?
[ "$sun_status" -eq 0 ] &&
  [ "$(printf '%s\n' "$sun_rows" | awk -F'\t' '$1 == 8 || $1 == 9 || $1 == 15 || $1 == 16 { print $2 }' | sort -u)" = "0" ] &&
  [ "$(printf '%s\n' "$sun_rows" | awk -F'\t' '$1 == 12 { print $2 }')" = "1" ] &&
  [ "$(grep -c 'horizon' "$scratch/sun60.err")" -eq 1 ] &&
  grep -q "08:00, 09:00, 15:00, 16:00" "$scratch/sun60.err" &&
  passed=$((passed + 1)) ||
  { echo "FAIL: sun --lat 60 --season winter -> status $sun_status, rows: $sun_rows, stderr: $(cat "$scratch/sun60.err")"; failed=$((failed + 1)); }
expect 0 "warning: the sun is at or below the horizon at 08:00, 09:00, 15:00, 16:00" \
  "$umbrafell" time "$town" -o "$scratch/far.dxf" --lat 60 --season winter --quiet
[ "$("$umbrafell" time "$town" -o "$scratch/far.dxf" --lat 60 --season winter --quiet 2>&1 | grep -c horizon)" -eq 1 ] &&
  passed=$((passed + 1)) || { echo "FAIL: time at 60 degrees named the sunless times more than once"; failed=$((failed + 1)); }
expect 1 "horizon" "$umbrafell" time "$town" -o "$scratch/dark.dxf" --lat 60 --season winter --start 8 --end 9 --quiet
[ -e "$scratch/dark.dxf" ] && { echo "FAIL: a time run with no sun wrote a file"; failed=$((failed + 1)); }
# The commands that sample the day name the sunless stretches once, to the second.
for run in "equal $town -o $scratch/far.dxf --hours 1.5" "points $town --point 0,-20000" \
           "wall $town --wall -10000,-30000,10000,-30000 -o $scratch/far.dxf" \
           "wall-equal $town --wall -10000,-30000,10000,-30000 -o $scratch/far.dxf"; do
  # shellcheck disable=SC2086
  err=$("$umbrafell" $run --lat 60 --season winter --quiet 2>&1 >/dev/null)
  [ "$(printf '%s\n' "$err" | grep -c 'horizon')" -eq 1 ] &&
    [[ "$err" == *"warning: the sun is at or below the horizon from 08:00:00 to "*", from "*" to 16:00:00: no shadow is cast then"* ]] &&
    passed=$((passed + 1)) || { echo "FAIL: $run at 60 degrees in winter: $err"; failed=$((failed + 1)); }
done

# sky-check: the plan's sky factor against the conforming building's. Refusals first, each one
# line and no file written; then a corner site with a tall plan and a site with a low house.
corner="$fixtures/sky_check_corner.dxf" low="$fixtures/sky_check_low.dxf"
sky=(sky-check "$corner" --layer 建物 --site 敷地 --quiet -o "$scratch/sky_refused.dxf")
expect 2 "--zone 'mid-high-9': no such zone (" "$umbrafell" "${sky[@]}" --road 道路 --zone mid-high-9 --far 200
expect 2 "--far is required" "$umbrafell" "${sky[@]}" --road 道路 --zone mid-high-1
for far in lots 0 -200 inf; do
  expect 2 "--far '$far': the floor-area ratio, percent, a number above 0" \
    "$umbrafell" "${sky[@]}" --road 道路 --zone mid-high-1 --far="$far"
done
expect 2 "--site-lower '-1': metres the site lies below its surroundings, a number 0 or more" \
  "$umbrafell" "${sky[@]}" --road 道路 --zone mid-high-1 --far 200 --site-lower=-1
expect 2 "--site-above-road 'high'" "$umbrafell" "${sky[@]}" --road 道路 --zone mid-high-1 --far 200 --site-above-road high
expect 2 "excludes" "$umbrafell" "${sky[@]}" --road 道路 --zone mid-high-1 --far 200 --shadow-regulated --no-shadow-regulated
expect 2 "--road is required" "$umbrafell" "${sky[@]}" --zone mid-high-1 --far 200
expect 1 "the site layer '道路_開放' is not one closed outline" \
  "$umbrafell" sky-check "$corner" --layer 建物 --site 道路_開放 --road 道路 --zone mid-high-1 --far 200 --quiet
expect 1 "the road layer '道路_開放' is not closed outlines" "$umbrafell" "${sky[@]}" --road 道路_開放 --zone mid-high-1 --far 200
expect 1 "no entity on layer 水路; the drawing's layers: " "$umbrafell" "${sky[@]}" --road 水路 --zone mid-high-1 --far 200
[ -e "$scratch/sky_refused.dxf" ] && { echo "FAIL: a refused sky-check wrote its study"; failed=$((failed + 1)); }

# A run's table, JSON and study agree: every point's verdict is its plan against its
# conforming value, each area's and the whole verdict follow from its points, the exit
# status from the whole, and the study holds a circle per point on its layer.
# sky_run NAME WANT_STATUS ARGS...: runs the table and the JSON with -o; fails on any mismatch.
sky_run() {
  local name=$1 want=$2; shift 2
  mkdir -p "$scratch/$name"
  local table status err
  table=$("$umbrafell" sky-check "$@" --quiet -o "$scratch/$name/study.dxf" 2>"$scratch/$name.err"); status=$?
  err=$(cat "$scratch/$name.err")
  "$umbrafell" sky-check "$@" --quiet --json >"$scratch/$name.json" 2>/dev/null; local json_status=$?
  if [ "$status" -eq "$want" ] && [ "$json_status" -eq "$want" ] &&
     [ "$(printf '%s\n' "$table" | tail -n 1 | cut -c1-15)" = "verdict    $([ "$want" -eq 0 ] && echo pass || echo FAIL)" ] &&
     [ "$(printf '%s\n' "$table" | grep -c '^ *no  *x m  *y m  *z m  *plan %  *conforming %  *plan exact  *conforming exact  *difference  *verdict$')" -ge 1 ] &&
     [ "$(printf '%s\n' "$table" | grep -c '^worst      point ')" -eq "$(printf '%s\n' "$table" | grep -c '^ *no  *x m')" ] &&
     /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch/$name" >/dev/null &&
     /usr/bin/python3 - "$scratch/$name.json" "$scratch/$name/study.dxf" "$want" <<'PY'
import json, sys, ezdxf
doc = json.load(open(sys.argv[1], encoding="utf-8"))
keys = ["x", "y", "z", "plan", "conforming", "plan_exact", "conforming_exact", "difference", "pass"]
ok = set(doc) == {"verdict", "regulations"} and doc["regulations"]
count = 0
for r in doc["regulations"]:
    ok = ok and r["kind"] in ("road", "adjacent", "north") and isinstance(r["area"], str) and r["points"]
    for p in r["points"]:
        count += 1
        ok = ok and list(p) == keys and p["pass"] == (p["plan"] >= p["conforming"])
        ok = ok and abs(p["difference"] - (p["plan"] - p["conforming"])) < 5e-7
        # Three decimals, rounded to the safe side of the exact value.
        ok = ok and round(p["plan"], 3) == p["plan"] and round(p["conforming"], 3) == p["conforming"]
    ok = ok and r["verdict"] == ("pass" if all(p["pass"] for p in r["points"]) else "fail")
ok = ok and doc["verdict"] == ("pass" if all(r["verdict"] == "pass" for r in doc["regulations"]) else "fail")
ok = ok and doc["verdict"] == ("pass" if sys.argv[3] == "0" else "fail")
# The corner site compares both road areas, the adjacent land and the north limit; the low
# house's single road, the adjacent land and (with the shadow regulation) no north limit.
kinds = sorted(r["kind"] for r in doc["regulations"])
ok = ok and kinds == (["adjacent", "north", "road", "road"] if sys.argv[3] != "0" else ["adjacent", "road"])
msp = ezdxf.readfile(sys.argv[2]).modelspace()
def on(kind, layer): return [e for e in msp.query(kind) if e.dxf.layer == layer]
ok = ok and len(on("CIRCLE", "天空率_測定点")) == count and len(on("TEXT", "天空率_測定点")) == count
ok = ok and on("LINE", "天空率_区域") and on("LINE", "天空率_適合建物") and on("LINE", "天空率_測定線")
sys.exit(0 if ok else 1)
PY
  then
    passed=$((passed + 1))
  else
    echo "FAIL: sky-check $name -> status $status (json $json_status), want $want: $err $table"; failed=$((failed + 1))
  fi
}
sky_run corner 3 "$corner" --layer 建物 --site 敷地 --road 道路 --zone mid-high-1 --far 200 --no-shadow-regulated
sky_run low 0 "$low" --layer 建物 --site 敷地 --road 道路 --zone mid-high-1 --far 200

# envelope: the allowed heights of a 30 m x 40 m site in mid-high-1 (1). A grid other than 1 m
# or 0.5 m is refused before anything runs and nothing is written; the study holds the
# contours with their labels, the lines and the 3-D faces on their layers; the envelope written
# as buildings passes the check of the same zone, as the envelope's own closing check says;
# --json holds its four keys and the check's document.
square="$fixtures/envelope_square.dxf"
mkdir -p "$scratch/envelope"
enveloped=(envelope "$square" --site 敷地 --zone mid-high-1 --lat 35:40 --quiet)
for grid in 2 0.25 fine 0 -1; do
  expect 2 "--grid '$grid': the side of the envelope's cells, metres: 1 or 0.5" \
    "$umbrafell" "${enveloped[@]}" --grid="$grid" -o "$scratch/envelope/refused.dxf"
done
expect 2 "--output is required" "$umbrafell" "${enveloped[@]}"
expect 1 "no entity on layer 道路; the drawing's layers: 敷地 (1)" "$umbrafell" envelope "$square" --site 道路 --zone mid-high-1 --quiet \
  -o "$scratch/envelope/refused.dxf"
[ -e "$scratch/envelope/refused.dxf" ] && { echo "FAIL: a refused envelope wrote its study"; failed=$((failed + 1)); }
"$umbrafell" "${enveloped[@]}" -o "$scratch/envelope/study.dxf" --buildings "$scratch/envelope/buildings.dxf" \
  --json >"$scratch/envelope.json" 2>"$scratch/envelope.err"; status=$?
"$umbrafell" check "$scratch/envelope/buildings.dxf" --layer ENVELOPE --site 敷地 --zone mid-high-1 --lat 35:40 --eval 60 \
  --quiet >"$scratch/envelope/check.txt" 2>&1; check_status=$?
if [ "$status" -eq 0 ] && [ "$check_status" -eq 0 ] &&
   [ "$(tail -n 1 "$scratch/envelope/check.txt")" = "verdict    pass" ] &&
   /usr/bin/python3 "$source/tests/readback_dxf.py" "$scratch/envelope" >/dev/null &&
   /usr/bin/python3 - "$scratch/envelope/study.dxf" "$scratch/envelope/buildings.dxf" "$scratch/envelope.json" <<'PY'
import json, re, sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
def on(kind, layer, space=msp): return [e for e in space.query(kind) if e.dxf.layer == layer]
contours, labels = on("POLYLINE", "逆日影_等高線"), on("TEXT", "逆日影_等高線")
ok = len(on("3DFACE", "逆日影_包絡面")) > 0 and len(on("POLYLINE", "逆日影_測定線")) == 2
ok = ok and len(on("LINE", "逆日影_測定線")) == 4
ok = ok and contours and len(labels) == len(contours)
ok = ok and all(re.fullmatch(r"\d+m", t.dxf.text) for t in labels)
ok = ok and {t.dxf.color for t in labels if int(t.dxf.text[:-1]) % 5} <= {3}
ok = ok and {t.dxf.color for t in labels if int(t.dxf.text[:-1]) % 5 == 0} <= {7}
buildings = ezdxf.readfile(sys.argv[2]).modelspace()
bands = on("POLYLINE", "ENVELOPE", buildings)
ok = ok and bands and all(b.is_closed and b.dxf.thickness > 0 for b in bands)
ok = ok and len(on("LINE", "敷地", buildings)) == 4
# The volume is that of the bands written; the highest band is the highest height.
volume = sum(abs(ezdxf.math.area([v.dxf.location for v in b.vertices])) * b.dxf.thickness for b in bands) / 1e9
doc = json.load(open(sys.argv[3], encoding="utf-8"))
ok = ok and list(doc) == ["volume_m3", "max_height_m", "grid_m", "check"] and doc["grid_m"] == 1
ok = ok and abs(doc["volume_m3"] - volume) < 1e-6 * volume
ok = ok and doc["max_height_m"] == max(b.dxf.thickness for b in bands) / 1000
ok = ok and doc["check"]["verdict"] == "pass" and [l["distance_m"] for l in doc["check"]["lines"]] == [5, 10]
sys.exit(0 if ok else 1)
PY
then
  passed=$((passed + 1))
else
  echo "FAIL: envelope -> status $status, its buildings' check $check_status: $(cat "$scratch/envelope.err")"
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
