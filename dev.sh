#!/usr/bin/env bash
# Sets up, builds and runs the project on a fresh Debian machine.
#
#   ./dev.sh test   install what is missing, build, run every test (plain and
#                   under AddressSanitizer + UndefinedBehaviorSanitizer)
#   ./dev.sh demo   install what is missing, build, run the plug-in on the demo score
#   ./dev.sh build  install what is missing and build into build/
set -euo pipefail
cd "$(dirname "$0")"

# Build: compilers, test and benchmark frameworks, JSON, command line, XML (pugixml) and zip
# (libzip, found through pkg-config) for MusicXML. Tests: libsmf reads MIDI files back, xmllint
# checks exports against the MusicXML schema, MuseScore 3 plays them as another program would.
PACKAGES=(cmake make g++ binutils pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libcli11-dev libpugixml-dev libzip-dev libsmf-dev libxml2-utils musescore3)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j2
}

case "${1:-}" in
  test)
    install_missing
    build build
    ctest --test-dir build --output-on-failure -j2
    echo "== again under AddressSanitizer and UndefinedBehaviorSanitizer =="
    build build-san -DZIRUDID_SANITIZE=ON -DZIRUDID_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-san --output-on-failure -j2
    ;;
  demo)
    install_missing
    build build
    build/bin/fxhost run --select 5-12 --start q=60 --stop q=120 --after next --plot demo.svg
    ;;
  build)
    install_missing
    build build
    ;;
  *)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
