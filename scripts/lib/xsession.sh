# Starts a private X display (Xvfb with RandR) with openbox as its window manager, exports DISPLAY
# and stops both when the calling shell exits. openbox gets a configuration without key bindings
# so that it holds no grab our hot keys would collide with.
zentile_start_xsession() {
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1920x1080x24 +extension RANDR +extension Composite -nolisten tcp >/dev/null 2>&1 &
  ZENTILE_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  ZENTILE_OPENBOX_CONFIG="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/zentile-openbox-rc-$n.xml"
  cat > "$ZENTILE_OPENBOX_CONFIG" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>4</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
XML
  openbox --config-file "$ZENTILE_OPENBOX_CONFIG" >/dev/null 2>&1 &
  ZENTILE_OPENBOX_PID=$!
  # Ready once the manager announces itself on the root (EWMH supporting-WM check), bounded.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  trap 'kill $ZENTILE_OPENBOX_PID $ZENTILE_XVFB_PID 2>/dev/null' EXIT
}
