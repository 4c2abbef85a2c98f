#!/usr/bin/env bash
# Sets up, builds and runs Tablaturoskope on Debian 12.
#   ./build.sh run [ARGS]      build (release) and start the program (--window: in a window)
#   ./build.sh test            build (release) and run the whole test suite
#   ./build.sh test-sanitize   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh bench           build (release) and run the benchmarks
# Missing Debian packages are installed with apt-get (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libncurses-dev libgtest-dev libgmock-dev
  libbenchmark-dev libvterm-dev libasound2-dev tmux hyperfine console-setup-linux
  libpng-dev groff-base man-db less procps libsdl2-dev libx11-dev zlib1g-dev xvfb xdotool faketime)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build release >/dev/null
    exec build/release/tablaturoskope "${@:2}"
    ;;
  test)
    install_missing
    build release
    ctest --preset release
    ;;
  test-sanitize)
    install_missing
    build sanitize
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize
    ;;
  bench)
    install_missing
    build release
    exec bench/run.sh
    ;;
  *)
    sed -n '2,7p' "$0" >&2
    exit 2
    ;;
esac
