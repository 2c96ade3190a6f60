# Fetches the upstream tarballs of Debian's own source packages, for the
# scripts that build a library for another system (build-windows-deps.sh,
# build-web-deps.sh). Sourced, not run. The caller defines `say`.
#
# The sources come through a private deb-src list (the system's package
# lists are left alone): apt checks the signature of the Sources index, and
# every file is checked against the SHA-256 that index gives. Only the
# upstream tarball is used; Debian's patches are for its own Linux build.

# The Debian source version of a package installed for this machine's own
# architecture (or for all). A package installed for several architectures
# has a line for each, and a foreign one (libsdl2-dev:arm64 beside the
# native) must not be read into the version.
source_version() {
  local version
  version=$(dpkg-query -W -f='${Architecture} ${db:Status-Status} ${source:Version}\n' "$1" 2>/dev/null |
    awk -v native="$(dpkg --print-architecture)" '($1 == native || $1 == "all") && $2 == "installed" { print $3; exit }')
  [ -n "$version" ] || { say "$1 is not installed (scripts/install-deps.sh)"; exit 1; }
  echo "$version"
}

# Ends the script answering the prefix when a finished build is kept
# there. Otherwise makes the scratch folder `work` (removed when the script
# ends) and reads the Sources index into it.
start_build() {
  if [ -f "$1/.complete" ]; then
    echo "$1"
    exit 0
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-deps.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  debian_sources_update
}

# Reads the Sources index of the repositories the system's binary lists
# come from into $work/apt.
debian_sources_update() {
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg signed=""
  [ -f "$keyring" ] && signed="[signed-by=$keyring] "
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u |
    while read -r uri suite; do
      echo "deb-src ${signed}$uri $suite main"
    done >"$work/apt/sources.list"
  [ -s "$work/apt/sources.list" ] || { say "the system lists no Debian repository to take sources from"; exit 1; }
  apt_private=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o APT::Sandbox::User=root)
  say "reading Debian's Sources index"
  "${apt_private[@]}" update >"$work/apt-update.log" 2>&1 ||
    { cat "$work/apt-update.log" >&2; say "apt-get update of the deb-src list failed"; exit 1; }
}

# Fetches the upstream tarball of a source package, checked against the
# index's SHA-256, and unpacks it; prints the folder.
fetch_upstream() {
  local package=$1 version=$2 uri name size hash
  read -r uri name size hash < <("${apt_private[@]}" source --print-uris "$package=$version" 2>/dev/null |
    grep -E "^'.*\.orig\.tar\.[a-z0-9]+' " | head -n 1) ||
    { say "no upstream tarball of $package $version in the Sources index"; exit 1; }
  uri=${uri//\'/}
  case "$hash" in SHA256:*) ;; *) say "$name has no SHA-256 in the index ($hash)"; exit 1 ;; esac
  say "fetching $name"
  /usr/lib/apt/apt-helper download-file "$uri" "$work/src/$name" "$hash" >"$work/fetch-$package.log" 2>&1 ||
    { cat "$work/fetch-$package.log" >&2; say "downloading $name failed"; exit 1; }
  mkdir -p "$work/src/$package"
  tar -xf "$work/src/$name" -C "$work/src/$package" --strip-components=1
  echo "$work/src/$package"
}
