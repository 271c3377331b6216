#!/usr/bin/python3
"""A scripted XDG desktop portal offering GlobalShortcuts on a private session bus, as
KDE Plasma's portal does. Each call answers through a Response signal on the request
path derived from the caller's handle_token; sessions live until closed. It answers
the test's questions on standard input, one command a line:

  wait-bound       waits for an open session with bound shortcuts; prints
                   "bound ID TRIGGER|DESCRIPTION" or "none"
  wait-unbound     waits until no session is open; prints "unbound" or "still-bound"
  activate         emits Activated for the last bound shortcut; prints "activated"
  deny [CODE [SIG]] the next BindShortcuts is answered with CODE (1: declined) of D-Bus
                   type SIG ("u" as the portal sends it; another type is a faulty
                   portal's); prints "ok"
  events           prints the calls so far: "CreateSession Bind:CTRL+SHIFT+c Close ..."
"""
import sys

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
SESSION = "org.freedesktop.portal.Session"


def sender_part(sender):
    return sender[1:].replace(".", "_")


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path
        self.shortcuts = []

    @dbus.service.method(SESSION)
    def Close(self):
        self.portal.events.append("Close")
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(dbus.service.BusName(NAME, bus), PATH)
        self.bus = bus
        self.sessions = {}
        self.events = []
        self.deny_next = None

    def respond(self, path, response, results, code_type="u"):
        def emit():
            signal = dbus.lowlevel.SignalMessage(path, "org.freedesktop.portal.Request", "Response")
            signal.append(response, dbus.Dictionary(results, signature="sv"),
                          signature=code_type + "a{sv}")
            self.bus.send_message(signal)
            return False
        GLib.idle_add(emit)

    def request_path(self, sender, options):
        return "%s/request/%s/%s" % (PATH, sender_part(sender), options["handle_token"])

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.events.append("CreateSession")
        path = "%s/session/%s/%s" % (PATH, sender_part(sender), options["session_handle_token"])
        self.sessions[path] = Session(self, path)
        request = self.request_path(sender, options)
        self.respond(request, 0, {"session_handle": dbus.String(path)})
        return request

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender=None):
        request = self.request_path(sender, options)
        triggers = ",".join(str(props.get("preferred_trigger", "")) for _, props in shortcuts)
        self.events.append("Bind:" + triggers)
        if str(session) not in self.sessions:
            self.respond(request, 2, {})
            return request
        if self.deny_next:
            code, code_type = self.deny_next
            self.deny_next = None
            self.respond(request, str(code) if code_type == "s" else code, {}, code_type)
            return request
        bound = [(str(ident), str(props.get("preferred_trigger", "")), str(props.get("description", "")))
                 for ident, props in shortcuts]
        self.sessions[str(session)].shortcuts = bound
        answer = dbus.Array([dbus.Struct((ident, dbus.Dictionary(
            {"description": description, "trigger_description": trigger}, signature="sv")))
            for ident, trigger, description in bound], signature="(sa{sv})")
        self.respond(request, 0, {"shortcuts": answer})
        return request

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    def bound(self):
        return [(path, s) for path, session in self.sessions.items() for s in session.shortcuts]


def wait(condition):
    deadline = GLib.get_monotonic_time() + 10_000_000
    while not condition() and GLib.get_monotonic_time() < deadline:
        GLib.MainContext.default().iteration(True)
    return condition()


def main():
    DBusGMainLoop(set_as_default=True)
    portal = Portal(dbus.SessionBus())
    loop = GLib.MainLoop()
    # Wakes the waits above now and then.
    GLib.timeout_add(100, lambda: True)

    def answer(words):
        if words[0] == "wait-bound":
            if not wait(portal.bound):
                return "none"
            _, (ident, trigger, description) = portal.bound()[-1]
            return "bound %s %s|%s" % (ident, trigger, description)
        if words[0] == "wait-unbound":
            return "unbound" if wait(lambda: not portal.sessions) else "still-bound"
        if words[0] == "activate":
            path, (ident, _, _) = portal.bound()[-1]
            portal.Activated(dbus.ObjectPath(path), ident, dbus.UInt64(0), dbus.Dictionary({}, signature="sv"))
            return "activated"
        if words[0] == "deny":
            code = int(words[1]) if len(words) > 1 else 1
            portal.deny_next = (code, words[2] if len(words) > 2 else "u")
            return "ok"
        if words[0] == "events":
            return " ".join(portal.events)
        return "unknown command"

    def on_input(source, _condition):
        line = source.readline()
        if not line:
            loop.quit()
            return False
        try:
            print(answer(line.split()), flush=True)
        except (dbus.DBusException, IndexError) as error:
            print("error " + str(error), flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
