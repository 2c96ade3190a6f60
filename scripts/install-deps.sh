#!/usr/bin/env bash
# Installs the Debian packages a job needs, skipping those already there.
# Uses sudo when not run as root.
#   scripts/install-deps.sh [run|check|test|bench|fuzz|windows|web|web-test|arm64]
#     run      building and playing the game (make run, make install)
#     check    and building its tests, to run those that need nothing more
#              (make check): GoogleTest, no display, Wine or package tools
#     test     and its tests, its Debian package and the Windows build's
#              tests under Wine (make test, make deb; the default)
#     bench    and the benchmarks (make bench)
#     fuzz     and the fuzzers (make fuzz)
#     windows  cross-building the Windows game, its zip and its installer
#              (make windows)
#     web      building the game for the browser with emscripten
#              (make web), and node to run what it builds
#     web-test the browser tests of the web page (make test-web): Chromium,
#              Firefox ESR and WebKitGTK's WebDriver with its MiniBrowser,
#              node, puppeteer-core and a WebDriver client, installed by npm
#              from tests/e2e_web/package-lock.json; they drive the system's
#              browsers and download none
#     arm64    cross-building the game for 64-bit ARM Linux (a Raspberry Pi
#              4 or 5) and running its tests under qemu-user (make arm64,
#              make test-arm64, make deb-arm64): adds dpkg's arm64
#              architecture, which may upgrade this machine's own packages
#              to the versions the arm64 ones are built from (libc6 among
#              them: multiarch wants one version on every architecture)
# When another package manager holds the lock (a desktop's automatic
# updates, say), it says so and waits for it, up to ZARVO_APT_LOCK_WAIT
# seconds (600 unless set), before giving up.
set -euo pipefail

job=${1:-test}
[ "$job" = "--fuzz" ] && job=fuzz  # the older spelling

run=(build-essential cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libfast-float-dev libgl1-mesa-dri imagemagick)
display=(xvfb xauth x11-utils x11-xserver-utils xdotool openbox fonts-urw-base35)
# Building the Debian package and checking what it installs.
package=(dpkg-dev debhelper lintian desktop-file-utils appstream man-db)
# The Windows build: the cross compiler (posix threads), meson for
# libepoxy, Wine to run and test it, NSIS and zip to ship it; googletest's
# sources for the Windows test programs. Wine's preloader (which Debian
# only suggests) reserves the address ranges a Windows program needs before
# anything else is mapped into the process; without it Wine reserves them
# afterwards, as far as it still can.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools meson wine wine64 wine64-preloader nsis zip unzip googletest)
# The web build: Debian's emscripten (SDL2 for it is built from Debian's
# sources, scripts/build-web-deps.sh), and node, which runs emcc and the
# wasm programs.
web=(emscripten nodejs)
# The browser tests: besides the web build's, Debian's Chromium, Firefox ESR
# and WebKitGTK (its WebDriver brings the MiniBrowser it drives),
# GoogleTest's sources (built for the web for the model's replay) and npm,
# unless the machine has one already (a node from elsewhere brings its own
# npm, which Debian's package would conflict with); ca-certificates, which
# npm's download of the lock file's modules needs.
web_test=(chromium firefox-esr webkit2gtk-driver googletest ca-certificates)
command -v npm >/dev/null || web_test+=(npm)
# The arm64 build: Debian's cross compiler, the game's libraries for arm64
# (multiarch) and Mesa's llvmpipe for arm64, qemu-user to run what it
# builds, googletest's sources for its test programs.
arm64=(g++-aarch64-linux-gnu libsdl2-dev:arm64 libepoxy-dev:arm64 libgl1-mesa-dri:arm64 qemu-user googletest)
case "$job" in
  run) packages=("${run[@]}") ;;
  check) packages=("${run[@]}" libgtest-dev libgmock-dev) ;;
  test) packages=("${run[@]}" "${display[@]}" "${package[@]}" "${windows[@]}" libgtest-dev libgmock-dev) ;;
  bench) packages=("${run[@]}" "${display[@]}" "${windows[@]}" libbenchmark-dev) ;;
  fuzz) packages=("${run[@]}" clang libclang-rt-dev) ;;
  windows) packages=("${run[@]}" "${windows[@]}") ;;
  web) packages=("${run[@]}" "${web[@]}") ;;
  web-test) packages=("${run[@]}" "${display[@]}" "${web[@]}" "${web_test[@]}" libgtest-dev libgmock-dev) ;;
  arm64) packages=("${run[@]}" "${display[@]}" "${package[@]}" "${arm64[@]}" libgtest-dev libgmock-dev) ;;
  *)
    echo "usage: $0 [run|check|test|bench|fuzz|windows|web|web-test|arm64]" >&2
    exit 2
    ;;
