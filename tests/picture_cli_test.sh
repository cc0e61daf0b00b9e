#!/usr/bin/env bash
# Pictures through the command line: render, and --svg/--png/--pdf of every drawing command;
# formats by extension, refusals that write nothing, and the PDF's texts as pdftotext reads
# them. Usage: picture_cli_test.sh UMBRAFELL SOURCE_DIR SCRATCH_DIR
set -u
umbrafell=$1 source=$2 scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch/home"
export UMBRAFELL_HOME="$scratch/home"  # no settings file: the defaults
fixtures="$source/tests/fixtures" golden="$source/tests/golden"
town="$fixtures/time_shadow_town.dxf"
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
check() {  # check "what" -- test command...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}
# The file's first bytes are the signature of its format.
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }
is_pdf() { [ "$(head -c 5 "$1")" = "%PDF-" ]; }
is_svg() { head -c 300 "$1" | grep -q '<svg'; }
pdf_has() { pdftotext -raw -enc UTF-8 "$1" - | grep -qF "$2"; }
absent() { ! ls "$@" >/dev/null 2>&1; }
differ() { ! cmp -s "$1" "$2"; }

# render: the format by the extension, in any case.
result="$golden/time_shadow_town.dxf"
expect 0 "" "$umbrafell" render "$result" --under "$town" -o "$scratch/r.svg"
expect 0 "" "$umbrafell" render "$result" --under "$town" --layer 建物 -o "$scratch/r.PNG" --size 400
expect 0 "" "$umbrafell" render "$result" --under "$town" -o "$scratch/r.pdf" --scale 1:1000 --north 60
check "render wrote an SVG" is_svg "$scratch/r.svg"
check "render wrote a PNG" is_png "$scratch/r.PNG"
check "render wrote a PDF" is_pdf "$scratch/r.pdf"
check "the PDF holds the time labels" pdf_has "$scratch/r.pdf" "15:30"
check "the PDF names its scale" pdf_has "$scratch/r.pdf" "S=1:1000"
expect 2 "cannot tell the picture's format from '$scratch/r.jpg': name it .svg, .png or .pdf" \
  "$umbrafell" render "$result" -o "$scratch/r.jpg"
expect 2 "name it .svg, .png or .pdf" "$umbrafell" render "$result" -o "$scratch/r"
expect 2 "--scale: '1:0' is not 1:N" "$umbrafell" render "$result" -o "$scratch/x.png" --scale 1:0
expect 2 "at 1:1 the picture would be" "$umbrafell" render "$result" -o "$scratch/x.pdf" --scale 1:1
expect 2 "--layer requires --under" "$umbrafell" render "$result" --layer 建物 -o "$scratch/x.png"
expect 2 "--size" "$umbrafell" render "$result" -o "$scratch/x.png" --size 10
expect 2 "true north 'up' is not a number" "$umbrafell" render "$result" -o "$scratch/x.png" --north up
expect 2 "no such file" "$umbrafell" render "$scratch/none.dxf" -o "$scratch/x.png"
expect 2 "no such file" "$umbrafell" render "$result" --under "$scratch/none.dxf" -o "$scratch/x.png"
expect 1 "holds nothing to draw; no picture written" "$umbrafell" render "$golden/empty_copied.dxf" -o "$scratch/x.png"
check "a refused render wrote a picture" absent "$scratch"/r.jpg "$scratch"/r "$scratch"/x.*

# Every drawing command writes its pictures in the same run.
expect 0 "" "$umbrafell" time "$town" -o "$scratch/t.dxf" --step 0.5 --plane 0 --text-height 300 --quiet \
  --svg "$scratch/t.svg" --png "$scratch/t.png" --pdf "$scratch/t.pdf"
check "time wrote its DXF as without pictures" same_result "$scratch/t.dxf" "$golden/time_shadow_town.dxf"
check "time wrote an SVG" is_svg "$scratch/t.svg"
check "time wrote a PNG" is_png "$scratch/t.png"
check "time's PDF holds its labels" pdf_has "$scratch/t.pdf" "08:30"
# One drawing code: the picture of a run is the picture render draws of its result.
expect 0 "" "$umbrafell" render "$scratch/t.dxf" --under "$town" -o "$scratch/t-render.png"
check "time --png and render of its result differ" cmp -s "$scratch/t.png" "$scratch/t-render.png"
expect 0 "" "$umbrafell" equal "$town" -o "$scratch/e.dxf" --eval 60 --quiet --png "$scratch/e.png"
check "equal wrote a PNG" is_png "$scratch/e.png"
yard="$fixtures/wall_shadow_yard.dxf"
expect 0 "" "$umbrafell" wall "$yard" --wall 0,20000,12000,20000 -o "$scratch/w.dxf" --quiet --svg "$scratch/w.svg"
check "wall wrote an SVG" is_svg "$scratch/w.svg"
expect 0 "" "$umbrafell" wall-equal "$yard" --wall 0,20000,12000,20000 --wall-eval 60 -o "$scratch/q.dxf" \
  --quiet --pdf "$scratch/q.pdf"
