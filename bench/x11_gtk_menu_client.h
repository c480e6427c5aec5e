// x11_gtk_menu_client.h: a GTK 3 program with a menu bar, for the menu-bar pop-up's end-to-end test
// and benchmark: written to a file and run with the system's Python (its GObject bindings). Its
// window "Menu Client" has the menus File (New Window, Ctrl+N, opens a window "Second Window";
// Close, disabled), Edit (Wrap Lines, a check item on) and View, and, with `--items N`, a menu
// "Many" of N items; each key press on its window prints "key <keyval>" on its standard output.
#pragma once

#include <fstream>
#include <string>

namespace zentile_test {

inline constexpr const char* kGtkMenuClientSource = R"PY(
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, Gdk

items = 0
if "--items" in sys.argv:
    items = int(sys.argv[sys.argv.index("--items") + 1])

def add(menu, title, callback=None, key=None, enabled=True):
    entry = Gtk.MenuItem.new_with_label(title)
    if callback:
        entry.connect("activate", callback)
    if key:
        k, m = Gtk.accelerator_parse(key)
        entry.add_accelerator("activate", accel, k, m, Gtk.AccelFlags.VISIBLE)
    entry.set_sensitive(enabled)
    menu.append(entry)
    return entry

def top(bar, title):
    root = Gtk.MenuItem.new_with_label(title)
    menu = Gtk.Menu()
    root.set_submenu(menu)
    bar.append(root)
    return menu

def new_window(_):
    w = Gtk.Window(title="Second Window")
    w.set_default_size(300, 200)
    w.show_all()
    print("opened Second Window", flush=True)

def key(_, event):
    print("key %d" % event.keyval, flush=True)
    return False

win = Gtk.Window(title="Menu Client")
win.set_default_size(480, 320)
win.connect("destroy", Gtk.main_quit)
win.connect("key-press-event", key)
accel = Gtk.AccelGroup()
win.add_accel_group(accel)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
bar = Gtk.MenuBar()
file_menu = top(bar, "File")
add(file_menu, "New Window", new_window, "<Control>n")
add(file_menu, "Close", None, "<Control>w", enabled=False)
edit = top(bar, "Edit")
wrap = Gtk.CheckMenuItem.new_with_label("Wrap Lines")
wrap.set_active(True)
edit.append(wrap)
view = top(bar, "View")
add(view, "Zoom In")
if items > 0:
    many = top(bar, "Many")
    for i in range(items):
        add(many, "Item %d" % (i + 1))
box.pack_start(bar, False, False, 0)
box.pack_start(Gtk.Label(label="menu client"), True, True, 0)
win.add(box)
win.show_all()
print("ready", flush=True)
Gtk.main()
)PY";

// Writes the program to `path`; false when the file cannot be written.
inline bool writeGtkMenuClient(const std::string& path) {
  std::ofstream out(path);
  out << kGtkMenuClientSource;
  return static_cast<bool>(out);
}

}  // namespace zentile_test
