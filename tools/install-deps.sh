#!/bin/sh
# Installs the Debian packages that are not installed yet: with apt-get as root, through sudo
# otherwise, or prints the apt-get line and stops.
#
#   install-deps.sh PKG... [--optional PKG...]
#       The packages after --optional are tried with the rest; when they cannot be installed the
#       others are installed alone, and the script names what is missing and succeeds.
#   install-deps.sh --list NAME...
#       Prints the packages of the named lists of tools/packages.mk (build test web npm fuzz).
set -u
here=$(dirname "$0")

if [ "${1:-}" = "--list" ]; then
  shift
  all=""
  for name in "$@"; do
    upper=$(printf '%s' "$name" | tr a-z A-Z)
    list=$(sed -n "s/^${upper}_PACKAGES *:= *//p" "$here/packages.mk")
    [ -n "$list" ] || { echo "install-deps.sh: no list $name in $here/packages.mk" >&2; exit 2; }
    all="$all $list"
  done
  echo $all
  exit 0
fi

missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || printf ' %s' "$p"
  done
}
required="" optional=""
while [ $# -gt 0 ]; do
  case $1 in
    --optional) shift; optional="$optional $*"; break ;;
    *) required="$required $1" ;;
  esac
  shift
done
need=$(missing $required)
want=$(missing $optional)
[ -z "$need$want" ] && exit 0

updated=0
apt_install() {
  if [ "$(id -u)" = 0 ]; then run=""
  elif command -v sudo >/dev/null 2>&1; then run="sudo"
  else return 3
  fi
  if [ $updated = 0 ]; then $run apt-get update || return 1; updated=1; fi
  $run env DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
}

echo "Installing Debian packages:$need$want"
apt_install $need $want && exit 0
status=$?
if [ -n "$need" ]; then
  # Without the optional ones when they were what failed.
  if [ -z "$want" ] || [ $status = 3 ] || ! apt_install $need; then
    echo "Please run: apt-get install -y$need$want" >&2
    exit 1
  fi
fi
# The tests that need the rest skip, and make test names them at its end.
still=$(missing $optional)
echo "Could not install:$still (the tests that need them skip; apt-get install -y$still)" >&2
exit 0
