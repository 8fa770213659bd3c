#!/usr/bin/python3
"""A walk through chapter 14 with Orca, as a blind student makes it.

Started by tests/orca-on-x.sh inside a D-Bus session with the accessibility
bus, a window manager and a private HOME where speech-dispatcher speaks
French into libao's null driver. What Orca says is read from its debug log,
the lines "SPEECH DISPATCHER: Speaking '...'"; Orca is started so that it
writes that log line by line, and every expectation waits for the words
with a bounded poll.
The walk: the viewer started before Orca; say-all; Down, Up, Ctrl+End and
Ctrl+Home line by line; Right and Left; Tab round the buttons; Return on
"Écran suivant"; Tab back to the page and say-all; "Fermer" (status 0);
then a viewer started with Orca running, say-all, and SIGTERM.
usage: orca_walk.py APPLICATION_FOLDER WORK_FOLDER
"""
import os
import re
import signal
import subprocess
import sys
import time

app_dir, work = sys.argv[1], sys.argv[2]
DEBUG = os.path.join(work, "orca.debug")
TITLE = "14. Les messages de la lumière"
viewer = None
orca = None
viewer_log = open(os.path.join(work, "viewer.log"), "w")

# Orca opens its debug file block-buffered; this runs it with the file
# line-buffered so that each utterance can be read as soon as it is said.
ORCA_LINE_BUFFERED = """
import builtins, runpy, sys
target = sys.argv[sys.argv.index("--debug-file") + 1]
_open = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == target and "w" in mode and not args and "buffering" not in kwargs:
        return _open(file, mode, 1, *args, **kwargs)
    return _open(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


def stop(process):
    if process is not None and process.poll() is None:
        process.kill()
        process.wait()


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    spoken = utterances()
    print("--- what Orca said, last first:", file=sys.stderr)
    for line in reversed(spoken[-40:]):
        print(f"  {line}", file=sys.stderr)
    viewer_log.flush()
    with open(os.path.join(work, "viewer.log")) as f:
        output = f.read()
    if output:
        print("--- the viewer's output:\n" + output, file=sys.stderr)
    stop(viewer)
    stop(orca)
    sys.exit(1)


def utterances():
    """Everything Orca has said, in order."""
    try:
        with open(DEBUG, encoding="utf-8", errors="replace") as f:
            log = f.read()
    except FileNotFoundError:
        return []
    said = re.findall(r"SPEECH DISPATCHER: Speaking '<speak>(.*?)</speak>'", log, re.S)
    return [re.sub(r"<mark[^>]*/>", "", s).replace("&lt;", "<").replace("&gt;", ">")
            .replace("&amp;", "&").strip() for s in said]


def said_since(mark):
    return utterances()[mark:]


def wait_said(what, pattern, mark, timeout=20):
    """Waits until Orca says something matching pattern after mark;
    returns the index just past the utterance that matched."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        spoken = utterances()
        for i in range(mark, len(spoken)):
            if re.search(pattern, spoken[i]):
                return i + 1
        if viewer is not None and viewer.poll() is not None:
            fail(f"{what}: the viewer ended (status {viewer.returncode})")
        if orca.poll() is not None:
            fail(f"{what}: Orca ended (status {orca.returncode})")
        time.sleep(0.1)
    fail(f"{what}: Orca did not say /{pattern}/ within {timeout} s; since then it said "
         f"{said_since(mark)}")


def quiet(mark, seconds=1.5):
    """Waits until Orca has said nothing for a while; returns the count."""
    last, since = len(utterances()), time.monotonic()
    while time.monotonic() - since < seconds:
        time.sleep(0.1)
        now = len(utterances())
        if now != last:
            last, since = now, time.monotonic()
    return last


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def start_viewer():
    global viewer
    viewer = subprocess.Popen(["./abrevel"], cwd=app_dir, stdout=viewer_log,
                              stderr=subprocess.STDOUT)
    # A loaded machine (the suite runs two tests at a time, a sanitizer
    # build among them) can take long to show the first window.
    end = time.monotonic() + 60
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Abrevel$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        if viewer.poll() is not None:
            fail(f"the viewer ended at start (status {viewer.returncode})")
        time.sleep(0.1)
    fail("the viewer's window did not show")


