#!/usr/bin/env bash
# The page at any size: the real program, started as the parent starts it,
# with a window manager (openbox) on Xvfb screens of 800 × 480, 1024 × 600
# and 1920 × 1080 pixels, each at a device pixel ratio of 1 and of 2
# (QT_SCALE_FACTOR=2). On each screen:
#  - the window lies on the screen, and so does the whole page;
#  - a screenshot of the screen (import -window root) holds, centred in the
#    window, the page the program renders itself at the same scale
#    (--render-screen 1401 --scale K), to the pixel;
#  - a click on the next arrow (xdotool) shows screen 1402, Left gives back
#    1401;
#  - F11 fills the screen with the page scaled to it; Ctrl++ enlarges it
#    (its top left shown after Home, its foot after End), Ctrl+0 fits it
#    again, Escape gives back the window as it was;
#  - a click on the close button ends the viewer with TEMPO.SPC written as
#    a close leaves it.
#   usage: tests/page-at-any-size-on-x.sh PATH/TO/abrevel
# Exit status 77 (a skip) only where Xvfb cannot start.
set -euo pipefail
exe="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/abrevel-size.XXXXXX")"
xvfb=""
wm=""
viewer=""
stop_all() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  viewer="" wm="" xvfb=""
}
cleanup() {
  stop_all
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/viewer.log" ] && { echo "--- the viewer's output:" >&2; cat "$work/viewer.log" >&2; }
  [ -f "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/abrevel-size-failed.png" &&
    echo "--- the last screenshot: ${TMPDIR:-/tmp}/abrevel-size-failed.png" >&2
  exit 1
}

for tool in xdotool xprop xwininfo import convert compare identify openbox; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
. "$(dirname "${BASH_SOURCE[0]}")/real-program.sh"

parent_app 14
cp "$app/TEMPO.SPC" "$work/parent.spc"
cp "$app/TEMPO.SPC" "$work/expected.spc"
record 18 "NON" "$work/expected.spc"
record 25 " 0" "$work/expected.spc"

# The window's client area in device pixels on the screen: X, Y, WIDTH,
# HEIGHT (from xwininfo: under a window manager's frame xdotool counts the
# frame's offset twice).
geometry() {
  local info
  info="$(xwininfo -id "$window")"
  X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
}

# The device pixels per page pixel of a client area W × H at a device pixel
# ratio R and a zoom Z, as the window reckons it: the page (784 × 561) fitted
# to the client area in the window's own pixels, kept at its own size with
# less than 5 % to spare, times the zoom. A side of an odd number of device
# pixels at ratio 2 is half a pixel either way: both are given; above a
# ratio of 1 one device pixel is kept spare.
scales() { # scales W H R Z
  for w in $(($1 / $3)) $((($1 + $3 - 1) / $3)); do
    for h in $(($2 / $3)) $((($2 + $3 - 1) / $3)); do
      awk -v w="$w" -v h="$h" -v r="$3" -v z="$4" 'BEGIN {
        if (r != 1) { w -= 1 / r; h -= 1 / r }
        f = w / 784; if (h / 561 < f) f = h / 561
        if (f >= 1 && f < 1.05) f = 1
        printf "%.15f\n", f * z * r }'
    done
  done | sort -u
}

# Where a side of P page pixels lies on a client side of C pixels: centred
# where it fits, otherwise from its start (top) or its end (bottom).
place() { # place P C (start|end)
  if [ "$1" -le "$2" ]; then
    echo $((($2 - $1) / 2))
  elif [ "$3" = start ]; then
    echo 0
  else
    echo $(($2 - $1))
  fi
}

# Waits until the screen shows screen CODE as the page, at zoom Z, scrolled
# to its start or end where it is larger than the window: the part of the
# window it covers is, to the pixel, the program's own render of it at the
# window's scale. Sets K, pageX, pageY, pageW, pageH (on the screen).
expect_page() { # expect_page WHAT CODE ZOOM (start|end)
  local tries k dx dy x0 y0 vx vy vw vh seen=""
  for tries in $(seq 40); do
    geometry
    import -window root "$work/shot.png" 2>/dev/null
    for k in $(scales "$WIDTH" "$HEIGHT" "$ratio" "$3"); do
      [ -f "$work/ref-$2-$k.png" ] ||
        env -u QT_SCALE_FACTOR "$exe" --app-folder "$app" --render-screen "$2" \
          "$work/ref-$2-$k.png" --scale "$k" || fail "$1: no render at scale $k"
      read -r pageW pageH < <(identify -format '%w %h\n' "$work/ref-$2-$k.png")
      x0=$(place "$pageW" "$WIDTH" "$4") y0=$(place "$pageH" "$HEIGHT" "$4")
      # The part of the page in the window.
      vx=$((x0 < 0 ? -x0 : 0)) vy=$((y0 < 0 ? -y0 : 0))
      vw=$((pageW - vx < WIDTH ? pageW - vx : WIDTH))
      vh=$((pageH - vy < HEIGHT ? pageH - vy : HEIGHT))
      convert "$work/ref-$2-$k.png" -crop "${vw}x${vh}+$vx+$vy" +repage "$work/ref.png"
      for dx in 0 -1 1; do
        for dy in 0 -1 1; do
          local sx=$((X + x0 + vx + dx)) sy=$((Y + y0 + vy + dy))
          ((sx >= 0 && sy >= 0)) || continue
          convert "$work/shot.png" -crop "${vw}x${vh}+$sx+$sy" +repage "$work/part.png"
          local differ
          differ="$(compare -metric AE "$work/part.png" "$work/ref.png" null: 2>&1)" || true
          if [ "$differ" = 0 ]; then
            K="$k" pageX=$((X + x0 + dx)) pageY=$((Y + y0 + dy))
            echo "ok: $size at ratio $ratio: $1: screen $2, ${pageW}x$pageH at" \
              "$pageX,$pageY, scale $k, the program's own render to the pixel"
            return
          fi
          seen="$seen ${differ%% *}"
        done
      done
    done
    kill -0 "$viewer" 2>/dev/null || fail "$size at ratio $ratio: $1: the viewer ended"
    sleep 0.25
  done
  fail "$size at ratio $ratio: $1: the screen never showed screen $2 as rendered at the" \
    "window's scale (${WIDTH}x$HEIGHT at $X,$Y; pixels differing:$seen)"
}