esac

# Installed means installed, for this machine's own architecture (or for
# all): dpkg -s also answers for a package that was removed and left only
# its configuration behind, and dpkg-query prints a line for each
# architecture a package is installed for. A name with an architecture
# (libsdl2-dev:arm64) asks for that one.
native=$(dpkg --print-architecture)
installed() {
  local want=$native
  case "$1" in *:*) want=${1##*:} ;; esac
  dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$1" 2>/dev/null |
    grep -qE "^($want|all) installed\$"
}
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

# After the packages, the browser tests' node modules: npm ci, from the
# lock file alone, again only when the lock file has changed since.
after_packages() {
  [ "$job" = web-test ] || return 0
  local dir
  dir=$(cd "$(dirname "$0")/../tests/e2e_web" && pwd)
  cmp -s "$dir/package-lock.json" "$dir/node_modules/.zarvo-installed-lock" 2>/dev/null && return 0
  echo "install-deps: npm ci in $dir"
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 timeout -k 10 600 npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "install-deps: npm ci of tests/e2e_web/package-lock.json failed" >&2; exit 1; }
  cp "$dir/package-lock.json" "$dir/node_modules/.zarvo-installed-lock"
}
[ ${#missing[@]} -eq 0 ] && { after_packages; exit 0; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
wait_limit=${ZARVO_APT_LOCK_WAIT:-600}
deadline=$((SECONDS + wait_limit))
apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -q)

echo "Installing: ${missing[*]}"
# A package for another architecture needs that architecture added first.
for p in "${missing[@]}"; do
  case "$p" in *:*) ;; *) continue ;; esac
  arch=${p##*:}
  [ "$arch" = "$native" ] && continue
  if ! { echo "$native"; dpkg --print-foreign-architectures; } | grep -qx "$arch"; then
    echo "install-deps: adding the $arch architecture to dpkg (dpkg --add-architecture $arch); apt may now upgrade" \
      "some of this machine's own packages (libc6 among them) to the versions its $arch packages are built from"
    $sudo dpkg --add-architecture "$arch"
  fi
done
# apt-get update has no lock timeout of its own: it is tried again while
# the lock is held, every few seconds, until the deadline.
errors=$(mktemp "${TMPDIR:-/tmp}/zarvo-apt.XXXXXX")
trap 'rm -f "$errors"' EXIT
said=""
until "${apt[@]}" update 2>"$errors"; do
  if ! grep -q 'Could not get lock' "$errors" || [ $SECONDS -ge $deadline ]; then
    cat "$errors" >&2
    echo "install-deps: apt-get update failed" >&2
    exit 1
  fi
  if [ -z "$said" ]; then
    echo "install-deps: another package manager holds the package lists; waiting for it (up to ${wait_limit} s)"
    said=yes
  fi
  sleep 5
done
cat "$errors" >&2

# apt-get install waits for dpkg's lock itself, saying so while it waits.
remaining=$((deadline - SECONDS))
[ $remaining -lt 1 ] && remaining=1
"${apt[@]}" -o DPkg::Lock::Timeout="$remaining" install -y --no-install-recommends "${missing[@]}"
after_packages
