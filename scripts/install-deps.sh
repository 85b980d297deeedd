#!/bin/bash
# Installs every Debian package the project needs to build and test all of
# it: the native build, the MinGW-w64 cross build of the stand-ins and Wine
# (with the i386 architecture) to run them, and LLVM for the release DLL in
# the simulator's ABI (clang-cl, lld-link, llvm-rc, llvm-dlltool; its tools
# also give the stand-ins that DLL's names). Installs only what is missing:
# once everything is there it needs neither root nor the network.
#   scripts/install-deps.sh [all|native]   (default: all; native leaves out MinGW, Wine, LLVM)
set -euo pipefail

which=${1:-all}
case "$which" in
  all|native) ;;
  *) echo "usage: scripts/install-deps.sh [all|native]" >&2; exit 2 ;;
esac

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive

native=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
        nlohmann-json3-dev libfreetype-dev libpng-dev libstb-dev fonts-liberation valgrind clang
        libclang-rt-14-dev clang-format-14 fp-utils libchm-bin)
win32=(g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386
       clang-14 lld-14 llvm-14)

[ "$which" = native ] && win32=()

missing=()
for package in "${native[@]}" "${win32[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null) || status=
  [ "${status:0:2}" = ii ] || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0
echo "install-deps: installing ${missing[*]}" >&2

if [ ${#win32[@]} -gt 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