check "wall-equal's PDF holds its labels" pdf_has "$scratch/q.pdf" "Hr"
# points and sky draw their pictures without -o too; the picture alone is written.
expect 0 "" "$umbrafell" points "$fixtures/points_marks.dxf" --marks 特定点 --eval 60 --quiet \
  --pdf "$scratch/p.pdf"
check "points' PDF holds its Japanese texts" pdf_has "$scratch/p.pdf" "測定面高さ"
expect 0 "" "$umbrafell" boundary "$fixtures/boundary_site.dxf" -o "$scratch/k.dxf" --quiet \
  --png "$scratch/k.png" --north 60
check "boundary wrote a PNG" is_png "$scratch/k.png"
expect 0 "" "$umbrafell" sky "$source/examples/town.dxf" --marks 測定点 --quiet --pdf "$scratch/s.pdf"
check "sky's PDF holds its Japanese results" pdf_has "$scratch/s.pdf" "天空率"
check "points or sky wrote a DXF without -o" absent "$scratch"/*.dxf.tmp "$scratch/p.dxf" "$scratch/s.dxf"

# The regulation check's report: the plan and the time shadow diagram, each with its title
# block; a fail still writes both files, and a report that cannot be drawn writes neither.
tower="$fixtures/check_tower.dxf"
expect 3 "" "$umbrafell" check "$tower" --layer 建物 --site 敷地 --zone mid-high-1 --option 1 --quiet \
  -o "$scratch/c.dxf" --pdf "$scratch/c.pdf"
check "check wrote its study" test -s "$scratch/c.dxf"
check "check wrote a PDF" is_pdf "$scratch/c.pdf"
for text in "日影規制の検討 配置図" "時刻日影図" "第一種中高層住居専用地域" "判定 不適合" "16:00" "5mライン"; do
  check "the report holds '$text'" pdf_has "$scratch/c.pdf" "$text"
done
check "the report has two pages" test "$(pdfinfo "$scratch/c.pdf" | sed -n 's/^Pages: *//p')" = 2
expect 2 "true north: 'up' is not a number" "$umbrafell" check "$tower" --layer 建物 --site 敷地 \
  --zone mid-high-1 --north up -o "$scratch/n.dxf" --pdf "$scratch/n.pdf"

# The sky-factor comparison's report: per comparison the plan of its points, its table and its
# worst point's maps (both buildings, each with its triangle and position tables); the four
# comparisons of the corner site give twelve pages.
expect 3 "" "$umbrafell" sky-check "$fixtures/sky_check_corner.dxf" --layer 建物 --site 敷地 \
  --road 道路 --zone mid-high-1 --far 200 --no-shadow-regulated --quiet -o "$scratch/k.dxf" \
  --pdf "$scratch/k.pdf"
check "sky-check wrote its study" test -s "$scratch/k.dxf"
check "sky-check wrote a PDF" is_pdf "$scratch/k.pdf"
for text in "道路斜線" "隣地斜線" "北側斜線" "配置図" "算定表" "天空図" "三斜求積" "不適合"; do
  check "the sky-factor report holds '$text'" pdf_has "$scratch/k.pdf" "$text"
done
check "the sky-factor report has twelve pages" \
  test "$(pdfinfo "$scratch/k.pdf" | sed -n 's/^Pages: *//p')" = 12

# A picture that cannot be drawn leaves nothing written, the result file included.
expect 2 "cannot tell the picture's format from '$scratch/n.gif'" \
  "$umbrafell" time "$town" -o "$scratch/n.dxf" --quiet --png "$scratch/n.gif"
expect 2 "interval: must be greater than 0" "$umbrafell" time "$town" -o "$scratch/n.dxf" --step 0 \
  --png "$scratch/n.png"
expect 2 "true north 'up' is not a number" "$umbrafell" boundary "$fixtures/boundary_site.dxf" \
  -o "$scratch/n.dxf" --png "$scratch/n.png" --north up
check "a refused picture run wrote a file" absent "$scratch"/n.*

# Every output of a run is checked before it computes and drawn before the first is saved: a
# picture that cannot be written leaves the result file unwritten too, and a second picture.
mkdir -p "$scratch/out/dir.svg" && : > "$scratch/out/plain"
timed=("$umbrafell" time "$town" --quiet -o "$scratch/out/o.dxf")
expect 2 "--png: '$scratch/out/missing/x.png' cannot be written: the folder '$scratch/out/missing' does not exist" \
  "${timed[@]}" --png "$scratch/out/missing/x.png"
expect 2 "--svg: '$scratch/out/dir.svg' cannot be written: it is a folder" \
  "${timed[@]}" --png "$scratch/out/o.png" --svg "$scratch/out/dir.svg"
expect 2 "--pdf: '$scratch/out/plain/x.pdf' cannot be written: '$scratch/out/plain' is not a folder" \
  "${timed[@]}" --png "$scratch/out/o.png" --pdf "$scratch/out/plain/x.pdf"
expect 2 "--pdf: '$scratch/out/missing/x.pdf'" "$umbrafell" check "$fixtures/check_tower.dxf" --layer 建物 \
  --site 敷地 --zone res-1 --quiet -o "$scratch/out/o.dxf" --pdf "$scratch/out/missing/x.pdf"