def start_orca():
    global orca
    orca = subprocess.Popen(["/usr/bin/python3", "-c", ORCA_LINE_BUFFERED,
                             "--debug-file", DEBUG, "--replace"],
                            stdout=open(os.path.join(work, "orca.out"), "w"),
                            stderr=subprocess.STDOUT)


def with_ctrl(name, then):
    """A key pressed with Ctrl held, as a hand holds it, until then() has
    heard what Orca says about it (Orca looks at the modifiers of the last
    key event when the caret moves)."""
    subprocess.run(["xdotool", "keydown", "ctrl", "key", name], check=True)
    try:
        return then()
    finally:
        subprocess.run(["xdotool", "keyup", "ctrl"], check=True)


def say_all(what, patterns, mark, timeout=60):
    """Starts say-all and waits until Orca has said each pattern, one after
    the other. Say-all goes on as speech-dispatcher reports each chunk
    spoken; should a report go missing and the reading stop for 10 s, the
    student's remedy, say-all once more from where the caret is, is allowed
    twice."""
    global _last_count, _last_change
    _last_count, _last_change = len(utterances()), time.monotonic()
    key("KP_Add")
    restarts = 2
    end = time.monotonic() + timeout
    for pattern in patterns:
        while True:
            spoken = utterances()
            found = next((i for i in range(mark, len(spoken)) if re.search(pattern, spoken[i])),
                         None)
            if found is not None:
                mark = found + 1
                break
            if time.monotonic() > end:
                fail(f"{what}: Orca did not say /{pattern}/; since then it said "
                     f"{said_since(mark)}")
            if viewer.poll() is not None or orca.poll() is not None:
                fail(f"{what}: the viewer or Orca ended")
            if restarts and time.monotonic() - last_spoken_at() > 10:
                print(f"note: {what}: say-all stopped before /{pattern}/, started again")
                restarts -= 1
                key("KP_Add")
            time.sleep(0.1)
    print(f"ok: {what}")
    return mark


_last_count, _last_change = 0, time.monotonic()


def last_spoken_at():
    """When Orca last said something new, as this walk saw it."""
    global _last_count, _last_change
    count = len(utterances())
    if count != _last_count:
        _last_count, _last_change = count, time.monotonic()
    return _last_change


def ended(status_wanted, how):
    try:
        status = viewer.wait(timeout=20)
    except subprocess.TimeoutExpired:
        fail(f"{how}: the viewer still runs 20 s later")
    if status != status_wanted:
        fail(f"{how}: the viewer ended with status {status}, not {status_wanted}")


SCREEN1 = re.escape(f"{TITLE}, écran 1 sur 2")
SCREEN2 = re.escape(f"{TITLE}, écran 2 sur 2")

# ----- The viewer first, then the screen reader -------------------------------------
start_viewer()
start_orca()
mark = wait_said("Orca started after the viewer finds it on the page",
                 SCREEN1 + ".*document", 0, timeout=60)
print("ok: Orca, started after the viewer, presents its page")

# ----- Say-all: the page in reading order --------------------------------------------
mark = quiet(mark)
first_page = mark
mark = say_all("say-all reads screen 1 column by column, each picture before its words", [
    r"^Titre : Spectres d'émission$",
    r"^Image : Spectroscope",
    r"^Image : Spectre continu d'un corps à 1 500",
    r"De 1 000 °C à 2 000 °C",
    r"^Image : Spectre continu d'un corps à 5 500",
    r"De 2 000 °C à 9 000 °C",
    r"Hg \(mercure\)",
    r"^Titre : Spectres d'absorption$",
    r"^Image : .*permanganate de potassium",
    r"K exposant \+ \+ MnO indice 4 exposant −",
    r"Les bandes d'absorption sont caractéristiques",
    r"^Image : Spectre d'absorption de la vapeur de mercure",
], mark)
page = said_since(first_page)
for alone in ("indice 4", "exposant −"):
    if alone in page:
        fail(f"say-all read \"{alone}\" on its own: the formula is broken in two")
