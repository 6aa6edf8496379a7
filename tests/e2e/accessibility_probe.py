#!/usr/bin/python3
"""Reads and drives the running Kvarnet through the accessibility bus, as a
screen reader would.

  accessibility_probe.py --answer TEST_FILE
      finds the controls by role and name, goes with Tab to the test list and
      chooses the test with the keyboard (xdotool), reads the question and the
      answers, presses an answer button through its "Press" action, and then
      answers with the keys 2 and В (Russian layout) and the rest with 1;
      reads the verdict box and the dial, closes the box; then opens the help
      through the menu item and reads it. TEST_FILE must be the
      only test the program lists; its blocks are read here to check what the
      program shows.
  accessibility_probe.py --list NAME...
      checks that the test list holds exactly these names, in any order.

Exit status 0 when every check holds; 1 with a "FAIL:" line otherwise.
"""

import re
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("FAIL: pyatspi is missing (apt-get install python3-pyatspi; run with Debian's /usr/bin/python3)")
    sys.exit(1)

TITLE = "Кварнет   V 1.7"
WAIT = 30  # seconds; a generous bound for each thing awaited, never a measure


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def eventually(what, probe, limit=WAIT):
    """Polls probe() until it returns something true; fails naming `what`."""
    end = time.monotonic() + limit
    while True:
        try:
            result = probe()
        except Exception:  # an object may vanish while the program changes it
            result = None
        if result:
            return result
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


def blocks(path):
    """(question, [answers]) of each whole block of a test file."""
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp1251")
    lines = [l.split("=", 1)[1] for l in text.replace("\r\n", "\n").split("\n") if "=" in l]
    return [(lines[i], lines[i + 1:i + 5]) for i in range(0, len(lines) - 4, 5)]


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def main_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == TITLE:
                return w
    return None


def controls(window):
    """The window's objects by (role name, accessible name), read afresh."""
    window.clearCache()
    found = {}
    for node in walk(window):
        node.clearCache()
        found.setdefault((node.getRoleName(), node.name), node)
    return found


def named(window, role, prefix):
    for (r, name), node in controls(window).items():
        if r == role and name.startswith(prefix):
            return name, node
    return None


def label_text(window, prefix):
    hit = named(window, "label", prefix)
    if not hit:
        return None
    name = hit[0]
    return name[len(prefix):]


def shown(window):
    """The question and the four answers as their labels' names tell them."""
    question = label_text(window, "Вопрос: ")
    answers = [label_text(window, "Ответ %d: " % n) for n in range(1, 5)]
    if question is None or None in answers:
        return None
    return question, answers


def focused(window):
    """(role, name) of the object that has the keyboard focus, or None."""
    for node in walk(window):
        node.clearCache()
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.getRoleName(), node.name
    return None


def sensitive(node):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def find_window():
    try:
        pyatspi.Registry.getDesktop(0)
    except Exception as e:
        fail("the accessibility bus cannot be reached: %s" % e)
    window = eventually("the window '%s' on the accessibility bus (is the program accessible? "
                        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and a running at-spi bus are needed)" % TITLE,
                        main_window)
    if window.getRoleName() != "frame":
        fail("the main window's role is %s, not frame" % window.getRoleName())
    return window


def check_list(names):
    window = find_window()

    def items():
        found = [name for (role, name) in controls(window) if role == "list item"]
        return sorted(found) if len(found) >= len(names) else None
    listed = eventually("%d tests in the test list" % len(names), items)
    if listed != sorted(names):
        fail("the test list holds %s, not %s" % (listed, sorted(names)))
    print("test list: " + " | ".join(listed))
    print("PASS")


