#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake git pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev
  zlib1g-dev libjpeg62-turbo-dev
  libpng-dev  # only the PNG cross-check test and benchmark baseline
  zip unzip
  clang libclang-rt-14-dev
  lld  # links the many sanitizer and fuzz programs several times faster than ld
  xfonts-base pcf2bdf  # only tools/make_font_atlases.py
  python3-mpmath  # only tools/make_transcend_tables.py and tools/make_transcend_reference.py
  glbsp  # the GL node builder maps are run through
  libmikmod-dev  # S3M, IT and XM music; the MOD and S3M replayer benchmarks' baseline
  pingus-data  # only the module music tests and the S3M replayer benchmark (its modules)
  libsndfile1-dev  # sound files and compressed sound lumps
  libfluidsynth-dev timgm6mb-soundfont  # MUS and MIDI music through a General MIDI soundfont
  libmpg123-dev  # MP3 music
  libpolyclipping-dev  # cuts the outlines of sloped planes to the view
  openttd-openmsx  # only the MIDI file tests and benchmark (its songs)
  liblua5.4-dev  # only the script executor's benchmark baseline
  fp-compiler  # only the script oracle tests (standard Pascal beside ours)
  xvfb x11-apps xdotool imagemagick  # only the tests on an X server of their own (Xvfb, xwd, typed keys)
  libgl-dev libglu1-mesa-dev libegl-dev  # moxgl: OpenGL through glvnd, GLU, EGL for headless contexts
  libgl1-mesa-dri xauth  # the OpenGL tests: Mesa's software rasteriser, and xvfb-run's authority file
  freedoom  # only scripts/check-realdata.sh and the state table's frame test (real WADs to play)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg (an unattended upgrade, a second build) may hold the
# package locks: wait for them instead of failing at once.
lock_wait=300
echo "install-deps: should another apt or dpkg hold the package lock, this waits for it up to $((lock_wait / 60)) minutes"
apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait")

# The update's lists lock is no dpkg lock and the timeout does not cover it:
# the update is tried again while another one holds it.
waited=0
until log=$("${apt_get[@]}" update -qq 2>&1); do
  if ! grep -q "Could not get lock" <<<"$log" || [ "$waited" -ge "$lock_wait" ]; then
    printf '%s\n' "$log" >&2
    exit 1
  fi
  [ "$waited" -gt 0 ] || echo "install-deps: another apt holds the package lists; waiting"
  sleep 5
  waited=$((waited + 5))
done
[ -z "$log" ] || printf '%s\n' "$log"
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
