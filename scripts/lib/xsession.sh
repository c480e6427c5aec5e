# Starts a private X display (Xvfb with RandR) with openbox as its window manager, exports DISPLAY
# and stops both when the calling shell exits. openbox gets a configuration without key bindings
# so that it holds no grab our hot keys would collide with. With the argument "desktop" (the
# desktop scripts/run opens for a person) openbox keeps its default mouse bindings, so windows can
# be dragged by their title bars, but its desktop switch at a screen edge during a move is off: it
# would compete with snapping at the same edges (and so is its desktop switch by the desktop's wheel,
# which a hot corner's own would double). The tests' session has no mouse bindings.
# ZENTILE_DISPLAY_NUMBER=N asks for display :N (an error if that one is taken); without it the
# server picks a free one.
zentile_start_xsession() {
  local n="" mouse="<mouse></mouse>" number_file repeat="-r"
  if [ "${1:-}" = desktop ]; then
    mouse="$(zentile_openbox_desktop_mouse)"
    repeat=""  # a person's desktop keeps key repeat
  fi
  # The server picks a free display itself and writes its number once it accepts connections:
  # sessions started side by side (one per test program) never race for a number.
  # No key repeat in the tests' session: a tap whose release a loaded machine delays would arrive
  # as several presses.
  number_file="$(mktemp)"
  local asked=()
  if [ -n "${ZENTILE_DISPLAY_NUMBER:-}" ]; then
    if ! [[ "$ZENTILE_DISPLAY_NUMBER" =~ ^[0-9]+$ ]]; then
      echo "xsession: ZENTILE_DISPLAY_NUMBER is no display number: $ZENTILE_DISPLAY_NUMBER" >&2
      rm -f "$number_file"
      return 1
    fi
    asked=(":$ZENTILE_DISPLAY_NUMBER")
  fi
  Xvfb "${asked[@]}" -displayfd 3 -screen 0 1920x1080x24 +extension RANDR +extension Composite -nolisten tcp $repeat \
    3>"$number_file" >/dev/null 2>&1 &
  ZENTILE_XVFB_PID=$!
  # Bounded generously (a loaded machine starts many sessions at once), and not past the server's end.
  for _ in $(seq 1 1200); do
    n="$(head -n 1 "$number_file")"
    [ -n "$n" ] && break
    kill -0 "$ZENTILE_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$n" ]; then
    if [ "${#asked[@]}" -gt 0 ]; then
      echo "xsession: Xvfb could not open display ${asked[0]} (another server has it?)" >&2
    else
      echo "xsession: Xvfb gave no display number" >&2
    fi
    kill "$ZENTILE_XVFB_PID" 2>/dev/null
    return 1
  fi
  export DISPLAY=":$n"
  # For the benchmarks, which count the server's processor time beside a program's.
  export ZENTILE_X_SERVER_PID="$ZENTILE_XVFB_PID"
  ZENTILE_OPENBOX_CONFIG="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/zentile-openbox-rc-$n.xml"
  cat > "$ZENTILE_OPENBOX_CONFIG" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>4</number></desktops>
  <keyboard></keyboard>
  $mouse
</openbox_config>
XML
  local started=0 waited=0 announced=""
  ZENTILE_OPENBOX_PID=""
  trap 'kill $ZENTILE_OPENBOX_PID $ZENTILE_XVFB_PID 2>/dev/null' EXIT
  # Ready once the manager announces itself on the root (EWMH supporting-WM check). Every test of
  # the session needs it: the wait is bounded only generously, a manager that ended before it
  # announced itself is started again, and a session without one is a failure, said as such.
  while [ -z "$announced" ] && [ "$waited" -lt 1200 ]; do
    if [ "$started" -eq 0 ] || ! kill -0 "$ZENTILE_OPENBOX_PID" 2>/dev/null; then
      [ "$started" -ge 3 ] && break
      [ "$started" -gt 0 ] && echo "xsession: openbox on $DISPLAY ended before it took the screen; started again" >&2
      openbox --config-file "$ZENTILE_OPENBOX_CONFIG" >/dev/null 2>&1 &
      ZENTILE_OPENBOX_PID=$!
      started=$((started + 1))
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && announced=1 && break
    sleep 0.05
    waited=$((waited + 1))
  done
  if [ -z "$announced" ]; then
    echo "xsession: no window manager took $DISPLAY" >&2
    return 1
  fi
  [ "$waited" -gt 100 ] && echo "xsession: openbox took $DISPLAY after some $((waited / 20)) s" >&2
  return 0
}

# openbox's own mouse section (from its system configuration) with the edge warp switched off
# (a warp time of 0); where that file is missing, the title bar's move and the edges' resizes.
zentile_openbox_desktop_mouse() {
  local system="${ZENTILE_OPENBOX_SYSTEM_RC:-/etc/xdg/openbox/rc.xml}" section=""
  if [ -r "$system" ]; then
    section="$(sed -n '/<mouse>/,/<\/mouse>/p' "$system")"
  fi
  if [ -z "$section" ]; then
    section='<mouse><dragThreshold>1</dragThreshold><screenEdgeWarpTime>0</screenEdgeWarpTime>
  <context name="Titlebar"><mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    <mousebind button="Left" action="Drag"><action name="Move"/></mousebind></context>
  <context name="Top Bottom Left Right TLCorner TRCorner BLCorner BRCorner"><mousebind button="Left" action="Drag"><action name="Resize"/></mousebind></context>
</mouse>'
  fi
  # The warp time is given once, as 0, whatever the system file says; the title bar's double click
  # is left to Zentile's title-bar gestures, which a maximise on the same click would undo, and the
  # desktop's wheel to a hot corner set to switch desktops, which it would step a second time.
  sed -e 's|<screenEdgeWarpTime>[^<]*</screenEdgeWarpTime>||' \
    -e 's|<mouse>|<mouse><screenEdgeWarpTime>0</screenEdgeWarpTime>|' <<<"$section" |
    perl -0pe 's|<mousebind button="Left" action="DoubleClick">\s*<action name="ToggleMaximize"/>\s*</mousebind>||g;
      s{(<context name="Desktop">)(.*?)(</context>)}{my ($open, $body, $close) = ($1, $2, $3);
        $body =~ s|<mousebind button="(?:[A-Z]-)*(?:Up\|Down)" action="Click">.*?</mousebind>||gs;
        "$open$body$close"}gse'
}

# Starts the session's accessibility bus on DISPLAY (in the session bus the caller runs in) and
# returns once its registry answers there, so that the first reader of another program's elements
# finds both. It lives with the session bus and its display: a registry started on a display that
# goes away (a test's own) would leave at its next call. Gives up after 60 s with status 1.
zentile_start_accessibility() {
  local address="" _
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  for _ in $(seq 1 600); do
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  address="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')"
  [ -n "$address" ] || return 1
  # The registry is started by the accessibility bus on the first call to it.
  for _ in $(seq 1 600); do
    dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
      org.a11y.atspi.Accessible.GetChildren >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
