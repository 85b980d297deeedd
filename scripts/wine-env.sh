# Sourced by the Wine scripts: the environment of every Wine run of the
# project. WINEPREFIX defaults to a prefix inside the win32 build tree.
: "${PALVANE_WIN32_BUILD:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/win32}"
export WINEPREFIX="${WINEPREFIX:-$PALVANE_WIN32_BUILD/wineprefix}"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko installers, no browser for ShellExecute.
export WINEDLLOVERRIDES="mscoree,mshtml=;winebrowser.exe=d"
# A headless run must never reach a real display.
unset DISPLAY WAYLAND_DISPLAY
