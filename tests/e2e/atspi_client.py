#!/usr/bin/python3
"""A screen reader's view of Korvane: reads the accessibility tree over AT-SPI, as Orca
does, and answers the test's questions on standard input, one command a line, with one
line each. WINDOW is a regular expression matched against the names of Korvane's
top-level windows.

  wait-window WINDOW SECONDS  "found" once such a window is in the tree, else "none"
  gone WINDOW SECONDS         "gone" once no such window is in the tree, else "still"
  focusables WINDOW           "N focusable, M unnamed: ROLE@PATH ..." over the
                              window's controls (the entries of lists not counted)
  focused                     "ROLE|NAME" of the control that has the keyboard focus,
                              as the focus events told it (a screen reader follows
                              them), else "none"
  bars WINDOW                 "NAME=VALUE/MIN/MAX/DESCRIPTION|..." for every progress
                              bar, "fillers N" for custom-painted widgets without a role
  window WINDOW               "ROLE|NAME|DESCRIPTION" of the window itself, a line
                              break within a text written as \n
  showing-focusables WINDOW   "ROLE|NAME" of each enabled focusable that is showing,
                              joined by "~"
"""
import re
import sys
import time

import pyatspi
from gi.repository import GLib

APPLICATION = "korvane"


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == APPLICATION:
            return app
    return None


def windows(pattern):
    app = application()
    if app is None:
        return []
    found = []
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and re.search(pattern, child.name or ""):
            found.append(child)
    return found


def window(pattern):
    found = windows(pattern)
    if not found:
        raise LookupError("no window " + pattern)
    # Read as it is now: a balloon's text changes in place, which the cache may not know.
    found[0].clear_cache()
    return found[0]


# The entries of a tree, a table or a list are named by their texts; the controls are
# what the rules are about, and the server tree's hundreds of entries would make each
# walk slow.
ENTRIES = (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM,
           pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_ROW_HEADER)
LISTS = (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST)


def walk(node, path="0"):
    yield node, path
    if node.getRole() in LISTS:
        return
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, path + "." + str(index))


def states(node):
    return node.getState()


def role(node):
    return node.getRoleName().replace(" ", "-")


def focusables(pattern):
    found = [(n, p) for n, p in walk(window(pattern))
             if states(n).contains(pyatspi.STATE_FOCUSABLE) and n.getRole() not in ENTRIES]
    unnamed = [role(n) + "@" + p for n, p in found if not (n.name or "").strip()]
    return "%d focusable, %d unnamed: %s" % (len(found), len(unnamed), " ".join(unnamed))


def bars(pattern):
    shown = []
    fillers = 0
    for node, _ in walk(window(pattern)):
        if node.getRole() == pyatspi.ROLE_PROGRESS_BAR:
            try:
                value = node.queryValue()
                figures = "%g/%g/%g" % (value.currentValue, value.minimumValue, value.maximumValue)
            except NotImplementedError:
                figures = "none"
            shown.append("%s=%s/%s" % (node.name, figures, one_line(node.description)))
        elif node.getRole() == pyatspi.ROLE_FILLER and node.childCount == 0:
            fillers += 1
    return "|".join(shown) + " fillers %d" % fillers


def one_line(text):
    return (text or "").replace("\n", "\\n")


def describe(node):
    return "%s|%s|%s" % (role(node), one_line(node.name), one_line(node.description))


class FocusFollower:
    """Keeps the object that gained the focus last, from the focus events."""

    def __init__(self):
        self.last = None
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1:
            self.last = event.source

    def focused(self):
        if self.last is None:
            return "none"
        return "%s|%s" % (role(self.last), self.last.name)


follower = None


def focused():
    return follower.focused()


def showing_focusables(pattern):
    wanted = (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_SHOWING, pyatspi.STATE_ENABLED)
    found = []
    for node, _ in walk(window(pattern)):
        state = states(node)
        if all(state.contains(s) for s in wanted):
            found.append("%s|%s" % (role(node), node.name))
    return "~".join(found)


def wait(condition, seconds):
    deadline = time.monotonic() + float(seconds)
    context = GLib.MainContext.default()
    while True:
        if condition():
            return True
        if time.monotonic() > deadline:
            return False
        # The events that arrive meanwhile are taken in.
        stop = time.monotonic() + 0.1
        while time.monotonic() < stop:
            context.iteration(False) or time.sleep(0.01)


def answer(line):
    words = line.split(" ")
    command, pattern = words[0], " ".join(words[1:])
    if command == "wait-window":
        pattern, seconds = " ".join(words[1:-1]), words[-1]
        return "found" if wait(lambda: windows(pattern), seconds) else "none"
    if command == "gone":
        pattern, seconds = " ".join(words[1:-1]), words[-1]
        return "gone" if wait(lambda: not windows(pattern), seconds) else "still"
    if command == "focusables":
        return focusables(pattern)
    if command == "bars":
        return bars(pattern)
    if command == "window":
        return describe(window(pattern))
    if command == "focused":
        return focused()
    if command == "showing-focusables":
        return showing_focusables(pattern)
    return "unknown command"


def main():
    global follower
    follower = FocusFollower()

    def on_input(source, _condition):
        line = source.readline()
        if not line:
            pyatspi.Registry.stop()
            return False
        try:
            print(answer(line.strip()), flush=True)
        except Exception as error:  # the test reads the failure as the answer
            print("error %s: %s" % (type(error).__name__, error), flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