# A page pixel's place on the screen, with the page where expect_page found it.
on_page() { # on_page X Y
  awk -v x="$1" -v y="$2" -v k="$K" -v px="$pageX" -v py="$pageY" \
    'BEGIN { printf "%d %d\n", px + x * k, py + y * k }'
}
key() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers "$1"
}

for size in 800x480 1024x600 1920x1080; do
  for ratio in 1 2; do
    screenW=${size%x*} screenH=${size#*x}
    start_xvfb "$size"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
      fail "$size: openbox did not start: $(cat "$work/openbox.log")"

    cp "$work/parent.spc" "$app/TEMPO.SPC"
    (cd "$app" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$ratio" exec ./abrevel) \
      >"$work/viewer.log" 2>&1 &
    viewer=$!
    # The viewer's window, from the tree of the screen's windows.
    window=""
    for _ in $(seq 150); do
      window="$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Abrevel\":" { print $1; exit }')" ||
        true
      if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable'; then
        break
      fi
      window=""
      kill -0 "$viewer" 2>/dev/null || fail "$size at ratio $ratio: the viewer ended at once"
      sleep 0.2
    done
    [ -n "$window" ] || fail "$size at ratio $ratio: no window named Abrevel after 30 s; the" \
      "screen's windows: $(xwininfo -root -tree 2>&1 | grep -v '^ *$' | head -n 30)"

    expect_page "opened" 1401 1 start
    ((X >= 0 && Y >= 0 && X + WIDTH <= screenW && Y + HEIGHT <= screenH)) ||
      fail "$size at ratio $ratio: the window (${WIDTH}x$HEIGHT at $X,$Y) leaves the screen"
    ((pageX >= X && pageY >= Y && pageX + pageW <= X + WIDTH && pageY + pageH <= Y + HEIGHT)) ||
      fail "$size at ratio $ratio: the page is not whole in the window"
    opened="$X $Y $WIDTH $HEIGHT"

    # The next arrow's centre: the arrows' frame at (335, 526) on the page,
    # the next arrow 80 pixels into it, 32 pixels square.
    read -r ax ay < <(on_page $((335 + 80 + 16)) $((526 + 16)))
    xdotool mousemove "$ax" "$ay" click 1
    xdotool mousemove 0 0
    expect_page "next arrow clicked" 1402 1 start
    key Left
    expect_page "Left" 1401 1 start

    key F11
    expect_page "F11, full screen" 1401 1 start
    [ "$X $Y $WIDTH $HEIGHT" = "0 0 $screenW $screenH" ] ||
      fail "$size at ratio $ratio: F11: the window is ${WIDTH}x$HEIGHT at $X,$Y"
    key ctrl+plus
    key Home
    expect_page "Ctrl++ and Home" 1401 1.25 start
    key End
    expect_page "End" 1401 1.25 end
    key ctrl+0
    expect_page "Ctrl+0" 1401 1 start
    key Escape
    expect_page "Escape" 1401 1 start
    [ "$X $Y $WIDTH $HEIGHT" = "$opened" ] ||
      fail "$size at ratio $ratio: Escape: the window is ${WIDTH}x$HEIGHT at $X,$Y, not as opened"

    # The close button's centre, at (744, 4) on the band, 32 pixels square.
    read -r cx cy < <(on_page $((744 + 16)) $((4 + 16)))
    xdotool mousemove "$cx" "$cy" click 1
    for _ in $(seq 100); do
      kill -0 "$viewer" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$viewer" 2>/dev/null && fail "$size at ratio $ratio: the close button did not close"
    status=0
    wait "$viewer" || status=$?
    viewer=""
    [ "$status" -eq 0 ] || fail "$size at ratio $ratio: the viewer ended with status $status"
    cmp "$app/TEMPO.SPC" "$work/expected.spc" ||
      fail "$size at ratio $ratio: TEMPO.SPC is not as a close leaves it"
    echo "ok: $size at ratio $ratio: closed with its close button, TEMPO.SPC written"
    stop_all
    rm -f "$work"/ref-*.png
  done
done
