#!/usr/bin/env bash
# The real program with a real screen reader: Orca, as Debian ships it,
# speaking French through speech-dispatcher and espeak-ng into libao's null
# driver (no sound card needed), on Xvfb with a window manager (openbox), in
# a D-Bus session of its own with the accessibility bus, all in a private
# HOME. tests/orca_walk.py then walks through chapter 14 with the keyboard
# as a blind student would and checks what Orca says, from the utterances
# of Orca's debug log.
#   usage: tests/orca-on-x.sh PATH/TO/abrevel
# Exit status 77 (a skip) only where one of the programs cannot start.
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/abrevel-orca.XXXXXX")"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${ABREVEL_KEEP_ORCA_LOGS:-}" ] && { echo "logs kept in $work"; return; }
  rm -rf "$work"
}
trap cleanup EXIT
skip() {
  echo "SKIP: $*"
  exit 77
}

# ----- What the test needs ----------------------------------------------------------
for tool in orca speech-dispatcher openbox dbus-run-session xdotool; do
  command -v "$tool" >/dev/null ||
    skip "$tool is missing (tools/setup.sh installs orca, speech-dispatcher, espeak-ng, openbox, dbus-bin, xdotool)"
done
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null ||
  skip "the system's Python lacks pyatspi or speechd (python3-pyatspi, python3-speechd)"
modules=/usr/lib/speech-dispatcher-modules
[ -x "$modules/sd_espeak-ng" ] || skip "speech-dispatcher has no espeak-ng module (speech-dispatcher-espeak-ng)"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher="$candidate" && break
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher is missing (at-spi2-core)"
dbus-run-session -- true 2>"$work/dbus.log" || skip "no D-Bus session bus can start: $(cat "$work/dbus.log")"

# ----- A private HOME: speech into libao's null driver, in French -------------------
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "default_driver=null" >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
DefaultModule espeak-ng
DefaultLanguage "fr"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
Timeout 600
EOF
# Orca's own words in French (Python's gettext reads LANGUAGE), its voice
# French; no braille display to look for.
export LANGUAGE=fr
unset LC_ALL LC_MESSAGES
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'EOF'
{
  "general": {
    "enableBraille": false,
    "enableSound": false,
    "voices": {
      "default": {"established": true, "family": {"name": "", "lang": "fr", "dialect": ""}},
      "uppercase": {"average-pitch": 7.0},
      "hyperlink": {},
      "system": {}
    }
  },
  "profiles": {"default": {"profile": ["Default", "default"]}},
  "pronunciations": {},
  "keybindings": {}
}
EOF

# ----- The X server and its window manager ------------------------------------------
. "$here/real-program.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON NO_AT_BRIDGE

parent_app 14
cp "$app/TEMPO.SPC" "$work/expected.spc"
record 25 " 0" "$work/expected.spc"

dbus-run-session -- bash -c '
  set -u
  "$1" --launch-immediately >"$2/bus.log" 2>&1 &
  launcher=$!
  openbox --sm-disable >"$2/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    address="$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^ *string \"\(.*\)\"$/\1/p")"
    [ -n "$address" ] && break
    sleep 0.1
  done
  if [ -z "$address" ]; then
    echo "SKIP: the accessibility bus did not start:"
    sed "s/^/  /" "$2/bus.log"
    kill "$launcher" "$wm" 2>/dev/null
    exit 77
  fi
  /usr/bin/python3 "$3" "$4" "$2"
  result=$?
  kill "$wm" "$launcher" 2>/dev/null
  exit $result
' bash "$launcher" "$work" "$here/orca_walk.py" "$app" || exit $?

cmp "$app/TEMPO.SPC" "$work/expected.spc" ||
  { echo "FAIL: TEMPO.SPC is not the parent's file with \"NON\" and \" 0\"" >&2; exit 1; }
echo "ok: TEMPO.SPC: record 18 \"NON\", record 25 \" 0\""
