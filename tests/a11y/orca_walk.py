#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""A blind pupil takes a sample test with Orca, keyboard only, listening.

Starts the accessibility bus, speech-dispatcher, Orca and the program, each
ended by its process id on any exit; presses keys as a pupil does and checks
what Orca speaks, read from the `SPEECH OUTPUT:` lines of its debug log.
run_on_display.sh gives it a display and a D-Bus session of its own.
    orca_walk.py --program PROGRAM --samples FOLDER --folder SCRATCH [--listen] [--keep-log PATH]
--listen prints what Orca says after each key and checks nothing; --keep-log
PATH keeps Orca's debug log.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from atspi_walk import SAMPLE, SAMPLE_TITLE, check, failures, prepare, sample_questions

# Every wait ends by this time after the start, so the whole walk is bounded.
TOTAL_SECONDS = 105
started = time.monotonic()
HERE = os.path.dirname(os.path.abspath(__file__))

MAIN = "Quorvel for Windows v 1.4"
FAILURE_LINES = ("bad content", "ERROR: Could not process")

listening = False


def remaining():
    return TOTAL_SECONDS - (time.monotonic() - started)


def wait_for(what, probe, seconds=10.0):
    """The first true result of probe(), polled until a deadline."""
    deadline = time.monotonic() + min(seconds, max(remaining(), 0))
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(0.05)


class Processes:
    """What the walk starts, ended by process id in the reverse order."""

    def __init__(self):
        self.started = []

    def start(self, name, command, **options):
        process = subprocess.Popen(command, start_new_session=True, **options)
        self.started.append((name, process))
        return process

    def end(self):
        for name, process in reversed(self.started):
            if process.poll() is not None:
                continue
            os.kill(process.pid, signal.SIGTERM)
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.kill(process.pid, signal.SIGKILL)
                process.wait()
        self.started.clear()


class Speech:
    """The lines Orca has spoken, read from its debug log as it grows."""

    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\})?$")

    def __init__(self, log):
        self.log = log
        self.lines = []
        self.read_to = 0
        self.mark = 0
        self.problems = []

    def read(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as file:
                file.seek(self.read_to)
                chunk = file.read()
        except FileNotFoundError:
            return
        complete = chunk[:chunk.rfind("\n") + 1]
        self.read_to += len(complete.encode("utf-8", errors="replace"))
        for line in complete.splitlines():
            spoken = self.LINE.search(line)
            if spoken:
                self.lines.append(spoken.group(1))
            if any(problem in line for problem in FAILURE_LINES):
                self.problems.append(line)

    def since_mark(self):
        self.read()
        return self.lines[self.mark:]

    def set_mark(self):
        self.read()
        self.mark = len(self.lines)

    def heard(self, text):
        return any(text in line for line in self.since_mark())

    def wait(self, what, *texts, seconds=5.0):
        """Waits until each text has been spoken since the mark, in this order."""
        def in_order():
            position = 0
            for line in self.since_mark():
                while position < len(texts) and texts[position] in line:
                    position += 1
                if position == len(texts):
                    return True
            return False
        try:
            wait_for(what, in_order, seconds)
            return True
        except TimeoutError:
            check(False, f"Orca says {what}: {list(texts)}; it said {self.since_mark()}")
            return False

    def settle(self, quiet=0.6, seconds=3.0):
        """Waits until Orca has said nothing new for `quiet` seconds."""
        deadline = time.monotonic() + min(seconds, max(remaining(), 0))
        count, since = len(self.since_mark()), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = len(self.since_mark())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return


def private_session(folder):
    """A HOME, runtime folder and Russian locale of the walk's own; the
    environment for Orca, speech-dispatcher and the program."""
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    locales = os.path.join(folder, "locale")
    for made in (home, runtime, locales):
        os.makedirs(made, mode=0o700, exist_ok=True)
    # speech-dispatcher's dummy module gives up without a sound device.
    with open(os.path.join(home, ".asoundrc"), "w", encoding="utf-8") as alsa:
        alsa.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(locales, "ru_RU.UTF-8")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "LOCPATH": locales,
        "LANG": "ru_RU.UTF-8",
        "LANGUAGE": "ru",
        "LC_ALL": "ru_RU.UTF-8",
        "GTK_MODULES": "gail:atk-bridge",
        "NO_AT_BRIDGE": "0",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "QT_QPA_PLATFORM": "xcb",
    })
    return env


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.PIPE, text=True)
    return found.stdout.split()


