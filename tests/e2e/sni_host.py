#!/usr/bin/python3
"""A scripted StatusNotifierWatcher and host on a private session bus, as KDE Plasma,
GNOME's AppIndicator extension, Xfce and waybar run one. It accepts item registrations
and answers the test's questions on standard input, one command a line:

  wait-item        waits for an item registered since the last wait-item and prints
                   its bus name and object path
  props            prints the item's Title and the text of its ToolTip
  menu             prints the labels of the exported menu's top level, in order
  menu-states      prints every entry of the exported menu with its state: "[x]" or
                   "[ ]" for a check mark, "(disabled)", "(hidden)"; the entries of a
                   submenu after its label and " > "
  activate X Y     calls the item's Activate, as a left click on a panel does
  icon PATH        saves the largest picture of the item's IconPixmap as a PNG file at
                   PATH and prints "sizes=W,W,... green=N red=M": the sizes sent and
                   the pixels of the saved picture in a bar's green and red
"""
import re
import struct
import sys
import zlib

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


def save_png(path, width, height, rgba):
    rows = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def icon_answer(pixmaps, path):
    """The largest of the pictures (width, height, ARGB bytes in network order)."""
    width, height, argb = max(pixmaps, key=lambda p: int(p[0]))
    argb = bytes(argb)
    rgba = b"".join(argb[i + 1:i + 4] + argb[i:i + 1] for i in range(0, len(argb), 4))
    save_png(path, int(width), int(height), rgba)
    green = red = 0
    for i in range(0, len(rgba), 4):
        r, g, b, a = rgba[i:i + 4]
        green += a > 200 and g > 150 and r < 90 and b < 90
        red += a > 200 and r > 190 and g < 90 and b < 90
    sizes = ",".join(str(int(p[0])) for p in sorted(pixmaps, key=lambda p: int(p[0])))
    return "sizes=%s green=%d red=%d" % (sizes, green, red)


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

    answered = [0]  # items that wait-item has told of

    def answer(line):
        words = line.split()
        if words[0] == "wait-item":
            deadline = GLib.get_monotonic_time() + 10_000_000
            while len(watcher.items) <= answered[0] and GLib.get_monotonic_time() < deadline:
                GLib.MainContext.default().iteration(True)
            if len(watcher.items) <= answered[0]:
                return "none"
            answered[0] = len(watcher.items)
            return " ".join(watcher.items[-1])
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
        if words[0] == "icon":
            return icon_answer(props.Get(ITEM, "IconPixmap"), words[1])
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
