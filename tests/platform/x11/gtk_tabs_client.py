#!/usr/bin/python3
# A small GTK client for the tests of other applications' in-window elements: a window that draws
# its own title bar (a header bar with minimise, maximise and close buttons), a menu bar (File with
# an item under Ctrl+O, a checked item and a disabled one; View) and a notebook of three tabs. It
# prints "ready" once shown, "tab N" when tab N (from 0) is selected and "activated Open".
# Arguments: the title, and optionally the window's x and y.
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, Gdk

title = sys.argv[1] if len(sys.argv) > 1 else "Zentile GTK client"
win = Gtk.Window()
win.set_default_size(600, 400)
win.move(int(sys.argv[2]) if len(sys.argv) > 2 else 200, int(sys.argv[3]) if len(sys.argv) > 3 else 150)
header = Gtk.HeaderBar()
header.set_show_close_button(True)
header.set_decoration_layout("menu:minimize,maximize,close")
header.set_title(title)
win.set_titlebar(header)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
win.add(box)
accel = Gtk.AccelGroup()
win.add_accel_group(accel)
menubar = Gtk.MenuBar()
file_item = Gtk.MenuItem.new_with_mnemonic("_File")
file_menu = Gtk.Menu()
file_item.set_submenu(file_menu)
open_item = Gtk.MenuItem.new_with_label("Open")
open_item.add_accelerator("activate", accel, Gdk.KEY_o, Gdk.ModifierType.CONTROL_MASK, Gtk.AccelFlags.VISIBLE)
open_item.connect("activate", lambda *_: print("activated Open", flush=True))
file_menu.append(open_item)
check_item = Gtk.CheckMenuItem.new_with_label("Wrap")
check_item.set_active(True)
file_menu.append(check_item)
off_item = Gtk.MenuItem.new_with_label("Unavailable")
off_item.set_sensitive(False)
file_menu.append(off_item)
menubar.append(file_item)
view_item = Gtk.MenuItem.new_with_label("View")
view_menu = Gtk.Menu()
view_item.set_submenu(view_menu)
view_menu.append(Gtk.MenuItem.new_with_label("Zoom"))
menubar.append(view_item)
box.pack_start(menubar, False, False, 0)
notebook = Gtk.Notebook()
for name in ("First", "Second", "Third"):
    notebook.append_page(Gtk.Label(label="page " + name), Gtk.Label(label=name))
notebook.connect("switch-page", lambda nb, page, n: print("tab", n, flush=True))
box.pack_start(notebook, True, True, 0)
win.connect("destroy", Gtk.main_quit)
win.show_all()
print("ready", flush=True)
Gtk.main()
