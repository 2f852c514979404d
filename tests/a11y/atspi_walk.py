#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The program as a screen reader sees it, through AT-SPI.

Starts the program beside the sample tests and walks it with AT-SPI alone:
each window's role and name, each control's role, name and actions, the links
(their Press opens the page), the question read through the Text interface, the
focus on each new question, pressed by its action, the answers a question does not show, and a
whole sample test from «Выбор теста» to the result text. run_on_display.sh
gives it a display and a D-Bus session; --dump prints the tree and checks nothing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# Every wait ends by this time after the start, so the whole walk is bounded.
TOTAL_SECONDS = 60
started = time.monotonic()

MAIN = "Quorvel for Windows v 1.4"
CHOOSER = "Выбор теста"
RESULTS = "Результаты тестирования"
SETTINGS = "Настройки"
SAMPLE = "solar-quiz.tst"
SAMPLE_TITLE = "Знаете ли вы Солнечную систему?"
SITE = "http://www.quorvel.example"  # overwritten from the program's page text

PRESS = ("Press",)
ROW = ("Press", "Toggle")
FOCUS = ("SetFocus",)
LINK = ("Press", "SetFocus")

# What each window must show a screen reader: its role and, per control, the
# role, the name ("" for none; None where it is the content of a test file or
# of the disk) and the actions, in the window's reading order.
TREE = {
    MAIN: ("frame", [
        ("label", " Quorvel for Windows", ()),
        ("link", None, LINK),
        ("push button", "Выбор теста", PRESS + FOCUS),
        ("push button", "Настройки", PRESS + FOCUS),
        ("push button", "Выход", PRESS + FOCUS),
    ]),
    SETTINGS: ("dialog", [
        ("label", "Размер шрифта в окне результатов:", ()),
        ("text", "Размер шрифта в окне результатов:", FOCUS),
        ("push button", "ОК", PRESS + FOCUS),
    ]),
    CHOOSER: ("dialog", [
        ("tree", "Папки", FOCUS),
        ("list", "Файлы тестов", FOCUS),
        ("combo box", None, None),
        ("text", "Название теста", FOCUS),
        ("push button", "Начать тест", PRESS + FOCUS),
        ("push button", "Отмена", PRESS + FOCUS),
    ]),
    SAMPLE_TITLE: ("dialog", [
        ("label", None, ()),
        ("panel", "Выберите вариант ответа", ()),
        ("label", "Выберите вариант ответа и нажмите кнопку Далее", FOCUS),
        ("push button", "Далее >>", PRESS + FOCUS),
    ]),
    RESULTS: ("dialog", [
        ("text", "Результаты тестирования", FOCUS),
        ("link", "Волнует конкретный вопрос? Задай его астрологу - узнай верный ответ!", LINK),
    ]),
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return condition


def remaining():
    return TOTAL_SECONDS - (time.monotonic() - started)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, seconds=15):
    """The first true result of probe(), polled until a deadline."""
    deadline = time.monotonic() + min(seconds, max(remaining(), 0))
    while True:
        pump()
        try:
            result = probe()
        except Exception:  # the tree changes under the probe
            result = None
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(0.02)


def children(node):
    try:
        return [child for child in node if child is not None]
    except Exception:
        return []


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def role(node):
    return node.getRoleName()


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ()
    return tuple(action.getName(i) for i in range(action.nActions))


def has_state(node, state):
    return node.getState().contains(state)


