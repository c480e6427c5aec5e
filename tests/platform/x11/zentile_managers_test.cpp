// The real Zentile program under the window managers people run, each with its panel: openbox
// (with a dock of the test's own), fluxbox (its toolbar, which reserves no strut) and IceWM (its
// task bar, whose strut hangs below an unmanaged parent), the bindings that collide with the
// default keys freed as the README says. The README's keys on an xterm land in the manager's work
// area within one character cell, a window of one fixed size is only moved, restore brings back the
// exact start frame, a window the manager maximised is moved like any other, and the window list
// and the grid closed with Escape leave the keyboard where it was. Frames are read by an X
// connection of the test's own.
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's own view, with a dock with a strut and a window of one fixed size it opens.
class ManagedScreenReader : public OutsideView {
 public:
  using OutsideView::OutsideView;

  // The manager has taken in the windows there were at its start (it publishes its client list).
  bool managing() {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, intern("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1), nullptr)};
    return p && p->type == XCB_ATOM_WINDOW;
  }
  bool maximized(xcb_window_t window) {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, intern("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr)};
    if (!p) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
    const int n = xcb_get_property_value_length(p.get()) / 4;
    return std::find(atoms, atoms + n, intern("_NET_WM_STATE_MAXIMIZED_VERT")) != atoms + n;
  }

  // A dock along the bottom edge reserving `height` pixels.
  void openBottomPanel(std::uint16_t height) {
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint16_t width = screen_->width_in_pixels;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, std::int16_t(screen_->height_in_pixels - height), width,
                      height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t dock = intern("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    const std::uint32_t strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, std::uint32_t(width - 1)};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_map_window(c_, w);
    xcb_flush(c_);
  }

  // A titled window whose minimum size is its maximum (as a dialog of one size sets it).
  xcb_window_t openFixedWindow(const std::string& title, std::uint16_t width, std::uint16_t height) {
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint32_t background = screen_->white_pixel;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 300, 250, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
    xcb_icccm_set_wm_name(c_, w, XCB_ATOM_STRING, 8, std::uint32_t(title.size()), title.c_str());
    xcb_icccm_set_wm_class(c_, w, 12, "fixed\0Fixed\0");
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_min_size(&hints, width, height);
    xcb_icccm_size_hints_set_max_size(&hints, width, height);
    xcb_icccm_size_hints_set_position(&hints, 1, 300, 250);
    xcb_icccm_set_wm_normal_hints(c_, w, &hints);
    const std::uint32_t pid = std::uint32_t(::getpid());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(c_, w);
    xcb_flush(c_);
    return w;
  }
};

struct ManagedDesktop {
  const char* manager;
  bool testsPanel;  // the manager has no panel of its own here: the test opens a dock
};
void PrintTo(const ManagedDesktop& d, std::ostream* out) { *out << d.manager; }

// A key of the README's table and the cell of the work area it asks for (fractions of the area).
struct TableKey {
  const char* keys;
  double x0, y0, x1, y1;
  bool keepsSize;  // moves to the middle of an edge with the size it has
};
// clang-format off
const TableKey kReadmeKeys[] = {
    {"ctrl+alt+Left", 0, 0, 0.5, 1, false},       {"ctrl+alt+Right", 0.5, 0, 1, 1, false},
    {"ctrl+alt+u", 0, 0, 0.5, 0.5, false},        {"ctrl+alt+i", 0.5, 0, 1, 0.5, false},
    {"ctrl+alt+j", 0, 0.5, 0.5, 1, false},        {"ctrl+alt+k", 0.5, 0.5, 1, 1, false},
    {"ctrl+alt+s", 0, 0, 1.0 / 3, 1, false},      {"ctrl+alt+d", 1.0 / 3, 0, 2.0 / 3, 1, false},
    {"ctrl+alt+f", 2.0 / 3, 0, 1, 1, false},      {"ctrl+alt+Up", 0, 0, 1, 1, false},
    {"shift+ctrl+alt+Left", 0, 0, 0, 1, true},    {"shift+ctrl+alt+Right", 1, 0, 1, 1, true},
};
// clang-format on

class ZentileUnderManagers : public X11Test, public ::testing::WithParamInterface<ManagedDesktop> {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    display_ = std::make_unique<PrivateDisplay>(GetParam().manager);
    ASSERT_FALSE(display_->display().empty()) << "a private display";
    reader_ = std::make_unique<ManagedScreenReader>(display_->display());
    ASSERT_TRUE(reader_->connected());
    ASSERT_TRUE(waitFor([&] { return reader_->workArea().size.width > 0 && reader_->managing(); }, 15))
        << "the manager is up";
  }
  // The manager's panel, or the test's dock once the manager frames windows (a window mapped during
  // its start-up may be missed): up once the work area leaves it out.
  bool panelUp() {
    if (GetParam().testsPanel) reader_->openBottomPanel(32);
    return waitFor([&] { return reader_->workArea().size.height < reader_->root().size.height; }, 15);
  }
  void TearDown() override {
    X11Test::TearDown();  // Zentile and the clients first, then the manager and the server
    reader_.reset();
    display_.reset();
  }

  void startZentile() {
    // The split assist stays off: a placement beside the fixed dialog would open it and take the
    // keys that walk the table.
    QDir(configDir_.path()).mkpath("Zentile");
    QFile settings(configDir_.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    if (settings.open(QIODevice::WriteOnly))
      settings.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
          {{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(false)}})));
    settings.close();
    output_ = configDir_.filePath("zentile.txt").toStdString();
    // The operations' history and the backend's moves tell in the output how each key went.
    children_.push_back(startZentileProgram(
        display_->display(), configDir_.path().toStdString(), output_,
        "zentile.app.info=true;zentile.features.window_operation.debug=true;zentile.platform.x11.debug=true"));
  }
  std::string zentileOutput() const { return fileText(output_); }
  std::string run(const std::vector<std::string>& args) {
    const std::string out = configDir_.filePath("client.txt").toStdString();
    const pid_t pid = spawnWithEnv(args, {"DISPLAY=" + display_->display()}, out);
    if (!waitForExit(pid, 10)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    QFile f(QString::fromStdString(out));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  xcb_window_t findWindow(const std::string& title) {
    xcb_window_t found = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          found = xcb_window_t(std::strtoul(
              searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"})
                  .c_str(),
              nullptr, 10));
          return found != XCB_WINDOW_NONE && reader_->isFramed(found);
        },
        10);
    return found;
  }
  void focus(xcb_window_t w) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    pump(0.2);
  }
  // Waits until the frame holds still (Zentile's writes done) and says whether it met `wanted`.
  bool settlesAs(xcb_window_t w, const std::function<bool(const Rect&)>& wanted) {
    Rect last;
    auto heldSince = std::chrono::steady_clock::now();
    return waitFor([&] {
      const Rect now = reader_->frameOf(w);
      const auto t = std::chrono::steady_clock::now();
      if (!(now == last)) {
        last = now;
        heldSince = t;
        return false;
      }
      return t - heldSince > std::chrono::milliseconds(300) && wanted(now);
    });
  }

  static Rect cellOf(const Rect& area, const TableKey& k) {
    const double w = area.size.width, h = area.size.height;
    return Rect(area.minX() + k.x0 * w, area.minY() + k.y0 * h, (k.x1 - k.x0) * w, (k.y1 - k.y0) * h);
  }
  // Inside the cell (one pixel of rounding), reaching its far edges within one character cell.
  static bool fillsCell(const Rect& frame, const Rect& cell) {
    constexpr double slack = 24, px = 1;
    return frame.minX() >= cell.minX() - px && frame.minY() >= cell.minY() - px && frame.maxX() <= cell.maxX() + px &&
           frame.maxY() <= cell.maxY() + px && frame.minX() < cell.minX() + slack &&
           frame.minY() < cell.minY() + slack && frame.maxX() > cell.maxX() - slack &&
           frame.maxY() > cell.maxY() - slack;
  }
  static bool inside(const Rect& frame, const Rect& area) {
    return frame.minX() >= area.minX() - 1 && frame.minY() >= area.minY() - 1 && frame.maxX() <= area.maxX() + 1 &&
           frame.maxY() <= area.maxY() + 1;
  }
  // Moved to the left or right side of the area, half-way down, with the size it had (a window
  // smaller than half the area goes to the middle of that half).
  static bool atSideMiddle(const Rect& frame, const Rect& area, bool right, Size size) {
    const bool side = right ? frame.midX() >= area.midX() : frame.midX() <= area.midX();
    return side && inside(frame, area) && frame.size == size && std::abs(frame.midY() - area.midY()) <= 1;
  }

  std::unique_ptr<PrivateDisplay> display_;
  std::unique_ptr<ManagedScreenReader> reader_;
  QTemporaryDir configDir_;
  std::string output_;
};