spectroscopes = [u for u in page if u.startswith("Image : Spectroscope")]
if len(spectroscopes) != 1:
    fail(f"say-all read the spectroscope {len(spectroscopes)} times: {page}")
print("ok: say-all: a formula on one line, nothing read twice")

# ----- Line by line ------------------------------------------------------------------
# Where say-all leaves the reading caret depends on how far the speech got:
# first to the top (which Orca says only if the caret moves).
mark = quiet(mark)
mark = with_ctrl("Home", lambda: quiet(mark))
key("Down")
mark = wait_said("Down: the second line", r"^Titre : Spectres d'émission$", mark)
key("Down")
mark = wait_said("Down: the third line", r"^Image : Spectroscope", mark)
key("Up")
mark = wait_said("Up: the second line again", r"^Titre : Spectres d'émission$", mark)
mark = with_ctrl("End", lambda: wait_said("Ctrl+End: the last line", r"^Hg \(mercure\)$", mark))
mark = with_ctrl("Home", lambda: wait_said("Ctrl+Home: the first line",
                                           rf"^Titre : {re.escape(TITLE)}$", mark))
print("ok: Up, Down, Ctrl+Home and Ctrl+End read the page line by line")

# ----- Page turns by key, spoken without being asked ---------------------------------
key("Right")
mark = wait_said("Right: the new screen announced", "notification " + SCREEN2, mark)
mark = wait_said("Right: its first heading", r"^Signature d'un atome ou d'un ion", mark)
key("Left")
mark = wait_said("Left: the new screen announced", "notification " + SCREEN1, mark)
print("ok: Right and Left: Orca says the new screen's name and its first heading")

# ----- Tab round every control, a page turn by the button ----------------------------
key("Tab")
mark = wait_said("Tab: the print button", r"^Imprimer le chapitre bouton", mark)
key("Tab")
mark = wait_said("Tab: the close button", r"^Fermer bouton", mark)
key("Tab")
mark = wait_said("Tab: the next arrow (the previous one hidden)", r"^Écran suivant bouton", mark)
key("Return")
mark = wait_said("Return on \"Écran suivant\": the new screen announced",
                 "notification " + SCREEN2, mark)
key("Tab")
mark = wait_said("Tab: back on the page", SCREEN2 + ".*document", mark)
mark = quiet(mark)
mark = say_all("say-all after Tab reads screen 2", [
    r"^Titre : Signature d'un atome ou d'un ion",
    r"Le spectre d'une étoile indique",
    r"^Image : Spectre d'absorption de la vapeur de mercure",
    r"^Image : Spectre d'émission de la vapeur de mercure",
], mark)
mark = quiet(mark)
key("Tab")
mark = wait_said("Tab: the print button again", r"^Imprimer le chapitre bouton", mark)
key("Tab")
mark = wait_said("Tab: the close button again", r"^Fermer bouton", mark)
spoken = utterances()
for tooltip in ("Imprimer l'abrevel", "Fermer l'abrevel"):
    if any(tooltip in u for u in spoken):
        fail(f"Orca read the tooltip \"{tooltip}\" after the button's name")
print("ok: every button named once, its tooltip not read after its name")
key("Return")
ended(0, "Return on \"Fermer\" with Orca running")
print("ok: Return on \"Fermer\" ended the viewer with status 0")

# ----- A viewer started with Orca running, ended by SIGTERM ---------------------------
with open(os.path.join(app_dir, "TEMPO.SPC"), "r+b") as handoff:  # the parent names chapter 14
    handoff.seek(24 * 128)
    handoff.write(b"\x02\x0014")
mark = len(utterances())
start_viewer()
mark = wait_said("a viewer started with Orca running presented", SCREEN1 + ".*document", mark)
mark = quiet(mark)
mark = say_all("say-all in a viewer started with Orca running", [
    r"^Titre : Spectres d'émission$",
    r"^Image : Spectroscope",
], mark)
viewer.send_signal(signal.SIGTERM)
ended(-signal.SIGTERM, "SIGTERM with Orca running")
print("ok: SIGTERM with Orca running ended the viewer by that signal (status 143)")
stop(orca)
