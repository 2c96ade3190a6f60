#!/usr/bin/env bash
# Runs `make test` from a clean clone inside a minimal Debian chroot, the way
# a new machine meets the project: nothing but the base system,
# build-essential and git; make test installs the rest itself.
#   scripts/fresh-debian.sh [--again] SUITE [COMMAND...]
# SUITE is a Debian suite (bookworm, trixie, ...). COMMAND, run in the clone
# inside the chroot, is `make test` unless given. The clone is of HEAD of the
# checkout this script lives in. A developers' tool, not part of make test:
# it needs root (or sudo), debootstrap, and the network to Debian's mirror.
#
# The base system is made once per suite and kept as a tarball under
# ZARVO_FRESH_DIR (default /var/tmp/zarvo-fresh); every run unpacks it into
# a new root, so no run sees what an earlier one installed. --again runs the
# command in the root and clone the last run left, to look into a failure.
set -euo pipefail

again=""
if [ "${1:-}" = "--again" ]; then
  again=yes
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--again] SUITE [COMMAND...]" >&2
  exit 2
fi
suite=$1
shift
command=("$@")
[ ${#command[@]} -eq 0 ] && command=(make test)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
store=${ZARVO_FRESH_DIR:-/var/tmp/zarvo-fresh}
mirror=${ZARVO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=$store/$suite-base.tar
root=$store/$suite-root

$sudo mkdir -p "$store"
if ! command -v debootstrap >/dev/null; then
  echo "fresh-debian: installing debootstrap"
  # Two runs started side by side (one per suite) both come here: the
  # second waits for the first's lock instead of failing on it.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 debootstrap
fi

if [ ! -f "$base" ]; then
  echo "fresh-debian: making the $suite base system (minbase + build-essential, git)"
  stage=$store/$suite-stage
  $sudo rm -rf "$stage"
  $sudo debootstrap --variant=minbase --include=build-essential,git "$suite" "$stage" "$mirror"
  $sudo tar -C "$stage" -cf "$base.part" .
  $sudo mv "$base.part" "$base"
  $sudo rm -rf "$stage"
fi

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    $sudo umount -l "${mounted[$i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT
mount_in() {  # mount_in TARGET mount-arguments...
  local target=$1
  shift
  $sudo mkdir -p "$target"
  $sudo mount "$@" "$target"
  mounted+=("$target")
}

if mountpoint -q "$root/proc" 2>/dev/null; then
  echo "fresh-debian: $root is in use by another run" >&2
  exit 1
fi
if [ -n "$again" ]; then
  [ -d "$root/root/zarvo" ] || { echo "fresh-debian: no earlier $suite run in $root" >&2; exit 1; }
else
  echo "fresh-debian: a new $suite root in $root"
  $sudo rm -rf "$root"
  $sudo mkdir -p "$root"
  $sudo tar -C "$root" -xf "$base"
fi
mount_in "$root/proc" -t proc proc
mount_in "$root/sys" -t sysfs sysfs
mount_in "$root/dev" --bind /dev
mount_in "$root/dev/pts" --bind /dev/pts
mount_in "$root/dev/shm" -t tmpfs tmpfs
$sudo cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The network's own certificate authorities go in beside its resolver: a
# machine on this network trusts them, and npm reaches its registry (the
# browser tests' node modules) only through them. ca-certificates, once
# installed there, adds them to the root's store.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  $sudo mkdir -p "$root/usr/local/share/ca-certificates"
  $sudo cp -L /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  if [ -x "$root/usr/sbin/update-ca-certificates" ]; then
    $sudo chroot "$root" /usr/sbin/update-ca-certificates >/dev/null
  fi
fi

if [ -z "$again" ]; then
  $sudo git clone -q --no-hardlinks "$repo" "$root/root/zarvo"
  echo "fresh-debian: running '${command[*]}' in a clean clone of $(git -C "$repo" rev-parse --short HEAD) on $suite"
else
  echo "fresh-debian: running '${command[*]}' again in the last $suite run's clone"
fi
quoted=$(printf '%q ' "${command[@]}")
$sudo chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c "cd /root/zarvo && $quoted"
