#!/usr/bin/env bash
# Runs a command with the kernel starting arm64 (aarch64) Linux programs
# through qemu-user, as binfmt_misc lets it: the tests of the arm64 build
# whose program starts another (the game its box program, a test its
# helper) need it, since qemu-user runs one program and the kernel starts
# the next. An entry that already does so (qemu-user-binfmt's) is used as
# it is; otherwise one of this run's own is registered and removed at the
# end, and binfmt_misc, when this script had to mount it, unmounted again.
# Needs root (or sudo) for that.
#   scripts/with-qemu.sh COMMAND...
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND..." >&2; exit 2; }
qemu=$(command -v qemu-aarch64) || { echo "with-qemu: qemu-aarch64 is missing (scripts/install-deps.sh arm64)" >&2; exit 1; }
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
misc=/proc/sys/fs/binfmt_misc
mounted=""
entry=""
undo() {
  if [ -n "$entry" ] && [ -e "$misc/$entry" ]; then echo -1 | $sudo tee "$misc/$entry" >/dev/null || true; fi
  if [ -n "$mounted" ]; then $sudo umount "$misc" || true; fi
}
trap undo EXIT
if [ ! -e "$misc/register" ]; then
  $sudo mount -t binfmt_misc binfmt_misc "$misc" ||
    { echo "with-qemu: binfmt_misc cannot be mounted on $misc, so arm64 programs cannot start others" >&2; exit 1; }
  mounted=yes
fi
# An ELF file for aarch64: 64 bits, little endian, an executable or a
# shared object (e_type 2 or 3), e_machine 183.
magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
existing=""
# Another run's own entry (zarvo-qemu-aarch64-PID) goes when that run ends,
# so only a lasting one (qemu-user-binfmt's) is taken as it is; two entries
# for the same programs do no harm, the kernel uses the first.
for f in "$misc"/*; do
  case "$f" in */register | */status | */zarvo-qemu-aarch64-*) continue ;; esac
  grep -qx enabled "$f" && grep -qx "magic 7f454c460201010000000000000000000200b700" "$f" && { existing=$f; break; }
done
if ! grep -qx enabled "$misc/status"; then
  echo "with-qemu: binfmt_misc is switched off on this machine ($misc/status), so arm64 programs cannot start others" >&2
  exit 1
elif [ -n "$existing" ]; then
  echo "with-qemu: binfmt_misc already starts arm64 programs ($existing)"
else
  entry=zarvo-qemu-aarch64-$$
  echo ":$entry:M::$magic:$mask:$qemu:" | $sudo tee "$misc/register" >/dev/null
  echo "with-qemu: arm64 programs start through $qemu until the command ends (binfmt_misc entry $entry)"
fi
status=0
"$@" || status=$?
exit $status