def start_orca(processes, env, log):
    # Orca refuses to start beside another Orca of the same user; one that a
    # walk run at the same time has started ends with it.
    wait_for("another Orca of this user to end", lambda: not other_orcas(), seconds=40)
    orca = processes.start("orca", ["/usr/bin/python3", os.path.join(HERE, "orca_line_buffered.py"), log,
                                    "--debug"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    speech = Speech(log)

    def ready():
        if orca.poll() is not None:
            raise RuntimeError(f"Orca ended at its start with {orca.returncode}")
        speech.read()
        try:
            with open(log, encoding="utf-8", errors="replace") as file:
                return "ORCA: Starting ATSPI registry." in file.read()
        except FileNotFoundError:
            return False
    wait_for("Orca to start", ready, seconds=30)
    return speech


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True, timeout=10)
        time.sleep(0.15)


def main():
    global listening
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--samples", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--listen", action="store_true")
    parser.add_argument("--keep-log", help="where to copy Orca's debug log")
    args = parser.parse_args()
    listening = args.listen

    run = os.path.join(args.folder, "run")
    prepare(run, args.samples)
    env = private_session(args.folder)
    processes = Processes()
    speech = None
    try:
        processes.start("accessibility bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0"], env=env,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        speech = start_orca(processes, env, os.path.join(args.folder, "orca-debug.out"))
        speech.settle()
        speech.set_mark()
        # The desktop opens pages with xdg-open; the one prepare() writes notes them down.
        program_env = dict(env, PATH=os.path.join(run, "bin") + os.pathsep + env.get("PATH", ""))
        processes.start("quorvel", [args.program], cwd=run, env=program_env)
        walk(speech, run)
    except (TimeoutError, RuntimeError, OSError, subprocess.SubprocessError) as error:
        check(False, str(error))
    finally:
        processes.end()
    if speech:
        speech.read()
        if args.keep_log:
            shutil.copy(speech.log, args.keep_log)
        check(not speech.problems, f"Orca's log has no failure lines: {speech.problems[:5]}")
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print(f"The Orca walk passed in {time.monotonic() - started:.1f} s")
    return 0


def step(speech, what, keys, *texts, seconds=5.0):
    """Presses keys and checks that Orca then says the texts, in this order."""
    speech.set_mark()
    if keys:
        key(*keys)
    if listening:
        speech.settle(quiet=1.0)
        print(f"--- {what} {keys}:", speech.since_mark(), flush=True)
        return True
    done = speech.wait(what, *texts, seconds=seconds)
    speech.settle(quiet=0.3, seconds=1.5)
    return done


# What Orca says of the state of an answer.
CHOSEN = "выбрано"
NOT_CHOSEN = "не выбрано"


def other_drives():
    """Whether the drive list has a drive besides the root: a mounted folder."""
    with open("/proc/self/mounts", encoding="utf-8", errors="replace") as mounts:
        points = [line.split()[1] for line in mounts if len(line.split()) > 1]
    return any(point != "/" and os.path.isdir(point) for point in points)


def another_drive(speech):
    """Down on the drive list: Orca says the drive it moves to."""
    speech.set_mark()
    key("Down")
    if not other_drives():
        print("Only the root is a drive here: the drive does not change")
        return
    try:
        wait_for("another drive to be spoken",
                 lambda: any(line.startswith("Диск /") and not line.startswith("Диск / ") for line in speech.since_mark()),
                 seconds=3)
    except TimeoutError:
        check(False, f"Orca says the drive the arrow chooses: it said {speech.since_mark()}")


