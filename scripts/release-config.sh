# shellcheck shell=bash
# The build play.sh plays and check-release.sh checks: the default compiler
# and linker, no tests, no benchmarks. Sourced from the project's folder.
release_build=build/release

release_configure() {
  cmake -S . -B "$release_build" -DMOX_TESTS=OFF -DMOX_BENCH=OFF >/dev/null
}

# Builds the programs named.
release_make() {
  cmake --build "$release_build" -j"$(nproc)" --target "$@"
}
