# Checks of an installed game, shared by the install and package tests.
# Sourced after x_windows.sh; the script defines fail().

# The command $root/$bindir/zarvo is a relative link that leads to the
# program $root/$libdir/zarvo.
check_command_link() {  # root bindir libdir
  local link
  link=$(readlink "$1/$2/zarvo") || fail "$2/zarvo is not a link"
  case "$link" in /*) fail "the command links to an absolute path: $link" ;; esac
  [ "$(cd "$1/$2" && readlink -f zarvo)" = "$(realpath "$1/$3")/zarvo" ] || fail "$2/zarvo does not lead to $3/zarvo"
}

# What the desktop reads, under the share folder given: the icons (PNG of
# their size, with alpha), the desktop entry, the AppStream metadata and the
# manual page, each passed by its own checker.
check_desktop_files() {  # share folder
  local share=$1 side line page warnings
  for side in 32 256; do
    # ImageMagick 6 says "srgba", 7 "srgba 4.0".
    [[ "$(identify -format '%m %wx%h %[channels]' "$share/icons/hicolor/${side}x${side}/apps/zarvo.png")" == \
      "PNG ${side}x${side} srgba"* ]] || fail "the ${side}x${side} icon is not a PNG of that size with alpha"
  done
  local entry="$share/applications/zarvo.desktop"
  desktop-file-validate "$entry" >&2 || fail "desktop-file-validate finds fault with $entry"
  for line in '[Desktop Entry]' 'Type=Application' 'Name=Zarvo' 'Exec=zarvo' 'Icon=zarvo' 'Categories=Game;LogicGame;'; do
    grep -qxF "$line" "$entry" || fail "the desktop entry has no line $line"
  done
  # An error fails; warnings are shown. AppStream 1.0 (Debian 13) warns
  # that there is no homepage, which the game does not have.
  local report
  report=$(appstreamcli validate --no-net "$share/metainfo/org.zarvo.Zarvo.metainfo.xml" 2>&1) || true
  echo "$report" >&2
  if grep -q '^E:' <<<"$report"; then fail "appstreamcli finds fault with the AppStream metadata"; fi
  page=$(find "$share/man/man6" -name 'zarvo.6*')
  [ -n "$page" ] || fail "no manual page zarvo.6"
  # As lintian reads a manual page: any warning from man is a fault.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page: $warnings"
}

# Plays the installed game, started as $zarvo from a folder of its own:
# the full-screen picture checked against the data in $data, then Esc.
play_installed() {
  mkdir "$work/elsewhere"
  cd "$work/elsewhere"
  start_playing
  quit_with_escape
  cd "$work"
}
