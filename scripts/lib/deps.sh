# Installs the Debian packages the build, the tests and the programs need, when any is missing.
# Sourced by scripts/test and scripts/run.
ZENTILE_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config mold clang-format
  clang libclang-rt-14-dev llvm-14
  qt6-base-dev qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  dbus dbus-x11
  xvfb openbox xterm x11-apps x11-utils xdotool wmctrl xcompmgr zenity python3-gi gir1.2-gtk-3.0
  libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-randr0-dev libxcb-xinput-dev
  libxcb-xtest0-dev libxcb-composite0-dev libxcb-damage0-dev libxcb-xfixes0-dev libxcb-xkb-dev libxcb-image0-dev
  libxcb-keysyms1-dev libxcb-shm0-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-res0-dev libxcb-shape0-dev libxcb-render0-dev libicu-dev
  fluxbox icewm
  dpkg-dev file lintian
  tint2
  libatspi2.0-dev at-spi2-core python3-gi gir1.2-gtk-3.0 gtk-3-examples
)

# How long the install step waits for another package manager (an automatic update, another
# install) to let go of its lock before it gives up, in seconds.
ZENTILE_PACKAGE_LOCK_WAIT="${ZENTILE_PACKAGE_LOCK_WAIT:-900}"

# Runs apt-get with the arguments given; while another program holds the package lists' or dpkg's
# lock, says so once and tries again every few seconds, for ZENTILE_PACKAGE_LOCK_WAIT seconds at
# most. apt's own DPkg::Lock::Timeout waits silently, and only for dpkg's lock, not the lists'.
zentile_apt_get() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local errors start="$SECONDS" said="" status
  errors="$(mktemp)"
  while :; do
    # In English whatever the locale, so that the lock's message is recognised.
    $sudo env LC_ALL=C apt-get "$@" 2>"$errors" && status=0 || status=$?
    if [ "$status" -eq 0 ] || ! grep -q "Could not get lock" "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      [ -n "$said" ] && [ "$status" -eq 0 ] && echo "The package manager is free again after $((SECONDS - start)) s." >&2
      return "$status"
    fi
    if [ $((SECONDS - start)) -ge "$ZENTILE_PACKAGE_LOCK_WAIT" ]; then
      echo "Gave up after $((SECONDS - start)) s: another package manager still holds its lock." >&2
      echo "Run this again once it is done (ZENTILE_PACKAGE_LOCK_WAIT=seconds sets the wait)." >&2
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ -z "$said" ]; then
      # "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 812 (unattended-upgr)"
      said="$(grep -m1 "Could not get lock" "$errors" | sed 's/^E: Could not get lock //; s/\. It is held by/, held by/; s/\.$//')"
      echo "Another package manager is busy (lock ${said:-held}); waiting for it, ${ZENTILE_PACKAGE_LOCK_WAIT} s at most..." >&2
      said="${said:-held}"
    fi
    sleep 3
  done
}

zentile_install_deps() {
  local missing=()
  for p in "${ZENTILE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  zentile_apt_get update -qq || return
  zentile_apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds into $1 with extra CMake arguments after it; only the targets named in
# ZENTILE_BUILD_TARGETS (separated by blanks) when it is set, else everything.
zentile_build() {
  local dir="$1"; shift
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zentile-ccache}"
  export CCACHE_BASEDIR="$ZENTILE_ROOT"
  export CCACHE_NOHASHDIR=1
  ccache --max-size=5G >/dev/null 2>&1 || true
  local configure_start="$SECONDS"
  cmake -S "$ZENTILE_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  echo "configured $dir in $((SECONDS - configure_start)) s"
  # Qt's moc step can miss Q_OBJECT files added since the last build; make it look again.
  find "$dir" -maxdepth 3 -path '*_autogen/timestamp' -delete 2>/dev/null || true
  local targets=()
  read -r -a targets <<<"${ZENTILE_BUILD_TARGETS:-}"
  if [ "${#targets[@]}" -gt 0 ]; then
    cmake --build "$dir" --target "${targets[@]}"
  else
    cmake --build "$dir"
  fi
}
