#!/usr/bin/env bash
# Measures the viewer's speed beside its floors and prints one table.
#
#   1. builds the viewer, the benchmark program and the floor program in
#      Release (build-release/);
#   2. runs the benchmark program (bench/bench.cpp): warm repaint of every
#      screen against the decode of the same screen saved as PNG, page turns,
#      the screen drawn as --render-screen draws it at scale 1 and 2,
#      chapters and the course printed to PDF, the recording pass; and the cold first
#      repaint of a process for every screen (median of $COLD runs);
#   3. times whole processes with hyperfine: `abrevel --render-screen CODE`
#      against the floor program (Qt started, the screen's PNG decoded and
#      written back as PNG), in alternated rounds, and the peak resident
#      memory of both with /usr/bin/time (median of $MEMORY runs), with
#      `abrevel --render-screen CODE --scale 2` in the same rounds; and
#      `abrevel --print-chapter N` for every chapter and `abrevel
#      --print-course`, with the size of each PDF file and the largest image
#      in it (pdfimages), as a share of the page's area.
#
# Then, with --check, one line for each goal: the worst screen or chapter
# and its figure, met or missed; the status is 1 when a goal is missed.
# With --readme, the tables are printed as the README's Performance
# section shows them (fewer columns, dated), ready to paste there.
#
# Usage: tools/bench.sh [--check] [--readme] [RUNS]
#   RUNS      whole-process runs each, default 20
#   SCREENS   (environment) the screens to measure, default every screen,
#             e.g. SCREENS="502 602 1001"
#   CHAPTERS  (environment) the chapters to print, default 1 to 19
set -euo pipefail
cd "$(dirname "$0")/.."
check=0 readme=0
while (($#)); do
  case $1 in
  --check) check=1 ;;
  --readme) readme=1 ;;
  -*)
    echo "bench.sh: unknown option $1 (usage: tools/bench.sh [--check] [--readme] [RUNS])" >&2
    exit 2
    ;;
  *) break ;;
  esac
  shift
done
runs=${1:-20}
COLD=${COLD:-5}
MEMORY=${MEMORY:-5}

need=()
for p in libbenchmark-dev hyperfine time python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
bash tools/setup.sh --no-build >/dev/null # the viewer's own packages
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$(nproc)" --target abrevel abrevel_bench abrevel_floor >/dev/null

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
app=build-release/app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

chapters=${CHAPTERS:-$(seq 1 19)}
filter=.
if [ -n "${SCREENS:-}" ] || [ -n "${CHAPTERS:-}" ]; then
  # The chosen screens and chapters only; the course whenever every chapter
  # is printed.
  screens=${SCREENS:-[0-9]+}
  filter="^(Repaint|DecodePng|PageTurn|Render)/($(echo $screens | tr ' ' '|'))(/|$)"
  filter+="|^(PrintChapter|RecordChapter)/($(echo $chapters | tr ' ' '|'))$"
  [ -n "${CHAPTERS:-}" ] || filter+="|^PrintCourse$"
fi
echo "In process (Google Benchmark)..." >&2
build-release/abrevel_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.1 --benchmark_format=json --benchmark_filter="$filter" >"$work/bench.json"

codes=$(grep -o '"Repaint/[0-9]*_median"' "$work/bench.json" | grep -o '[0-9]\+' | sort -n | uniq)
echo "Cold first repaints..." >&2
for code in $codes; do
  for _ in $(seq "$COLD"); do
    echo "$code $(build-release/abrevel_bench --cold "$code")"
  done
done >"$work/cold.txt"

echo "Whole processes (hyperfine, $runs runs each, alternated with the floor)..." >&2
for code in $codes; do
  "$app/abrevel" --app-folder "$app" --render-screen "$code" "$work/$code.png"
  # Short rounds of both commands, one after the other, so that the
  # machine's drift during the run falls on the viewer and the floor alike.
  for round in $(seq $(((runs + 1) / 2))); do
    hyperfine -N -w 1 -r 2 --export-json "$work/render-$code-$round.json" \
      "$app/abrevel --app-folder $app --render-screen $code $work/out-a.png" \
      "build-release/abrevel_floor $work/$code.png $work/out-b.png" \
      "$app/abrevel --app-folder $app --render-screen $code $work/out-c.png --scale 2" \
      >/dev/null 2>&1
  done
  for run in $(seq "$MEMORY"); do
    /usr/bin/time -f '%M' -o "$work/mem-$code-a-$run" \
      "$app/abrevel" --app-folder "$app" --render-screen "$code" "$work/out-a.png"
    /usr/bin/time -f '%M' -o "$work/mem-$code-b-$run" \
      build-release/abrevel_floor "$work/$code.png" "$work/out-b.png"
  done