def do_action(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(name in names, f"{role(node)} «{node.name}» has the action {name}: {names}")
    action.doAction(names.index(name))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


class Program:
    def __init__(self, executable, folder):
        self.folder = folder
        self.pages = os.path.join(folder, "opened-pages")
        env = dict(os.environ)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        env["QT_ACCESSIBILITY"] = "1"
        # The desktop opens pages with xdg-open; this one writes them down.
        env["PATH"] = os.path.join(folder, "bin") + os.pathsep + env.get("PATH", "")
        self.process = subprocess.Popen([executable], cwd=folder, env=env)

    def app(self):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for app in children(desktop):
                if app.get_process_id() == self.process.pid:
                    return app
            return None
        return wait_for("the program on the accessibility bus", find)

    def windows(self):
        return [w for w in children(self.app()) if has_state(w, pyatspi.STATE_SHOWING)]

    def window(self, title):
        return wait_for(f"the window «{title}»",
                        lambda: next((w for w in self.windows() if w.name == title), None))

    def gone(self, title):
        wait_for(f"the window «{title}» to close", lambda: all(w.name != title for w in self.windows()))

    def opened_pages(self):
        try:
            with open(self.pages, encoding="utf-8") as log:
                return log.read().split()
        except FileNotFoundError:
            return []

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def prepare(folder, samples):
    os.makedirs(os.path.join(folder, "bin"), exist_ok=True)
    for name in os.listdir(samples):
        if name.endswith(".tst"):
            shutil.copy(os.path.join(samples, name), folder)
    with open(os.path.join(folder, "quorvel.ini"), "wb") as ini:
        ini.write(b" 12\r\n")
    opener = os.path.join(folder, "bin", "xdg-open")
    with open(opener, "w", encoding="utf-8") as script:
        script.write('#!/bin/sh\nprintf "%s\\n" "$1" >>"$(dirname "$0")/../opened-pages"\n')
    os.chmod(opener, 0o755)


def dump(node, depth=0):
    try:
        text = ""
        try:
            text = " text=" + repr(text_of(node)[:60])
        except NotImplementedError:
            pass
        states = [s.value_nick for s in node.getState().getStates()] if hasattr(node.getState(), "getStates") else []
        relations = [(r.getRelationType().value_nick, r.getTarget(0).name) for r in node.getRelationSet()]
        print("  " * depth + f"[{role(node)}] name={node.name!r} desc={node.description!r} "
              f"actions={list(actions(node))}{text} states={states} rel={relations}")
    except Exception as error:
        print("  " * depth + f"<{error}>")
    for child in children(node):
        dump(child, depth + 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--samples", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--dump", action="store_true")
    args = parser.parse_args()

    prepare(args.folder, args.samples)
    program = Program(args.program, args.folder)
    try:
        if args.dump:
            walk_dumping(program)
        else:
            walk(program)
    except TimeoutError as error:
        check(False, str(error))
    finally:
        program.stop()
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print(f"The AT-SPI walk passed in {time.monotonic() - started:.1f} s")
    return 0


def walk_dumping(program):
    main_window = program.window(MAIN)
    dump(main_window)
    do_action(find_control(main_window, "Выбор теста"), "Press")
    chooser = program.window(CHOOSER)
    dump(chooser)
    choose_item(find_role(chooser, "list"), SAMPLE)
    do_action(find_control(chooser, "Начать тест"), "Press")
    dump(program.window(SAMPLE_TITLE))


def find_control(window, name):
    return wait_for(f"«{name}» in «{window.name}»",
                    lambda: next((n for n in descendants(window) if n.name == name), None))


def find_role(window, wanted):
    return wait_for(f"a {wanted} in «{window.name}»",
                    lambda: next((n for n in descendants(window) if role(n) == wanted), None))


def choose_item(view, name):
    item = wait_for(f"the item «{name}»", lambda: next((n for n in children(view) if n.name == name), None))
    do_action(item, "Toggle")


def check_window(program, title):
    """The window's role and name, and each control's role, name and actions."""
    window_role, controls = TREE[title]
    window = program.window(title)
    check(role(window) == window_role, f"«{title}» is a {window_role}, not a {role(window)}")
    found = children(window)
    check([role(c) for c in found] == [c[0] for c in controls],
          f"the controls of «{title}»: {[role(c) for c in found]}")
    for node, (wanted_role, name, wanted_actions) in zip(found, controls):
        what = f"{wanted_role} «{node.name}» in «{title}»"
        if name is not None:
            check(node.name == name, f"{what} is named «{name}»")
        check(bool(node.name), f"{what} has a name")
        check(node.description != node.name, f"{what} does not say its name twice")
        if wanted_actions is not None:
            check(actions(node) == wanted_actions, f"{what} has the actions {wanted_actions}: {actions(node)}")
        if wanted_role in ("label", "link"):
            check(text_of(node) == node.name, f"{what} reads its text through Text")
    return window


class Events:
    """AT-SPI events of some kinds, as (kind, source name, source role, detail)."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.note, kind)

    def note(self, event):
        try:
            self.seen.append((event.type, event.source.name, role(event.source), event.detail1))
        except Exception:
            pass

    def clear(self):
        pump()
        self.seen.clear()


def sample_questions(source):
    """(question, [(answer, points)]) of each question in a sample's source text."""
    questions = []
    with open(source, encoding="utf-8") as text:
        for line in text:
            line = line.strip()
            if line.startswith("Вопрос:"):
                questions.append((line[len("Вопрос:"):].strip(), []))
            elif line.startswith("(") and questions:
                points, answer = line[1:].split(")", 1)
                questions[-1][1].append((answer.strip(), int(points)))
    return questions


def press_link(program, link, how, page):
    """Presses a link by its Press action or as a reader activates it, by its first action."""
    before = len(program.opened_pages())
    if how == "Press":
        do_action(link, "Press")
    else:
        link.queryAction().doAction(0)
    address = f"{SITE}/{page}"
    wait_for(f"{how} on «{link.name}» to open {address}",
             lambda: program.opened_pages()[before:] == [address])


def walk(program):
    global SITE
    main_window = check_window(program, MAIN)
    site_link = children(main_window)[1]
    SITE = "http://" + site_link.name.rsplit(" ", 1)[1].rsplit("/", 1)[0]
    press_link(program, site_link, "Press", "quorvel.htm")

    do_action(find_control(main_window, "Настройки"), "Press")
    check_window(program, SETTINGS)
    do_action(find_control(program.window(SETTINGS), "ОК"), "Press")
    program.gone(SETTINGS)

    do_action(find_control(main_window, "Выбор теста"), "Press")
    chooser = check_window(program, CHOOSER)
    drives = find_role(chooser, "combo box")
    check(drives.name.startswith("Диск /"), f"the drive list is named with its drive: {drives.name}")
    popup = children(drives)
    check(len(popup) == 1 and popup[0].name, "the drive list's popup list has a name")
    check_folder_tree(program, chooser)
    choose_item(find_role(chooser, "list"), SAMPLE)
    title_box = find_control(chooser, "Название теста")
    wait_for("the chooser to show the sample's title", lambda: text_of(title_box) == SAMPLE_TITLE)
    do_action(find_control(chooser, "Начать тест"), "Press")
    program.gone(CHOOSER)

    take_the_sample(program)


def folder_rows(tree):
    """The rows of the folder tree, after the hidden header that Qt counts first."""
    found = children(tree)
    check(found and not has_state(found[0], pyatspi.STATE_SHOWING), "the folder tree's first child is its hidden header")
    return found[1:]


def check_folder_tree(program, chooser):
    """The folders from the root down to the program's and its subfolder "bin":
    rows that Toggle selects and Press opens, open only with folders below."""
    tree = find_role(chooser, "tree")
    here = os.path.basename(program.folder)
    rows = wait_for("the folder rows", lambda: folder_rows(tree))
    # Qt's bridge gives a tree item the role of a table cell.
    check(all(role(r) in ("tree item", "table cell") for r in rows),
          f"the folder rows are items of the tree: {[role(r) for r in rows]}")
    check([r.name for r in rows][-2:] == [here, "bin"], f"the last folder rows: {[r.name for r in rows]}")
    for row in rows:
        check(actions(row) == ROW, f"the folder row «{row.name}» has the actions {ROW}: {actions(row)}")
        check(not has_state(row, pyatspi.STATE_FOCUSED), f"the folder row «{row.name}» is not focused")
        check(has_state(row, pyatspi.STATE_EXPANDED) == (row.name != "bin"),
              f"the folder row «{row.name}» is open only with folders below it")
    do_action(rows[-1], "Toggle")
    wait_for("Toggle to select «bin»", lambda: has_state(folder_rows(tree)[-1], pyatspi.STATE_SELECTED))
    check(not has_state(folder_rows(tree)[0], pyatspi.STATE_SELECTED), "Toggle on «bin» leaves the root unselected")
    do_action(folder_rows(tree)[-1], "Press")
    wait_for("Press to open «bin»", lambda: [r.name for r in folder_rows(tree)][-2:] == [here, "bin"]
             and not children(find_role(chooser, "list")))
    do_action(folder_rows(tree)[-2], "Press")
    wait_for(f"Press to open «{here}» again", lambda: children(find_role(chooser, "list")))


def take_the_sample(program):
    here = os.path.dirname(os.path.abspath(__file__))
    questions = sample_questions(os.path.join(here, "..", "..", "examples", SAMPLE.replace(".tst", ".txt")))
    events = Events("object:state-changed:focused")
    window = check_window(program, SAMPLE_TITLE)
    next_button = find_control(window, "Далее >>")
    for number, (question, answers) in enumerate(questions, start=1):
        label = children(window)[0]
        wait_for(f"question {number} through Text", lambda: text_of(label) == question)
        group = find_role(window, "panel")
        options = children(group)
        check([o.name for o in options] == [a for a, _ in answers],
              f"question {number} shows exactly its answers: {[o.name for o in options]}")
        check(all(role(o) == "radio button" for o in options), f"the answers of question {number} are radio buttons")
        best = max(range(len(answers)), key=lambda i: answers[i][1])
        option = options[best]
        option.queryAction().doAction(0)
        wait_for(f"answer «{option.name}» checked", lambda: has_state(option, pyatspi.STATE_CHECKED))
        if number == 6:  # the label now advertises a page
            advert = children(window)[2]
            check(role(advert) == "link" and "Orbelin" in advert.name, f"the advert link: {advert.name}")
            press_link(program, advert, "activate", "orbelin.htm")
        events.clear()
        do_action(next_button, "Press")
        if number < len(questions):
            following = questions[number][0]
            wait_for(f"question {number + 1} to take the focus",
                     lambda: any(e[0].endswith("focused") and e[3] == 1 and e[1] == following and e[2] == "label"
                                 for e in events.seen))

    results = check_window(program, RESULTS)
    result_text = children(results)[0]
    wait_for("the focus on the result text",
             lambda: any(e[0].endswith("focused") and e[3] == 1 and e[1] == RESULTS for e in events.seen))
    program.gone(SAMPLE_TITLE)
    focused = [e[1] for e in events.seen if e[0].endswith("focused") and e[3] == 1]
    check(focused and focused[0] == RESULTS, f"the first focus after the last question is the result: {focused}")
    best_score = sum(max(p for _, p in answers) for _, answers in questions)
    check(best_score == 7 and text_of(result_text).startswith("Превосходно!"),
          f"the result text reads through Text: {text_of(result_text)!r}")
    press_link(program, children(results)[1], "activate", "horar.htm")


if __name__ == "__main__":
    sys.exit(main())