expect 2 "cannot be written: the folder" "$umbrafell" render "$result" -o "$scratch/out/missing/x.png"
check "a run with an output it cannot write wrote another" absent "$scratch"/out/o.*
# render never writes over the result it draws nor the drawing beneath.
cp "$result" "$scratch/out/result.svg" && cp "$town" "$scratch/out/under.svg"
expect 2 "-o: '$scratch/out/result.svg' is the result to draw" \
  "$umbrafell" render "$scratch/out/result.svg" -o "$scratch/out/result.svg"
expect 2 "-o: '$scratch/out/under.svg' is the drawing beneath (--under)" \
  "$umbrafell" render "$result" --under "$scratch/out/under.svg" -o "$scratch/out/under.svg"
check "render wrote over its input" cmp -s "$scratch/out/under.svg" "$town"

# render turns the north arrow as the result was drawn, unless --north turns it again; the
# title block says it as a drawing does.
expect 0 "" "$umbrafell" time "$town" --quiet -o "$scratch/out/n80.dxf" --north 80 --svg "$scratch/out/n80.svg"
expect 0 "" "$umbrafell" render "$scratch/out/n80.dxf" --under "$town" -o "$scratch/out/recorded.svg"
expect 0 "" "$umbrafell" render "$scratch/out/n80.dxf" --under "$town" -o "$scratch/out/given.svg" --north 80
expect 0 "" "$umbrafell" render "$scratch/out/n80.dxf" --under "$town" -o "$scratch/out/turned.svg" --north 100
check "render did not take the north the result records" cmp -s "$scratch/out/recorded.svg" "$scratch/out/given.svg"
check "render --north did not turn the arrow" differ "$scratch/out/recorded.svg" "$scratch/out/turned.svg"
check "the run's picture and render's differ" cmp -s "$scratch/out/n80.svg" "$scratch/out/recorded.svg"
expect 0 "" "$umbrafell" render "$scratch/out/n80.dxf" -o "$scratch/out/n80.pdf"
check "the title block does not say the north in words" pdf_has "$scratch/out/n80.pdf" "真北 図面の上から時計回りに 10° (--north 80)"

# Pictures on paper: the sheet (its MediaBox the sheet's points), landscape or portrait as the
# drawing fits it best, at the standard scale that fits it or at --scale with what does not fit
# cut; the scale named in the band.
media() { grep -a -o '/MediaBox \[[^]]*\]' "$1" | sed -n "${2:-1}p"; }
a4_wide='/MediaBox [ 0 0 841.889764 595.275591 ]' a4_tall='/MediaBox [ 0 0 595.275591 841.889764 ]'
a3_wide='/MediaBox [ 0 0 1190.551181 841.889764 ]' a1_wide='/MediaBox [ 0 0 2383.937008 1683.779528 ]'
while IFS='|' read -r what drawing paper scale box named; do
  expect 0 "" "$umbrafell" render "$drawing" -o "$scratch/paper.pdf" --paper "$paper" ${scale:+--scale "$scale"}
  check "$what: $(media "$scratch/paper.pdf")" test "$(media "$scratch/paper.pdf")" = "${!box}"
  check "$what: the band names $named" pdf_has "$scratch/paper.pdf" "$named"
done <<EOF2
the town's shadows on A4|$result|A4||a4_wide|S=1:1000
the town's shadows on A3|$result|A3||a3_wide|S=1:600
a sheet named in small letters|$result|a1||a1_wide|S=1:300
a tall site turns the sheet|$golden/boundary_site.dxf|A4||a4_tall|S=1:
a given scale on the sheet, the rest cut|$result|A4|1:500|a4_wide|S=1:500
EOF2
expect 0 "" "$umbrafell" render "$result" --under "$town" -o "$scratch/paper.png" --paper A3
check "a PNG of A3 is 1191 by 842 pixels" test "$(od -An -tu1 -j16 -N8 "$scratch/paper.png" | tr -s ' ')" = " 0 0 4 167 0 0 3 74"
expect 2 "--size excludes --paper" "$umbrafell" render "$result" -o "$scratch/sized.png" --paper A4 --size 600
expect 2 "--size excludes --paper" "$umbrafell" render "$result" -o "$scratch/sized.png" --size 600 --paper A3
expect 2 "--paper: A5 not in {A4,A3,A2,A1}" "$umbrafell" render "$result" -o "$scratch/sized.png" --paper A5
check "a refused paper wrote a picture" absent "$scratch"/sized.*
# The report's sheets: the tower's plan fits A4 (portrait) at 1:250; its time shadows would
# take A4 coarser than 1:500, and go on A3 at the scale that fits there.
check "the report's plan is on A4" test "$(media "$scratch/c.pdf" 1)" = "$a4_tall"
check "the report's time shadows are on A3" test "$(media "$scratch/c.pdf" 2)" = "$a3_wide"
for text in "S=1:250" "S=1:800"; do check "the report names $text" pdf_has "$scratch/c.pdf" "$text"; done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