done
# The largest image of a PDF file, as a share of an A4 page (8.27 × 11.69 in).
largest_image() {
  pdfimages -list "$1" | awk 'NR > 2 { a = ($4 / $13) * ($5 / $14) / (8.27 * 11.69); if (a > m) m = a }
                              END { printf "%.3f\n", m }'
}
for chapter in $chapters; do
  hyperfine -N -w 1 -r "$runs" --export-json "$work/print-$chapter.json" \
    "$app/abrevel --app-folder $app --print-chapter $chapter $work/ch$chapter.pdf" >/dev/null 2>&1
  echo "$(stat -c %s "$work/ch$chapter.pdf") $(largest_image "$work/ch$chapter.pdf")" >"$work/pdf-$chapter.txt"
done
if [ -z "${CHAPTERS:-}" ]; then
  hyperfine -N -w 1 -r "$runs" --export-json "$work/print-course.json" \
    "$app/abrevel --app-folder $app --print-course $work/course.pdf" >/dev/null 2>&1
  echo "$(stat -c %s "$work/course.pdf") $(largest_image "$work/course.pdf")" >"$work/pdf-course.txt"
fi

python3 - "$work" "$check" "$readme" <<'PY'
import json, statistics, sys, glob, os, datetime
work, check, readme = sys.argv[1], sys.argv[2] == "1", sys.argv[3] == "1"
bench = json.load(open(f"{work}/bench.json"))["benchmarks"]
def med(name):
    for b in bench:
        if b["name"] == name + "_median":
            scale = {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
            return b["real_time"] * scale
    return None
cold = {}
for line in open(f"{work}/cold.txt"):
    code, ms = line.split()
    cold.setdefault(int(code), []).append(float(ms) * 1000)

screens = []
for code in sorted(cold):
    rep, dec = med(f"Repaint/{code}"), med(f"DecodePng/{code}")
    turn = med(f"PageTurn/{code}")
    r1, r2 = med(f"Render/{code}/1"), med(f"Render/{code}/2")
    times = ([], [], [])
    for round in glob.glob(f"{work}/render-{code}-*.json"):
        for mine, result in zip(times, json.load(open(round))["results"]):
            mine.extend(result["times"])
    a, b = statistics.median(times[0]) * 1000, statistics.median(times[1]) * 1000
    c = statistics.median(times[2]) * 1000
    def peak(which):
        return int(statistics.median(
            int(open(f).read().split()[-1]) for f in glob.glob(f"{work}/mem-{code}-{which}-*")))
    screens.append(dict(code=code, rep=rep, dec=dec, turn=turn, cold=statistics.median(cold[code]),
                        a=a, b=b, c=c, ma=peak("a"), mb=peak("b"), r1=r1, r2=r2))

chapters = []
for chapter in range(1, 20):
    p = med(f"PrintChapter/{chapter}")
    if p is None or not os.path.exists(f"{work}/print-{chapter}.json"):
        continue
    whole = json.load(open(f"{work}/print-{chapter}.json"))["results"][0]["median"] * 1000
    size, image = open(f"{work}/pdf-{chapter}.txt").read().split()
    chapters.append(dict(chapter=chapter, p=p, whole=whole, size=int(size), image=float(image),
                         record=med(f"RecordChapter/{chapter}")))
course = None
if os.path.exists(f"{work}/print-course.json"):
    whole = json.load(open(f"{work}/print-course.json"))["results"][0]["median"] * 1000
    size, image = open(f"{work}/pdf-course.txt").read().split()
    course = dict(p=med("PrintCourse"), whole=whole, size=int(size), image=float(image))

def images_text(share):
    return "none" if share == 0 else f"the largest {share:.3f} of the page"

def turn_text(s):
    return "—" if s["turn"] is None else f"{s['turn']:.0f}"

if readme:
    print(f"Measured on {datetime.date.today().isoformat()} with `tools/bench.sh`.")
    print()
    print("| screen | warm repaint µs | PNG decode µs | ratio (≤ 0.5) | cold repaint µs (< 16 700) | page turn µs (< 8 000) | --render-screen ms | floor ms | ratio (≤ 1.1) | peak KiB | floor KiB | ratio (≤ 1.3) | --scale 2 ms | ratio (≤ 4) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for s in screens:
        print(f"| {s['code']} | {s['rep']:.0f} | {s['dec']:.0f} | {s['rep']/s['dec']:.2f} | {s['cold']:.0f} | "
              f"{turn_text(s)} | {s['a']:.1f} | {s['b']:.1f} | {s['a']/s['b']:.2f} | {s['ma']} | {s['mb']} | "
              f"{s['ma']/s['mb']:.2f} | {s['c']:.1f} | {s['c']/s['a']:.2f} |")
    print()
    print("| chapter | whole process ms (< 300) | PDF KiB | images |")
    print("|---|---|---|---|")
    for c in chapters:
        print(f"| {c['chapter']} | {c['whole']:.0f} | {c['size'] / 1024:.0f} | {images_text(c['image'])} |")
    if course:
        print()
        print("| course | whole process ms (< 1500) | PDF KiB (≤ 1536) | images |")
        print("|---|---|---|---|")
        print(f"| 19 chapters | {course['whole']:.0f} | {course['size'] / 1024:.0f} | {images_text(course['image'])} |")
else:
    print("| screen | warm repaint µs | PNG decode µs | ratio (≤ 0.5) | cold repaint µs (< 16 700) | page turn µs (< 8 000) | --render-screen ms | floor ms | ratio (≤ 1.1) | peak KiB | floor KiB | ratio (≤ 1.3) | --scale 2 ms | ratio to scale 1 (≤ 4) | drawn at scale 1 µs | at scale 2 µs | ratio |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for s in screens:
        print(f"| {s['code']} | {s['rep']:.0f} | {s['dec']:.0f} | {s['rep']/s['dec']:.2f} | {s['cold']:.0f} | "
              f"{turn_text(s)} | {s['a']:.1f} | {s['b']:.1f} | {s['a']/s['b']:.2f} | {s['ma']} | {s['mb']} | {s['ma']/s['mb']:.2f} | "
              f"{s['c']:.1f} | {s['c']/s['a']:.2f} | {s['r1']:.0f} | {s['r2']:.0f} | {s['r2']/s['r1']:.2f} |")
    print()
    print("| chapter | printed, in process ms | whole process ms (< 300) | PDF KiB | largest image / page | recording pass µs |")
    print("|---|---|---|---|---|---|")
    for c in chapters:
        print(f"| {c['chapter']} | {c['p'] / 1000:.0f} | {c['whole']:.0f} | {c['size'] / 1024:.0f} | {c['image']:.3f} | {c['record']:.0f} |")
    if course:
        print()
        print("| course | printed, in process ms | whole process ms (< 1500) | PDF KiB (≤ 1536) | largest image / page |")
        print("|---|---|---|---|---|")
        print(f"| 19 chapters | {course['p'] / 1000:.0f} | {course['whole']:.0f} | {course['size'] / 1024:.0f} | {course['image']:.3f} |")

if check:
    # One line per goal: the worst screen (or chapter) and its figure.
    missed = 0
    def verdict(goal, ok, worst):
        global missed
        missed += not ok
        print(f"{'met   ' if ok else 'MISSED'}  {goal}: {worst}")
    def worst(rows, key):
        rows = [r for r in rows if key(r) is not None]
        return max(rows, key=key) if rows else None
    print()
    if screens:
        w = worst(screens, lambda s: s["rep"] / s["dec"])
        verdict("warm repaint ≤ 0.5 × PNG decode", w["rep"] / w["dec"] <= 0.5,
                f"worst {w['code']}, {w['rep'] / w['dec']:.2f} × ({w['rep']:.0f} µs)")
        w = worst(screens, lambda s: s["turn"])
        if w:
            verdict("page turn < 8 ms", w["turn"] < 8000, f"worst {w['code']}, {w['turn'] / 1000:.2f} ms")
        w = worst(screens, lambda s: s["cold"])
        verdict("cold first repaint < 16.7 ms", w["cold"] < 16700, f"worst {w['code']}, {w['cold'] / 1000:.2f} ms")
        ratios = [s["a"] / s["b"] for s in screens]
        m = statistics.median(ratios)
        verdict("--render-screen ≤ 1.1 × floor, median over the screens", m <= 1.1, f"{m:.2f} ×")
        w = worst(screens, lambda s: s["a"] / s["b"])
        verdict("--render-screen ≤ 1.2 × floor, worst screen", w["a"] / w["b"] <= 1.2,
                f"worst {w['code']}, {w['a'] / w['b']:.2f} × ({w['a']:.1f} ms against {w['b']:.1f} ms)")
        w = worst(screens, lambda s: s["ma"] / s["mb"])
        verdict("peak memory ≤ 1.3 × floor", w["ma"] / w["mb"] <= 1.3,
                f"worst {w['code']}, {w['ma'] / w['mb']:.2f} × ({w['ma']} KiB against {w['mb']} KiB)")
        w = worst(screens, lambda s: s["c"] / s["a"])
        verdict("--scale 2 ≤ 4 × scale 1", w["c"] / w["a"] <= 4,
                f"worst {w['code']}, {w['c'] / w['a']:.2f} × ({w['c']:.1f} ms)")
    if chapters:
        w = worst(chapters, lambda c: c["whole"])
        verdict("chapter printed < 300 ms, whole process", w["whole"] < 300,
                f"worst chapter {w['chapter']}, {w['whole']:.0f} ms")
    if course:
        verdict("course printed < 1.5 s", course["whole"] < 1500, f"{course['whole']:.0f} ms")
        verdict("course ≤ 1.5 MB", course["size"] <= 1536 * 1024, f"{course['size'] / 1024:.0f} KiB")
    sys.exit(1 if missed else 0)
PY
