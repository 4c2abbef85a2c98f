#!/usr/bin/env bash
# Sets up, builds and runs Tablaturoskope on Debian 12.
#   ./build.sh run [ARGS]      build the program (release) and start it (--window: in a window)
#   ./build.sh test            build (release) and run the whole test suite
#   ./build.sh test-sanitize   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh test-clang      the same built with clang
#   ./build.sh bench           build (release) and run the benchmarks
#   ./build.sh fuzz            build the libFuzzer targets (clang) and fuzz each for 10 seconds
# Missing Debian packages are installed with apt-get (as root, or through sudo). With
# TKS_WERROR=1 every compiler warning is an error (CI).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libncurses-dev libgtest-dev libgmock-dev
  libbenchmark-dev libvterm-dev libasound2-dev tmux hyperfine console-setup-linux
  libpng-dev libuchardet-dev groff-base man-db less procps clang libclang-rt-14-dev locales
  libsdl2-dev libx11-dev zlib1g-dev xvfb xdotool faketime)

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

# build PRESET [TARGET...]: configure quietly, then build (everything, or only the targets given)
# with the build's own progress lines in sight.
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" ${1:+--target "$@"}
}

case "${1:-}" in
  run)
    install_missing
    # The program alone: the tests, benchmarks and tools are not needed to play.
    build release tablaturoskope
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
  test-clang)
    install_missing
    build clang
    ctest --preset clang
    ;;
  bench)
    install_missing
    build release
    exec bench/run.sh
    ;;
  fuzz)
    # Each target starts from its checked-in corpus; what it finds goes to a scratch folder.
    install_missing
    build fuzz
    for target in key_decoder host_text; do
      scratch=$(mktemp -d)
      dict=()
      [ -f "fuzz/$target.dict" ] && dict=("-dict=fuzz/$target.dict")
      "build/fuzz/fuzz/fuzz_$target" -max_total_time="${TKS_FUZZ_SECONDS:-10}" "${dict[@]}" \
        "$scratch" "fuzz/corpus/$target"
      rm -rf "$scratch"
    done
    ;;
  *)
    sed -n '2,10p' "$0" >&2
    exit 2
    ;;
esac
