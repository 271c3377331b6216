#!/usr/bin/python3
"""A scripted StatusNotifierWatcher and host on a private session bus, as KDE Plasma,
GNOME's AppIndicator extension, Xfce and waybar run one. It accepts item registrations
and answers the test's questions on standard input, one command a line:

  wait-item        waits for an item and prints its bus name and object path
  props            prints the item's Title and the text of its ToolTip
  menu             prints the labels of the exported menu's top level, in order
  menu-states      prints every entry of the exported menu with its state: "[x]" or
                   "[ ]" for a check mark, "(disabled)", "(hidden)"; the entries of a
                   submenu after its label and " > "
  activate X Y     calls the item's Activate, as a left click on a panel does
"""
import re
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
INTROSPECTION = """<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
 </interface>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
 </interface>
</node>"""


def label_of(properties):
    """The label as shown: "_" marks the access key, "__" is an underscore."""
    return re.sub(r"_(.)", r"\1", str(properties.get("label", "")))


def entry_states(entry, prefix=""):
    _, properties, children = entry
    if properties.get("type") == "separator":
        return []
    text = prefix + label_of(properties)
    if properties.get("toggle-type") == "checkmark":
        text += " [x]" if properties.get("toggle-state") == 1 else " [ ]"
    if not properties.get("enabled", True):
        text += " (disabled)"
    if not properties.get("visible", True):
        text += " (hidden)"
    lines = [text]
    for child in children:
        lines += entry_states(child, label_of(properties) + " > ")
    return lines


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(dbus.service.BusName(WATCHER, bus), "/StatusNotifierWatcher")
        self.items = []

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names either its bus name (the object at the usual path) or its path.
        name, path = (sender, service) if service.startswith("/") else (service, "/StatusNotifierItem")
        self.items.append((name, path))
        self.StatusNotifierItemRegistered(name + path)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    # Qt reads the properties through introspection, which must therefore list them.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array([n + p for n, p in self.items], signature="s"),
            "IsStatusNotifierHostRegistered": True,
            "ProtocolVersion": dbus.Int32(0),
        }


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    # The host side: a name of its own, as panels register one.
    host_name = dbus.service.BusName("org.kde.StatusNotifierHost-test", bus)
    loop = GLib.MainLoop()

    def item():
        name, path = watcher.items[-1]
        return bus.get_object(name, path)

    def answer(line):
        words = line.split()
        if words[0] == "wait-item":
            deadline = GLib.get_monotonic_time() + 10_000_000
            while not watcher.items and GLib.get_monotonic_time() < deadline:
                GLib.MainContext.default().iteration(True)
            return " ".join(watcher.items[-1]) if watcher.items else "none"
        props = dbus.Interface(item(), dbus.PROPERTIES_IFACE)
        if words[0] == "props":
            tooltip = props.Get(ITEM, "ToolTip")
            return "title=%s tooltip=%s" % (props.Get(ITEM, "Title"), tooltip[2])
        if words[0] in ("menu", "menu-states"):
            path = props.Get(ITEM, "Menu")
            menu = dbus.Interface(bus.get_object(watcher.items[-1][0], path), "com.canonical.dbusmenu")
            depth = 1 if words[0] == "menu" else -1
            _, layout = menu.GetLayout(0, depth, dbus.Array([], signature="s"))
            if words[0] == "menu-states":
                return "|".join(line for child in layout[2] for line in entry_states(child))
            return "|".join("-" if child[1].get("type") == "separator" else label_of(child[1])
                            for child in layout[2])
        if words[0] == "activate":
            dbus.Interface(item(), ITEM).Activate(int(words[1]), int(words[2]))
            return "activated"
        return "unknown command"

    def on_input(source, _condition):
        line = source.readline()
        if not line:
            loop.quit()
            return False
        try:
            print(answer(line.strip()), flush=True)
        except dbus.DBusException as error:
            print("error " + error.get_dbus_name(), flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    loop.run()
    del host_name


if __name__ == "__main__":
    main()
