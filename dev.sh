#!/usr/bin/env bash
# Sets up, builds and runs the project on a fresh Debian machine.
#
#   ./dev.sh test     install what is missing, check the formatting, build, run
#                     every test, run clang-tidy, then build and run every test
#                     again under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./dev.sh demo     install what is missing, build what the demo needs, run
#                     the plug-in on the demo score
#   ./dev.sh serve [OPTIONS]
#                     install what is missing, build fxhost and the page's
#                     packages, and start `fxhost serve` (on the demo score,
#                     or as OPTIONS say, e.g. --score FILE --port N)
#   ./dev.sh build    install what is missing and build everything into build/
#   ./dev.sh clang    build with clang++ into build-clang/ and run every test
#   ./dev.sh format   reformat every C++ file with the repository's .clang-format
#   ./dev.sh fuzz [SECONDS] [TARGET...]
#                     build the libFuzzer targets into build-fuzz/ and run each
#                     (or those named) for SECONDS (default 60), one at a time;
#                     findings land in build-fuzz/findings/TARGET/
#
# The builds are CMake's presets (CMakePresets.json): default (build/),
# sanitizers (build-san/), release (build-release/), clang (build-clang/)
# and fuzzing (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")"

# Build: compilers (clang++ for the clang build), test and benchmark frameworks, JSON, command
# line, XML (pugixml) and zip (libzip, found through pkg-config) for MusicXML. Checks:
# clang-format and clang-tidy. Tests: libsmf reads MIDI files back, xmllint checks exports
# against the MusicXML schema, MuseScore 3 plays them as another program would. fxhost serve:
# HTTP (cpp-httplib); its page's browser tests run Chromium headless.
PACKAGES=(cmake make g++ clang clang-format clang-tidy binutils pkg-config googletest libgtest-dev
          libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libpugixml-dev libzip-dev
          libsmf-dev libxml2-utils musescore3 libcpp-httplib-dev chromium librsvg2-bin)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # The page's packages come through npm (a Node.js of another origin may bring its own npm).
  command -v npm > /dev/null || missing+=(nodejs npm)
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# configure PRESET [CMAKE ARGS...]: quiet unless it fails.
configure() {
  local output
  output=$(cmake --preset "$@" 2>&1) || { echo "$output"; exit 1; }
}

# build PRESET [TARGETS...]
build() {
  local preset=$1; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build --preset "$preset" -j2 "${targets[@]}"
}

# The project's own C++ files, as git knows them.
cxx_files() { git ls-files -- '*.cpp' '*.h'; }

check_format() {
  echo "== formatting (clang-format) =="
  cxx_files | xargs clang-format --dry-run --Werror
  echo "formatted as .clang-format says"
}

# clang-tidy over the project's own sources (the checks are in .clang-tidy),
# with the compile commands of build/. About three minutes on two cores.
lint() {
  echo "== clang-tidy =="
  local log=build/clang-tidy.log start=$SECONDS
  cxx_files | grep '\.cpp$' | sed "s|^|$PWD/|" | xargs run-clang-tidy -quiet -j 2 -p build > "$log" 2>&1 || {
    sed 's/\x1b\[[0-9;]*m//g' "$log" |
      grep -v -e '^[0-9]* warnings\? generated\.$' -e '^clang-tidy-[0-9]* ' -e '^Suppressed ' -e '^Use -header-filter'
    echo "clang-tidy found the faults above (all of $log)"
    exit 1
  }
  echo "no findings ($((SECONDS - start)) s)"
}

case "${1:-}" in
  test)
    install_missing
    check_format
    configure default -DZIRUDID_WERROR=ON
    build default
    ctest --preset default -j2
    lint
    echo "== again under AddressSanitizer and UndefinedBehaviorSanitizer =="
    configure sanitizers
    build sanitizers
    ctest --preset sanitizers -j2
    ;;
  demo)
    install_missing
    configure default
    build default fxhost zirudid
    build/bin/fxhost run --select 5-12 --start q=60 --stop q=120 --after next --plot demo.svg
    ;;
  serve)
    install_missing
    configure default
    build default fxhost zirudid web_packages
    exec build/bin/fxhost serve "${@:2}"
    ;;
  build)
    install_missing
    configure default
    build default
    ;;
  clang)
    install_missing
    configure clang
    build clang
    ctest --preset clang -j2
    ;;
  fuzz)
    install_missing
    seconds=${2:-60}
    [[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number, not '$seconds'"; exit 2; }
    configure fuzzing
    build fuzzing
    targets=("${@:3}")
    [ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(ls fuzz/corpus)
    for target in "${targets[@]}"; do
      [ -d "fuzz/corpus/$target" ] || { echo "fuzz: no target '$target' (see fuzz/corpus/)"; exit 2; }
      echo "== fuzzing $target for $seconds s =="
      # New inputs go to a working corpus; the committed seeds are only read.
      work=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
      mkdir -p "$work" "$findings"
      dict=()
      [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
      nice "build-fuzz/bin/${target}_fuzz" "${dict[@]}" -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target"
    done
    ;;
  format)
    install_missing
    cxx_files | xargs clang-format -i
    ;;
  *)
    sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
