// Watching how windows look on a real X server: a watch tells the windows a client drew in, the
// manager moved or the client retitled, each only as often as it is asked, nothing while nothing
// changes, and gives its records on the server back when it goes (counted by the X-Resource
// extension, an independent reading).
#include <xcb/res.h>

#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_server.h"
#include "tests/platform/x11/own_client_windows.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11WindowContents : public X11Test {
 protected:
  bool managed(xcb_window_t w) {
    return waitFor([&] {
      for (const WindowFacts& f : x().windows.snapshot())
        if (f.id == w) return f.viewable && f.extents.top > 0;
      return false;
    });
  }
  // Two windows side by side, "`title` a" and "`title` b", once both are managed (none: b is none).
  std::pair<xcb_window_t, xcb_window_t> twoManagedWindows(OwnClientWindows& own, const std::string& title) {
    const xcb_window_t a = own.make(title + " a", 60, 60, 300, 200), b = own.make(title + " b", 500, 60, 300, 200);
    if (!managed(a) || !managed(b)) return {a, XCB_WINDOW_NONE};
    return {a, b};
  }
  // The windows told by asks made until `done` holds of them all (or 5 s pass).
  static std::set<WindowNumber> toldUntil(WindowContentWatch& watch,
                                          const std::function<bool(const std::set<WindowNumber>&)>& done) {
    std::set<WindowNumber> told;
    waitFor([&] {
      for (WindowNumber w : watch.takeChangedWindows()) told.insert(w);
      return done(told);
    });
    return told;
  }
  // Asks until an ask half a second after the last one tells nothing.
  static bool quiet(WindowContentWatch& watch) {
    for (int i = 0; i < 20; ++i) {
      pump(0.5);
      if (watch.takeChangedWindows().empty()) return true;
    }
    return false;
  }
  // The damage records the backend's client holds on the server (resource types named after the
  // extension).
  static int damageRecords() {
    xcb_connection_t* c = x().connection.xcb();
    Reply<xcb_res_query_client_resources_reply_t> r{xcb_res_query_client_resources_reply(
        c, xcb_res_query_client_resources(c, xcb_get_setup(c)->resource_id_base), nullptr)};
    if (!r) return -1;
    int n = 0;
    xcb_res_type_iterator_t it = xcb_res_query_client_resources_types_iterator(r.get());
    for (; it.rem; xcb_res_type_next(&it)) {
      const QString name = QString::fromStdString(x().connection.atomName(it.data->resource_type));
      if (name.startsWith("damage", Qt::CaseInsensitive)) n += static_cast<int>(it.data->count);
    }
    return n;
  }
};

TEST_F(X11WindowContents, AWatchTellsEachWindowThatChangedOnceAndNothingWhileNothingChanges) {
  ASSERT_TRUE(x().connection.hasDamage()) << "the X server has no DAMAGE extension";
  OwnClientWindows own;
  const auto windows = twoManagedWindows(own, "contents");
  // Named anew: the lambdas below take them, which clang refuses of structured bindings.
  const xcb_window_t a = windows.first, b = windows.second;
  ASSERT_NE(b, XCB_WINDOW_NONE);
  const int recordsBefore = damageRecords();
  auto watch = windowServer().watchWindowContents({a, b});
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(damageRecords(), recordsBefore + 2) << "one record per window while it is watched";
  ASSERT_TRUE(quiet(*watch)) << "the manager's drawing of the new windows settles";

  struct Change {
    const char* what;
    WindowNumber window;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"a client's drawing", a, [&] { own.fill(a, 10, 10, 40, 30); }},
      {"another client's drawing", b, [&] { own.fill(b, 100, 50, 60, 60); }},
      {"a title the client sets", a, [&] { own.setTitle(a, "contents a, retitled"); }},
      {"a move another client asks of the manager", b,
       [&] {
         runChildProcess({"wmctrl", "-i", "-r", std::to_string(b), "-e", "0,520,120,-1,-1"});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    const std::set<WindowNumber> told =
        toldUntil(*watch, [&](const std::set<WindowNumber>& t) { return t.count(change.window) > 0; });
    EXPECT_EQ(told, std::set<WindowNumber>{change.window});
    EXPECT_TRUE(quiet(*watch)) << "told once";
  }
  // Drawn in again and again between two asks: told once; the next drawing after the ask is told.
  for (int i = 0; i < 5; ++i) own.fill(a, 20 + i, 20, 10, 10);
  EXPECT_EQ(toldUntil(*watch, [&](const std::set<WindowNumber>& t) { return !t.empty(); }), std::set<WindowNumber>{a});
  EXPECT_TRUE(quiet(*watch));
  own.fill(a, 50, 50, 10, 10);
  EXPECT_EQ(toldUntil(*watch, [&](const std::set<WindowNumber>& t) { return !t.empty(); }), std::set<WindowNumber>{a});

  watch.reset();
  pump(0.1);
  EXPECT_EQ(damageRecords(), recordsBefore) << "a watch that goes leaves nothing on the server";
}

// The server counts a window wholly damaged as a record of its damage is made: a watch made over
// windows that have settled tells nothing of them, and tells their next drawing.
TEST_F(X11WindowContents, ANewWatchTellsNothingOfSettledWindowsAndTellsTheirNextDrawing) {
  ASSERT_TRUE(x().connection.hasDamage()) << "the X server has no DAMAGE extension";
  OwnClientWindows own;
  const auto [a, b] = twoManagedWindows(own, "settled");
  ASSERT_NE(b, XCB_WINDOW_NONE);
  {
    // What the manager draws of the new windows, seen by a first watch and let settle.
    auto first = windowServer().watchWindowContents({a, b});
    ASSERT_TRUE(quiet(*first));
  }
  auto watch = windowServer().watchWindowContents({a, b});
  ASSERT_NE(watch, nullptr);
  pump(0.3);
  EXPECT_TRUE(watch->takeChangedWindows().empty()) << "made, not changed";
  own.fill(b, 10, 10, 40, 30);
  EXPECT_EQ(toldUntil(*watch, [&](const std::set<WindowNumber>& t) { return !t.empty(); }), std::set<WindowNumber>{b});
}

}  // namespace
}  // namespace zentile_test