TEST_P(ZentileUnderManagers, TheReadmeKeysLandInTheWorkAreaAndRestoreTheStartFrame) {
  startZentile();
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "managed xterm", "-geometry", "60x15+200+150", "-e", "sleep", "300"},
                   {"DISPLAY=" + display_->display()}));
  const xcb_window_t xterm = findWindow("managed xterm");
  ASSERT_TRUE(xterm);
  ASSERT_TRUE(panelUp()) << "no panel: " << reader_->workArea();
  const Rect area = reader_->workArea();
  const xcb_window_t fixed = reader_->openFixedWindow("fixed dialog", 164, 120);
  ASSERT_TRUE(waitFor([&] { return reader_->isFramed(fixed); }, 10));

  for (const xcb_window_t w : {xterm, fixed}) {
    const bool resizable = w == xterm;
    SCOPED_TRACE(resizable ? "xterm" : "fixed-size window");
    focus(w);
    ASSERT_TRUE(settlesAs(w, [](const Rect&) { return true; }));
    const Rect start = reader_->frameOf(w);
    for (const TableKey& k : kReadmeKeys) {
      const Rect before = reader_->frameOf(w);
      run({"xdotool", "key", k.keys});
      const Rect cell = cellOf(area, k);
      const bool landed = settlesAs(w, [&](const Rect& f) {
        if (k.keepsSize) return atSideMiddle(f, area, k.x0 > 0, before.size);
        if (!resizable) return f.size == start.size && inside(f, area) && rectContainsPoint(cell, {f.midX(), f.midY()});
        return fillsCell(f, cell);
      });
      EXPECT_TRUE(landed) << k.keys << ": " << reader_->frameOf(w) << " for the cell " << cell << " of " << area << "\n"
                          << zentileOutput();
    }
    run({"xdotool", "key", "ctrl+alt+Down"});
    EXPECT_TRUE(settlesAs(w, [&](const Rect& f) { return f == start; }))
        << "restored: " << reader_->frameOf(w) << ", was " << start << "\n"
        << zentileOutput();
  }

  // Maximised by the manager, the xterm still takes the left half; restore maximises it again (the
  // manager's frame, no gap a character cell leaves).
  focus(xterm);
  run({"wmctrl", "-i", "-r", std::to_string(xterm), "-b", "add,maximized_vert,maximized_horz"});
  ASSERT_TRUE(waitFor([&] { return reader_->maximized(xterm); })) << GetParam().manager << " did not maximise";
  ASSERT_TRUE(settlesAs(xterm, [](const Rect&) { return true; }));
  const Rect maximizedFrame = reader_->frameOf(xterm);
  run({"xdotool", "key", "ctrl+alt+Left"});
  const Rect half(area.minX(), area.minY(), area.size.width / 2, area.size.height);
  EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return fillsCell(f, half); }))
      << "left half of a maximised window: " << reader_->frameOf(xterm) << " for " << half << "\n"
      << zentileOutput();
  EXPECT_FALSE(reader_->maximized(xterm));
  // A restore keeps a frame on the screen: where the manager hangs a maximised frame's borders off
  // it (IceWM), the restore writes another frame and places the window by hand.
  if (!rectContainsRect(reader_->root(), maximizedFrame)) return;
  run({"xdotool", "key", "ctrl+alt+Down"});
  EXPECT_TRUE(waitFor([&] { return reader_->maximized(xterm); })) << "restore did not maximise\n" << zentileOutput();
  EXPECT_TRUE(settlesAs(xterm, [&](const Rect& f) { return f == maximizedFrame; }))
      << "restored: " << reader_->frameOf(xterm) << ", maximised at " << maximizedFrame << "\n"
      << zentileOutput();
}