def walk(speech, run):
    step(speech, "the main window and its focused button", (), MAIN, "Выбор теста", seconds=15)
    step(speech, "Tab to «Выход»", ("Tab",), "Выход")
    step(speech, "Tab to «Настройки»", ("Tab",), "Настройки")
    step(speech, "the settings window and its text box (Enter on «Настройки»)", ("Return",),
         "Настройки", "Размер шрифта в окне результатов:")
    step(speech, "Tab to «ОК»", ("Tab",), "ОК")
    step(speech, "the main window again (Enter on «ОК»)", ("Return",), MAIN, "Настройки")
    step(speech, "Tab to the link", ("Tab",), "ссылка")
    step(speech, "Tab to «Выбор теста»", ("Tab",), "Выбор теста")
    step(speech, "the chooser with the drive and its value (Enter on «Выбор теста»)", ("Return",),
         "Выбор теста", "Диск", "/")
    # The folders from the root down to the program's, and its subfolder "bin".
    folders = ["/"] + [part for part in run.split(os.sep) if part]
    step(speech, "the folder list and its current row", ("Tab",), "Папки", folders[-1])
    for name in reversed(folders[:-1]):
        step(speech, f"the folder row «{name}» (Up)", ("Up",), name)
    for name in folders[1:] + ["bin"]:
        step(speech, f"the folder row «{name}» (Down)", ("Down",), name)
    step(speech, "the title box", ("Tab",), "Название теста")
    step(speech, "the file list", ("Tab",), "Файлы тестов")
    step(speech, "the first file and its title", ("Down",), "owl-or-lark.tst", "Сова или жаворонок?")
    step(speech, "the sample file and its title", ("Down",), SAMPLE, SAMPLE_TITLE)
    # Back to the drive list, which speaks another drive as the arrow chooses it;
    # «Начать тест» still starts the test chosen.
    step(speech, "the title box, from the files back", ("shift+Tab",), "Название теста", SAMPLE_TITLE)
    step(speech, "the folder list, on the way back", ("shift+Tab",), "Папки", "bin")
    step(speech, "the drive list, on the way back", ("shift+Tab",), "Диск", "/")
    another_drive(speech)
    speech.settle(quiet=0.3, seconds=1.5)
    step(speech, "Tab to the folder list", ("Tab",), "Папки")
    step(speech, "Tab to the title box", ("Tab",), "Название теста", SAMPLE_TITLE)
    step(speech, "Tab to the file list", ("Tab",), "Файлы тестов")
    step(speech, "the start button", ("Tab",), "Начать тест")

    questions = sample_questions(os.path.join(HERE, "..", "..", "examples", SAMPLE.replace(".tst", ".txt")))
    step(speech, "the question window, question 1 and «Далее >>» (Enter on «Начать тест»)", ("Return",),
         SAMPLE_TITLE, questions[0][0], "Далее >>")
    check(sum(questions[0][0] in line for line in speech.since_mark()) == 1,
          f"question 1 is said once as its window opens: {speech.since_mark()}")
    chosen = None  # the answer chosen last, as its place
    for number, (question, answers) in enumerate(questions, start=1):
        # The best answer, but on question 4 the third, which question 5 hides.
        wanted = 2 if number == 4 else max(range(len(answers)), key=lambda i: answers[i][1])
        place = chosen if chosen is not None and chosen < len(answers) else 0
        state = CHOSEN if place == chosen else NOT_CHOSEN
        step(speech, f"Tab to answer {place + 1} of question {number}", ("Tab",),
             "Выберите вариант ответа", answers[place][0], state)
        check(not any("Выберите вариант ответа." == line for line in speech.since_mark()[1:]),
              f"the frame's title is said once: {speech.since_mark()}")
        while place != wanted:
            checked_moves = place == chosen  # the arrows choose only from a chosen answer
            arrow = "Down" if wanted > place else "Up"
            place += 1 if arrow == "Down" else -1
            state = CHOSEN if checked_moves else NOT_CHOSEN
            if checked_moves:
                chosen = place
            step(speech, f"the answer «{answers[place][0]}»", (arrow,), answers[place][0], state)
        if chosen != wanted:
            step(speech, f"Space chooses «{answers[wanted][0]}»", ("space",), CHOSEN)
            chosen = wanted
        step(speech, "Shift+Tab back to «Далее >>»", ("shift+Tab",), "Далее >>")
        following = (questions[number][0],) if number < len(questions) else ("Результаты тестирования", "Превосходно!")
        step(speech, f"what follows «Далее >>» on question {number}", ("space",), *following, seconds=3)


if __name__ == "__main__":
    sys.exit(main())
