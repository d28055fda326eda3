#!/usr/bin/env bash
# Records what fxhost prints and writes for a fixed set of runs, so that a
# change meant to keep behaviour (a refactoring) can be checked byte for byte:
#
#   tools/cli_snapshot.sh BUILD_DIR OUT_DIR     record every case into OUT_DIR
#   diff -r OUT_A OUT_B                         compare two recordings
#
# Each case runs in a folder of its own under OUT_DIR, with that folder as
# the working directory, so that files it writes land beside its stdout,
# stderr and exit status. The cases cover every command on the demo score and
# the worked examples, and show, run (MusicXML, .mxl, JSON and MIDI out), and
# layout on each file of the shared MusicXML corpus.
set -uo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$(realpath -m "$root/../shared/corpus/musicxml")
fx="$build/bin/fxhost"
mkdir -p "$out"
n=0

# run NAME ARGS...: one case.
run() {
  local name=$1; shift
  n=$((n + 1))
  local dir
  dir="$out/$(printf '%03d' $n)-$name"
  mkdir -p "$dir"
  [ -n "${prepare:-}" ] && (cd "$dir" && eval "$prepare")
  (cd "$dir" && "$fx" "$@" > stdout 2> stderr < /dev/null; echo $? > status)
  printf '%s\n' "$*" > "$dir/args"
  # A zip archive carries the time it was written: keep its members instead.
  local archive
  for archive in "$dir"/*.mxl; do
    [ -f "$archive" ] || continue
    python3 -c 'import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
for i in z.infolist(): sys.stdout.buffer.write(i.filename.encode() + b"\n" + z.read(i) + b"\n")' \
      "$archive" > "$archive.members" && rm "$archive"
  done
}

run help --help
for command in info run layout show session record frame; do run "help-$command" $command --help; done
run info info
run info-select info --select 5-12
run info-ext --entry ext info --select 3
run info-old --host-version 0x05000000 info
run info-badversion --host-version 12x info
run run-accel run --select 5-12 --start q=60 --stop q=120 --after next --plot plot.svg --midi demo.mid --out demo.json
run run-rit run --select 2:512-4:end --start h.=40 --stop q=60 --after return --all
run run-last run --select 3-4 --start e.=90 --stop q=70 --after last --dialog-picture dialog.svg
run run-json run --select 5-8 --start q=60 --stop q=90 --format json
run run-trace run --select 5-6 --start q=60 --stop q=90 --trace
run run-dry run --select 5-12 --start q=60 --stop q=120 --dry-run --out dry.json --plot dry.svg
run run-remove run --select 9-12 --remove
run run-script run --select 5-8 --dialog "type 10 80; type 19 160; click 1"
run run-refused run --select 5-8 --dialog "type 10 80; type 19 80; click 1"
run run-cancel run --select 5-8 --dialog "click 2"
run run-none run --select none --start q=60 --stop q=120
run run-badselect run --select 99-120 --start q=60 --stop q=120
run run-badtempo run --select 5-8 --start q=6000 --stop q=120
run run-badout run --select 5-8 --start q=60 --stop q=120 --out x.txt
run run-screens --screen 800x600+0+0 --screen 1024x768+800+0 --menu-bar 30 run --select 5-8 --start q=60 --stop q=90
run run-nothing run --select 5-8
run run-missing run --score /nonexistent.json --select 5-8 --start q=60 --stop q=90
prepare="printf -- '--select 5-8 --start q=60 --stop q=90\n# comment\n--select 5-8 --remove\n--bogus\n\n--select 5-6 --dialog \"click 2\"\n' > session.txt" \
  run session session session.txt
run layout layout
run layout-json layout --format json --svg layout.svg
run layout-old --host-version 0x05000000 layout --trace
run show show
run show-json show --format json --plot show.svg
run show-example show --score "$root/docs/examples/records.json"
ex="$root/docs/examples/records.json"
run record-pfdp record --score "$ex" pfDP --trace
run record-set record --score "$ex" pfMS --set 72=7 --set-long 0=65537 --out rec.json
run record-fixed record --score "$ex" 0x4F156649 --key 1,0
run record-bad record --score "$ex" pfZZ
run record-inplace record --score "$ex" otOA --set 0=1 --out "$ex"
run frame frame --score "$ex" --slot 1 --measure 1 --trace
run frame-edit frame --score "$ex" --slot 1 --measure 1 --insert 0 --delete 1 --out frame.json
run frame-bad frame --score "$ex" --slot 0 --measure 1
for f in "$corpus"/*.xml "$corpus"/*.musicxml "$corpus"/*.mxl; do
  [ -f "$f" ] || continue
  b=$(basename "$f"); b=${b%.*}
  ext=${f##*.}
  run "show-$b" show --score "$f" --all
  run "layout-$b" layout --score "$f" --format json
  run "layout-svg-$b" layout --score "$f" --svg layout.svg
  run "run-$b" run --score "$f" --start q=60 --stop q=120 --out "out.$ext" --midi out.mid --plot plot.svg
  run "run-json-$b" run --score "$f" --select "#2-#3" --start h=40 --stop q=100 --after return --out out.json
  run "remove-$b" run --score "$f" --remove --out "removed.$ext"
done
echo "$n cases recorded in $out"
