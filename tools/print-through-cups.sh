#!/usr/bin/env bash
# Prints chapters through a real CUPS queue as a user does, and checks what
# comes out of the printer's filter chain: the viewer started on an Xvfb
# display, its print button clicked, the printer dialog confirmed on a
# cups-pdf printer (a PostScript printer that writes PDF files). Each page
# must come out as text and shapes: fonts, and no picture as large as the
# page (a filter chain turns a page holding transparency into one).
#
#   sudo bash tools/print-through-cups.sh [CHAPTER...]    (default: 2 13 14)
#
# Needs cups, cups-pdf and cups-client (tools/setup.sh installs them) and
# root: it starts the scheduler and adds the queue "AbrevelPDF" when they
# are missing. The program is build/app/abrevel.
set -euo pipefail
cd "$(dirname "$0")/.."
exe="$(realpath build/app/abrevel)"
chapters=("$@")
((${#chapters[@]})) || chapters=(2 13 14)
work="$(mktemp -d "${TMPDIR:-/tmp}/abrevel-cups.XXXXXX")"
xvfb=""
viewer=""
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in lpadmin lpstat xdotool pdfimages pdffonts; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || fail "cups-pdf is not installed (tools/setup.sh installs it)"
if ! lpstat -r >/dev/null 2>&1; then
  command -v cupsd >/dev/null || fail "the CUPS scheduler is not installed"
  cupsd
  for _ in $(seq 50); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
fi
lpstat -p AbrevelPDF >/dev/null 2>&1 ||
  lpadmin -p AbrevelPDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null ||
  fail "cannot add the cups-pdf queue AbrevelPDF (run as root)"
# The dialog offers the default printer: this queue, for this program only.
export PRINTER=AbrevelPDF LPDEST=AbrevelPDF
# cups-pdf writes into the PDF folder of the job's owner.
outdir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"

. tests/real-program.sh
start_xvfb
export QT_QPA_PLATFORM=xcb

for chapter in "${chapters[@]}"; do
  work_chapter="$work/$chapter"
  mkdir "$work_chapter"
  (work="$work_chapter" exe="$exe" && parent_app "$chapter")
  app="$work_chapter/app"
  touch "$work/mark"
  (cd "$app" && exec ./abrevel) >"$work_chapter/viewer.log" 2>&1 &
  viewer=$!
  window=""
  for _ in $(seq 150); do
    window="$(xdotool search --onlyvisible --name '^Abrevel$' 2>/dev/null | head -n1)" || true
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "chapter $chapter: no viewer window"
  xdotool mousemove --window "$window" 720 16 click 1
  dialog=""
  for _ in $(seq 100); do
    dialog="$(xdotool search --onlyvisible --name "^Imprimer l'abrevel\$" 2>/dev/null)" || true
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "chapter $chapter: no printer dialog"
  sleep 0.5
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  printed=""
  for _ in $(seq 120); do
    printed="$(find "$outdir" -name '*.pdf' -newer "$work/mark" 2>/dev/null | head -n1)"
    [ -n "$printed" ] && break
    sleep 0.5
  done
  [ -n "$printed" ] || fail "chapter $chapter: nothing came out of the queue in 60 s"
  sleep 1 # the backend finishes writing
  kill "$viewer" 2>/dev/null || true
  wait "$viewer" 2>/dev/null || true
  viewer=""

  # page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...,
  # or [inline] for the object and its ID
  largest="$(pdfimages -list "$printed" 2>/dev/null | awk 'NR > 2 {
      x = $11 == "[inline]" ? $12 : $13; y = $11 == "[inline]" ? $13 : $14
      if (x > 0 && y > 0) { area = ($4 / x) * ($5 / y); if (area > max) max = area } }
      END { printf "%.2f", max }')"
  fonts="$(pdffonts "$printed" 2>/dev/null | tail -n +3 | wc -l)"
  echo "chapter $chapter: $printed: $fonts font(s), largest picture $largest square inches"
  [ "$fonts" -ge 1 ] || fail "chapter $chapter: no text on the printed page"
  awk -v a="$largest" 'BEGIN { exit !(a < 0.25 * 8.27 * 11.69) }' ||
    fail "chapter $chapter: the printed page is one picture"
done
echo "ok: every page reached the printer as text and shapes"