def answer(test_file):
    test = blocks(test_file)
    by_question = {q: sorted(a) for q, a in test}
    window = find_window()

    # Every control tells what it is.
    found = controls(window)
    for role, name in [("push button", "Ответ А"), ("push button", "Ответ Б"), ("push button", "Ответ В"),
                       ("push button", "Ответ Г"), ("push button", "Попробовать еще раз"),
                       ("push button", "Подсказка"), ("combo box", "Выбор теста"),
                       ("label", "Выбор теста"), ("label", "Текст подсказки"), ("push button", "Ливарта"),
                       ("menu item", "О программе"), ("menu item", "Лицензионное соглашение")]:
        if (role, name) not in found:
            fail("no %s named '%s'; the window holds %s" % (role, name, sorted(found)))
    if "сайт" not in found[("push button", "Ливарта")].description:
        fail("the site button does not say where it leads: '%s'" % found[("push button", "Ливарта")].description)
    if sensitive(found[("push button", "Попробовать еще раз")]):
        fail("the retry button is usable before a test has ended")
    bar = named(window, "progress bar", "Время теста: ")
    if not bar:
        fail("no progress bar named 'Время теста: ...'; the window holds %s" % sorted(found))
    if bar[1].queryValue().currentValue != 0:
        fail("the time bar's value is %s before the first answer" % bar[1].queryValue().currentValue)
    if ("dial", "IQ: 0") not in found or found[("dial", "IQ: 0")].queryValue().maximumValue != 120:
        fail("no dial named 'IQ: 0' with a scale to 120; the window holds %s" % sorted(found))
    print("controls: " + ", ".join(sorted("%s '%s'" % k for k in found if k[1])))

    # The test is chosen with the keyboard (choosing an item through the bus
    # does not reach Qt): the list takes the focus, Down selects the first test.
    # Tab goes round the controls; the answer buttons come before the list.
    order = []
    for _ in range(12):
        now = focused(window)
        order.append(now)
        if now == ("combo box", "Выбор теста"):
            break
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Tab"], check=True)
        eventually("the focus to move on from %s" % (now,), lambda: focused(window) != now, limit=10)
    print("Tab order: " + " -> ".join("%s '%s'" % f for f in order))
    if order[-1] != ("combo box", "Выбор теста"):
        fail("Tab never reached the test list")
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down"], check=True)
    first = eventually("a question of the test on the accessibility bus",
                       lambda: (lambda s: s if s and s[0] in by_question else None)(shown(window)))
    question, answers = first
    if sorted(answers) != by_question[question]:
        fail("the answers %s are not those of '%s'" % (answers, question))
    print("question: %s | answers: %s" % (question, " | ".join(answers)))

    # "Press" on the first answer button; the click lands a little later.
    _, button = named(window, "push button", "Ответ А")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("the answer button has no Press action: %s" % names)
    action.doAction(names.index("Press"))
    second = eventually("the next question after pressing 'Ответ А'",
                        lambda: (lambda s: s if s and s[0] != question and s[0] in by_question else None)(shown(window)))
    print("after Press: %s" % second[0])
    value = eventually("the time bar's value to grow after the first answer",
                       lambda: named(window, "progress bar", "Время теста: ")[1].queryValue().currentValue > 0)
    print("time bar: %s" % named(window, "progress bar", "Время теста: ")[0])

    # The keys: 2 on the main row, then the Cyrillic В of the Russian layout.
    seen = second[0]
    for key in ["2", "Cyrillic_ve"]:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        after = eventually("the next question after the key %s" % key,
                           lambda: (lambda s: s if s and s[0] != seen and s[0] in by_question else None)(shown(window)))
        print("after key %s: %s" % (key, after[0]))
        seen = after[0]

    # The rest of the test with the key 1: after the 24th answer the buttons
    # lock, the dial climbs and the verdict comes as an alert.
    for _ in range(20):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "1"], check=True)
        seen = eventually("the next question after the key 1",
                          lambda: (lambda s: s[0] if s and s[0] != seen else None)(shown(window)))
    subprocess.run(["xdotool", "key", "--clearmodifiers", "1"], check=True)
    eventually("the answer buttons to lock after the 24th answer",
               lambda: not sensitive(controls(window)[("push button", "Ответ А")]))
    alert = eventually("the verdict box", verdict_box, limit=120)
    verdict = " ".join(n.name for n in walk(alert) if n.getRoleName() == "label" and "IQ=" in n.name)
    match = re.search(r"IQ=(\d+)", verdict)
    if not match:
        fail("the verdict box tells no IQ: '%s'" % verdict)
    iq = int(match.group(1))
    dial = named(window, "dial", "IQ: ")
    if not dial or dial[0] != "IQ: %d" % iq or dial[1].queryValue().currentValue != iq:
        fail("the dial does not tell the IQ of the verdict (%d): %s" % (iq, dial and dial[0]))
    print("verdict: %s | dial: %s" % (verdict, dial[0]))
    ok = next(n for n in walk(alert) if n.getRoleName() == "push button")
    ok.queryAction().doAction(0)
    eventually("the retry button to be usable once the verdict is closed",
               lambda: sensitive(controls(window)[("push button", "Попробовать еще раз")]))

    # The menu item "О программе" opens the help, which tells of the keys.
    _, about = named(window, "menu item", "О программе")
    about.queryAction().doAction(0)
    text = eventually("the help window's text", help_text)
    if "клавишу 1, 2, 3, 4" not in text:
        fail("the help text does not tell of the answer keys: %s" % text)
    print("help: " + next(l for l in text.splitlines() if "клавишу" in l))
    print("PASS")


def verdict_box():
    """The shown alert of the program, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.getRoleName() == "alert":
                w.clearCache()
                if w.getState().contains(pyatspi.STATE_SHOWING):
                    return w
    return None


def help_text():
    """The text of the shown help window ("Помощь"), or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is None or w.name != "Помощь":
                continue
            w.clearCache()
            if not w.getState().contains(pyatspi.STATE_SHOWING):
                continue
            for node in walk(w):
                if node.getRoleName() in ("text", "paragraph", "document text"):
                    t = node.queryText()
                    content = t.getText(0, t.characterCount)
                    if content:
                        return content
    return None


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--answer":
        answer(sys.argv[2])
    elif len(sys.argv) >= 3 and sys.argv[1] == "--list":
        check_list(sys.argv[2:])
    else:
        fail("usage: accessibility_probe.py --answer TEST_FILE | --list NAME...")


if __name__ == "__main__":
    main()