// The window list and the desktop-windows grid stand past the manager and take the keyboard as
// they show; closed with Escape, they leave the keyboard with the xterm again, also under a manager
// that gives it to no window when a window it never took goes (fluxbox). IceWM keeps Alt+Tab for
// its own switcher and Super for its menu.
TEST_P(ZentileUnderManagers, TheWindowListAndTheGridClosedWithEscapeLeaveTheKeyboardWithTheXterm) {
  if (std::string(GetParam().manager) == "icewm") GTEST_SKIP() << "IceWM holds Alt+Tab and Super";
  startZentile();
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  children_.push_back(spawnWithEnv(
      {"xterm", "-fn", "fixed", "-T", "keyboard xterm", "-geometry", "60x15+200+150", "-e", "sleep", "300"},
      {"DISPLAY=" + display_->display()}));
  const xcb_window_t xterm = findWindow("keyboard xterm");
  ASSERT_TRUE(xterm);
  focus(xterm);
  ASSERT_TRUE(waitFor([&] { return reader_->inputFocus() == xterm; })) << reader_->inputFocus();
  struct Opening {
    const char* what;
    std::vector<std::string> modifiers;  // held around Tab, let go after Escape
  };
  for (const Opening& o : {Opening{"the window list", {"alt"}}, Opening{"the grid", {"alt", "super"}}}) {
    SCOPED_TRACE(o.what);
    std::vector<std::string> open{"xdotool"}, close{"xdotool", "key", "Escape"};
    for (const std::string& m : o.modifiers) open.insert(open.end(), {"keydown", m});
    open.insert(open.end(), {"key", "Tab"});
    for (auto m = o.modifiers.rbegin(); m != o.modifiers.rend(); ++m) close.insert(close.end(), {"keyup", *m});
    run(open);
    ASSERT_TRUE(waitFor([&] { return reader_->inputFocus() != xterm; }, 10)) << "it did not take the keyboard\n"
                                                                             << zentileOutput();
    run(close);
    EXPECT_TRUE(waitFor([&] { return reader_->inputFocus() == xterm; }, 10))
        << "the keyboard is with " << reader_->inputFocus() << "\n"
        << zentileOutput();
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, ZentileUnderManagers,
                         ::testing::Values(ManagedDesktop{"openbox", true}, ManagedDesktop{"fluxbox", false},
                                           ManagedDesktop{"icewm", false}),
                         [](const auto& info) { return std::string(info.param.manager); });

}  // namespace
}  // namespace zentile_test
