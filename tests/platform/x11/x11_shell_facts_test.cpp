// What the application shell reads of a real X server besides windows: the client window under a
// click with the point in it, the drag pasteboard's change count and a tray's coming and going
// (selection owners through XFixes), and the reopen notice that reaches observers on the main queue.
#include <xcb/xcb.h>

#include <QMenu>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11ShellFacts : public X11Test {};

TEST_F(X11ShellFacts, AClickCarriesTheClientWindowUnderItAndThePointInIt) {
  const xcb_window_t xterm = startXterm("facts", "60x15+200+150");
  ASSERT_NE(xterm, 0u);
  const auto facts = x().windows.facts(xterm);
  ASSERT_TRUE(facts);
  const Rect frame = facts->frame;

  std::vector<Event> seen;
  const int monitor = platform::events().addGlobalMonitor(eventMaskBit(EventType::LeftMouseDown),
                                                          [&](const Event& e) { seen.push_back(e); });
  // 30 in from the frame's left edge, 40 down from its top; the window's own y counts up.
  const Point inside{frame.origin.x + 30, frame.origin.y + 40};
  platform::events().post(Event::mouse(EventType::LeftMouseDown, inside));
  platform::events().post(Event::mouse(EventType::LeftMouseUp, inside));
  ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
  platform::events().removeMonitor(monitor);
  EXPECT_EQ(seen[0].windowNumber, xterm);
  EXPECT_EQ(seen[0].locationInWindow, (Point{30, frame.size.height - 40}));
  EXPECT_FALSE(seen[0].ownWindow) << "xterm is another program";
}

TEST_F(X11ShellFacts, DragPasteboardCountGrowsWhenAnotherClientTakesTheSelection) {
  UiServices& ui = platform::uiServices();
  const long before = ui.dragPasteboardChangeCount();
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t owner = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const char name[] = "XdndSelection";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
  ASSERT_NE(atom, nullptr);
  xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
  std::free(atom);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // a round trip
  EXPECT_TRUE(waitFor([&] { return ui.dragPasteboardChangeCount() > before; }));
  const long afterOne = ui.dragPasteboardChangeCount();
  pump(0.1);
  EXPECT_EQ(ui.dragPasteboardChangeCount(), afterOne) << "no owner change, no count";
  xcb_disconnect(c);
}

// Translucent windows need a compositing manager: one owns the screen's _NET_WM_CM_S selection.
// Asked as each panel shows, the answer follows the selection's notices, without a round trip, and
// its observers hear each change.
TEST_F(X11ShellFacts, TranslucencyFollowsTheCompositingManagersSelection) {
  UiServices& ui = platform::uiServices();
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
  ASSERT_NE(atom, nullptr);
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const bool taken = owner && owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  if (taken) {
    xcb_disconnect(c);
    GTEST_SKIP() << "a compositing manager runs on this display";
  }
  EXPECT_FALSE(ui.translucentWindowsAvailable());
  // The observers hear each change, on the main thread, with the new answer in place.
  std::vector<bool> heard;
  const int observer = ui.addTranslucencyObserver([&] { heard.push_back(ui.translucentWindowsAvailable()); });
  ASSERT_NE(observer, 0);
  const std::uint64_t reads = backend().windowServer().compositorReads();
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // a round trip
  EXPECT_TRUE(waitFor([&] { return ui.translucentWindowsAvailable(); })) << "taken by an owner";
  xcb_disconnect(c);
  EXPECT_TRUE(waitFor([&] { return !ui.translucentWindowsAvailable(); })) << "gone with its owner";
  EXPECT_TRUE(waitFor([&] { return heard.size() >= 2; }));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  ui.removeTranslucencyObserver(observer);
  EXPECT_EQ(backend().windowServer().compositorReads(), reads);
}

// A tray owns the screen's _NET_SYSTEM_TRAY_S selection: the place observers hear a tray that
// takes it and one that goes, each on the main queue, and nothing once removed.
TEST_F(X11ShellFacts, StatusItemPlaceObserversHearATrayComeAndGo) {
  UiServices& ui = platform::uiServices();
  int told = 0;
  const int token = ui.addStatusItemPlaceObserver([&] { ++told; });
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
  ASSERT_NE(atom, nullptr);
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  // The root's id, kept past the connection whose setup holds it.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t tray = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, tray, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(c, tray, selection, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // a round trip
  EXPECT_TRUE(waitFor([&] { return told == 1; })) << "a tray took the selection: " << told;
  xcb_disconnect(c);
  EXPECT_TRUE(waitFor([&] { return told >= 2; })) << "the tray went with its client";
  ui.removeStatusItemPlaceObserver(token);
  const int before = told;
  // Another observer hears the next tray: by then a removed one would have heard it too.
  int heard = 0;
  const int other = ui.addStatusItemPlaceObserver([&] { ++heard; });
  c = xcb_connect(nullptr, nullptr);
  const xcb_window_t again = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, again, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(c, again, selection, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  EXPECT_TRUE(waitFor([&] { return heard > 0; }));
  EXPECT_EQ(told, before) << "removed, it hears no more";
  ui.removeStatusItemPlaceObserver(other);
  xcb_disconnect(c);
}

// A window readied for an outline cut moves onto the screen's own colormap before the call returns,
// also as seen from another connection; others are left alone.
TEST_F(X11ShellFacts, AWindowReadiedForACutTakesTheScreensColormap) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_colormap_t own = xcb_generate_id(c);
  xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, own, s->root, s->root_visual);
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {own};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, s->root, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    s->root_visual, XCB_CW_COLORMAP, values);
  xcb_flush(c);
  const auto colormapOf = [&](xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const xcb_colormap_t m = a ? a->colormap : XCB_NONE;
    std::free(a);
    return m;
  };
  ASSERT_EQ(colormapOf(window), own);
  platform::uiServices().prepareCutOutWindow(window);
  EXPECT_EQ(colormapOf(window), s->default_colormap);
  platform::uiServices().prepareCutOutWindow(0x7ffffff0);  // gone: a warning, nothing else
  xcb_disconnect(c);
}

TEST_F(X11ShellFacts, ReopenNoticeReachesObserversOnTheMainQueue) {
  int reopened = 0;
  const int token = platform::workspace().addReopenObserver([&] { ++reopened; });
  backend().workspace().noteReopen();
  EXPECT_EQ(reopened, 0);
  EXPECT_TRUE(waitFor([&] { return reopened == 1; }));
  platform::workspace().removeReopenObserver(token);
  backend().workspace().noteReopen();
  pump(0.1);
  EXPECT_EQ(reopened, 1);
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

TEST_F(X11ShellFacts, AStatusItemWithoutATrayStillKeepsItsMenu) {
  // No tray is lent here: the item shows nothing, but the menu it was given stays attached.
  auto item = platform::uiServices().createStatusItem();
  ASSERT_TRUE(item);
  QMenu statusItemMenu;
  item->setMenu(&statusItemMenu);
  EXPECT_EQ(item->menu(), &statusItemMenu);
  item->setMenu(nullptr);
  EXPECT_EQ(item->menu(), nullptr);
}

}  // namespace
}  // namespace zentile_test
