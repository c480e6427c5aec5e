// What the backend reads of a window stays true: changes made by others after a first read (the
// client, another client, the manager) are seen by the next read on any thread without a turn of
// the event loop, and Zentile's own changes at once. The window facts the tracking and the window
// list share: a window's kind is the first of its listed types that is known, the close button's
// size follows the window's type, a close never asks about edits,
// and a window iconified to hide its application reads hidden, not minimised. Whether a window can
// be resized is asked again as it changes, not when a hot key needs it, and a moved window is read
// again while its mover pauses. The dialogs among a list of windows are told at once, and every
// window under a hold from the notices while windows come and go. A title given only in the older
// property is read in the character set its client gave it.
#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "app/window_tracking/window_tracking.h"
#include "platform/accessibility.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "platform/x11/x11_legacy_text.h"
#include "tests/platform/x11/own_client_windows.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11WindowReads : public X11Test {
 protected:
  // Managed and shown: listed, viewable and, when decorated, with the manager's extents.
  bool managed(xcb_window_t w, bool decorated = true) {
    return waitFor([&] {
      for (const WindowFacts& f : x().windows.snapshot())
        if (f.id == w) return f.viewable && (!decorated || f.extents.top > 0);
      return false;
    });
  }
  // A read on another thread, as the window list's readers make them; nothing pumps meanwhile.
  static std::optional<WindowFacts> readElsewhere(xcb_window_t w) {
    return std::async(std::launch::async, [w] { return x().windows.facts(w); }).get();
  }
  // Polls an independent reading without running our event loop.
  static bool seenOutside(const std::function<bool()>& done) {
    // Bounded generously: a manager taking in a burst on two busy cores takes seconds.
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

// xterm, say, gives its title only as WM_NAME: in Latin-1 where it fits, else as compound text.
TEST_F(X11WindowReads, AnOlderTitleIsReadInTheCharacterSetItsClientGaveIt) {
  OwnClientWindows own;
  const xcb_window_t w = own.make("older title", 300, 200, 320, 200);
  ASSERT_TRUE(managed(w));
  struct Case {
    const char* type;
    std::string bytes;
    std::string title;
  };
  for (const Case& c : {
           Case{"STRING",
                "caf\xe9 \xf1"
                "and\xfa",
                "café ñandú"},
           // As xterm gives "ﬁx 日本 ž": a UTF-8 stretch, JIS X 0208 in the left half, Latin-2's right half.
           Case{"COMPOUND_TEXT", "\x1b%G\xef\xac\x81\x1b%@x \x1b$(BF|K\\\x1b(B \x1b-B\xbe", "ﬁx 日本 ž"},
           Case{"COMPOUND_TEXT", "cr\xe8me", "crème"},
           Case{"UTF8_STRING", "crème brûlée", "crème brûlée"},
       }) {
    SCOPED_TRACE(c.title);
    own.setOlderTitle(w, c.type, c.bytes);
    EXPECT_TRUE(waitFor([&] {
      const auto f = x().windows.facts(w);
      return f && f->title == c.title;
    })) << x().windows.facts(w)->title;
  }
}

TEST(X11CompoundText, EachCharacterSetItSwitchesToIsReadAndWhatItCannotReadIsMarked) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  for (const Case& c : {
           Case{"Korean in the right half", "\x1b$)C\xc7\xd1\xb1\xdb!", "한글!"},
           Case{"half-width katakana", "\x1b)I\xb1\xb2", "ｱｲ"},
           Case{"Cyrillic, then back to Latin-1", "\x1b-L\xbf\xe0\x1b-A \xe9", "Пр é"},
           Case{"a set it does not know",
                "a\x1b-Z\xe0\xe1"
                "b",
                "a\xef\xbf\xbd"
                "b"},
           Case{"an extended segment by name",
                "a\x1b%/1\x80\x84"
                "abc\x02z",
                "a\xef\xbf\xbd"
                "z"},
           Case{"a direction change",
                "\x9b"
                "2]ab\x9b]",
                "ab"},
           Case{"cut short in an escape", "ab\x1b$", "ab"},
           Case{"a UTF-8 stretch never ended", "a\x1b%G\xc3\xa9", "aé"},
           Case{"controls but new lines and tabs left out",
                "a\tb\nc\x07"
                "d",
                "a\tb\ncd"},
       }) {
    EXPECT_EQ(platform::x11::compoundTextAsUtf8(c.bytes), c.text) << c.what;
  }
}

TEST_F(X11WindowReads, KeptFactsFollowEveryChangeMadeAfterTheFirstRead) {
  OwnClientWindows own;
  const xcb_window_t w = own.make("reads before", 300, 200, 320, 200);
  ASSERT_TRUE(managed(w));
  const auto first = readElsewhere(w);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->title, "reads before");
  const xcb_window_t frame = x().windows.frameWindow(w);

  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> doneOutside;  // an independent reading says it is done
    std::function<bool(const WindowFacts&)> read;
  };
  const std::vector<Change> changes = {
      {"a title the client sets", [&] { own.setTitle(w, "reads after"); },
       [&] { return own.title(w) == "reads after"; }, [](const WindowFacts& f) { return f.title == "reads after"; }},
      {"a size the client asks for", [&] { own.resize(w, 400, 260); },
       [&] {
         return own.clientSize(w) == std::pair<int, int>{400, 260};
       },
       [](const WindowFacts& f) {
         return f.clientRect.size == (Size{400, 260});
       }},
      {"a move another client asks of the manager",
       [&] {
         runChildProcess({"wmctrl", "-i", "-r", std::to_string(w), "-e", "0,520,310,-1,-1"});
       },
       [&] {
         const auto g = xwininfoGeometry(frame);
         return g && g->origin == (Point{520, 310});
       },
       [](const WindowFacts& f) {
         return f.frame.origin == (Point{520, 310});
       }},
      {"a minimise another client asks of the manager",
       [&] {
         runChildProcess({"xdotool", "windowminimize", std::to_string(w)});
       },
       [&] { return own.hasState(w, "_NET_WM_STATE_HIDDEN"); },
       [](const WindowFacts& f) { return f.hidden && !f.viewable; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    ASSERT_TRUE(readElsewhere(w)) << "read before the change, so that it is kept";
    change.make();
    ASSERT_TRUE(seenOutside(change.doneOutside));
    // Our connection hears of the change a moment after another one can see it.
    EXPECT_TRUE(seenOutside([&] {
      const auto now = readElsewhere(w);
      return now && change.read(*now);
    }));
  }

  // Zentile's own change is read back at once, before its notice comes.
  x().windows.setHiddenMark(w, true);
  EXPECT_TRUE(readElsewhere(w)->hiddenByUs);
  x().windows.setHiddenMark(w, false);
  EXPECT_FALSE(x().windows.facts(w)->hiddenByUs);
}

TEST_F(X11WindowReads, HeldReadsAnswerWithoutARequestUntilAChangeIsSeenOrMade) {
  OwnClientWindows own;
  const xcb_window_t a = own.make("held A", 200, 150, 320, 200);
  const xcb_window_t b = own.make("held B", 600, 300, 300, 180);
  ASSERT_TRUE(managed(a) && managed(b));
  auto& server = platform::windowServer();
  auto& ax = platform::accessibility();
  const AXElement elementA = makeElement(ElementKind::Window, a, x().windows.facts(a)->pid);
  // What a reader of the window list asks, on another thread, of a window whose kept facts are
  // gone: while the hold lives no request reaches the server (its sequence numbers move by the one
  // request that measures them). Tried until the new windows' settling is over.
  xcb_connection_t* c = backend().connection().xcb();
  std::tuple<std::string, Rect, std::size_t, std::size_t> read;
  const bool answeredFromTheHold = waitFor([&] {
    const auto hold = server.holdWindowReads();
    x().windows.forget(a);
    const unsigned before = xcb_no_operation(c).sequence;
    read = std::async(std::launch::async, [&] {
             std::string title;
             Rect bounds;
             axCopyString(ax, elementA, "AXTitle", title);
             server.getWindowBounds(a, bounds);
             const auto family = server.copyAssociatedWindows(a);
             return std::make_tuple(title, bounds, family.size(), x().windows.snapshot().size());
           }).get();
    return xcb_no_operation(c).sequence - before == 1u;
  });
  EXPECT_TRUE(answeredFromTheHold);
  EXPECT_EQ(std::get<0>(read), "held A");
  EXPECT_EQ(std::get<1>(read), x().screens.coordinates().toAccessibility(x().windows.facts(a)->frame));
  EXPECT_EQ(std::get<2>(read), 1u);
  EXPECT_GE(std::get<3>(read), 2u);

  const auto hold = server.holdWindowReads();
  // A change another client makes is seen by the next read on any thread, the hold still alive.
  own.setTitle(b, "held B renamed");
  ASSERT_TRUE(seenOutside([&] { return own.title(b) == "held B renamed"; }));
  EXPECT_TRUE(seenOutside([&] { return readElsewhere(b)->title == "held B renamed"; }));
  // So is a change we make ourselves.
  Rect was;
  ASSERT_EQ(server.getWindowBounds(a, was), CGError::Success);
  ASSERT_EQ(ax.setAttributeValue(elementA, "AXPosition", Point{was.origin.x + 40, was.origin.y + 30}),
            AXError::Success);
  Rect now;
  ASSERT_EQ(server.getWindowBounds(a, now), CGError::Success);
  EXPECT_EQ(now.origin, (Point{was.origin.x + 40, was.origin.y + 30}));
}

// A hold whose read waits for the first question about every window (a hot key's, which may need
// only its front window while many windows appear): taking it and asking about a window already
// known ask the server nothing; the first question about every window makes the one read, which
// then answers for the others while it holds.
TEST_F(X11WindowReads, AHoldFromTheFirstListReadsEveryWindowOnlyWhenAskedForThem) {
  OwnClientWindows own;
  const xcb_window_t a = own.make("deferred A", 200, 150, 320, 200);
  const xcb_window_t b = own.make("deferred B", 600, 300, 300, 180);
  ASSERT_TRUE(managed(a) && managed(b));
  auto& server = platform::windowServer();
  xcb_connection_t* c = backend().connection().xcb();
  // Whether asking `question` on another thread sent no request (sequence numbers move by the one
  // request that measures them).
  const auto askedNothing = [&](const std::function<void()>& question) {
    const unsigned before = xcb_no_operation(c).sequence;
    std::async(std::launch::async, question).get();
    return xcb_no_operation(c).sequence - before == 1u;
  };
  Rect known;
  ASSERT_TRUE(waitFor([&] { return askedNothing([&] { server.getWindowBounds(a, known); }); }))
      << "the new window's facts are kept once its settling is over";
  // Another program's tooltip shown meanwhile changes the root's children: the list read last no
  // longer holds (as each new window of a burst makes it).
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  const xcb_window_t tip = xcb_generate_id(other);
  const std::uint32_t overrideRedirect = 1;
  xcb_create_window(other, XCB_COPY_FROM_PARENT, tip, x().connection.root(), 400, 400, 120, 30, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  xcb_map_window(other, tip);
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  x().connection.sync();
  std::shared_ptr<const void> hold;
  Rect amid;
  const std::uint64_t listReads = x().windows.listReads();
  EXPECT_TRUE(answeredWhileServerHeld([] { x().connection.pump(); },
                                      [&] {
                                        hold = server.holdWindowReadsFromFirstList();
                                        server.getWindowBounds(a, amid);
                                      }))
      << "the hold and the known window waited for nothing";
  EXPECT_EQ(amid, known);
  EXPECT_EQ(x().windows.listReads(), listReads) << "no list read before a question about every window";
  hold.reset();
  xcb_disconnect(other);

  // The first question about every window (a window's family) reads them all once; a window
  // whose kept facts are gone is then answered from that read.
  std::size_t family = 0;
  Rect fromTheHold;
  const bool answeredFromTheHold = waitFor([&] {
    const auto held = server.holdWindowReadsFromFirstList();
    family = server.copyAssociatedWindows(b).size();
    x().windows.forget(a);
    return askedNothing([&] { server.getWindowBounds(a, fromTheHold); });
  });
  EXPECT_TRUE(answeredFromTheHold);
  EXPECT_EQ(family, 1u);
  EXPECT_EQ(fromTheHold, known);
}

// A fit asks each window on screen for its dialogs. Once a notice has made the list read last
// stale (as each new window of a burst does), the kept facts of the windows listed then and framed
// since answer, without a read of every window for each; a window not read yet is read, one gone
// is left out, and the answers are those of a full read.
TEST_F(X11WindowReads, AWindowsDialogsAreToldFromTheKeptFactsWhileTheListChanges) {
  OwnClientWindows own;
  const xcb_window_t a = own.make("dialogs A", 100, 100, 320, 200);
  ASSERT_TRUE(managed(a));
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  const auto show = [&](std::int16_t left, xcb_window_t transientFor, bool overrideRedirect) {
    const xcb_window_t w = xcb_generate_id(other);
    const std::uint32_t redirect = overrideRedirect ? 1 : 0;
    xcb_create_window(other, XCB_COPY_FROM_PARENT, w, x().connection.root(), left, 400, 120, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &redirect);
    if (transientFor != XCB_WINDOW_NONE)
      xcb_change_property(other, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                          &transientFor);
    xcb_map_window(other, w);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    return w;
  };
  const auto dialogsOfA = [&] {
    std::vector<xcb_window_t> out = x().windows.transientsOf(a);
    std::sort(out.begin(), out.end());
    return out;
  };
  const xcb_window_t first = show(150, a, false);
  ASSERT_TRUE(managed(first, false));
  xcb_connection_t* c = backend().connection().xcb();
  const auto askedNothing = [&] {
    const unsigned before = xcb_no_operation(c).sequence;
    dialogsOfA();
    return xcb_no_operation(c).sequence - before == 1u;
  };
  ASSERT_TRUE(waitFor([&] {
    x().connection.sync();
    x().connection.pump();
    return askedNothing();
  })) << "every window's facts kept once the manager's settling is over";

  // Another program's tooltip changes the root's children: the list read last no longer holds.
  show(400, XCB_WINDOW_NONE, true);
  x().connection.sync();
  std::vector<xcb_window_t> amid;
  EXPECT_TRUE(answeredWhileServerHeld([] { x().connection.pump(); }, [&] { amid = dialogsOfA(); }))
      << "answered from the kept facts";
  EXPECT_EQ(amid, std::vector<xcb_window_t>{first});

  const xcb_window_t second = show(300, a, false);
  ASSERT_TRUE(seenOutside([&] {
    const auto listed = own.clientList();
    return std::find(listed.begin(), listed.end(), second) != listed.end();
  }));
  x().connection.sync();
  x().connection.pump();
  EXPECT_EQ(dialogsOfA(), (std::vector<xcb_window_t>{std::min(first, second), std::max(first, second)}))
      << "a new dialog, not read yet, is read";

  xcb_destroy_window(other, first);
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  ASSERT_TRUE(seenOutside([&] {
    const auto listed = own.clientList();
    return std::find(listed.begin(), listed.end(), first) == listed.end();
  }));
  x().connection.sync();
  x().connection.pump();
  EXPECT_EQ(dialogsOfA(), std::vector<xcb_window_t>{second}) << "a dialog gone is left out";
  xcb_disconnect(other);
}

// A look at each window of a list (a fit's) asks for their dialogs among them once: answered from
// the kept facts while windows the list does not hold appear, a window gone since has none, and a
// dialog given to another window since is read again.
TEST_F(X11WindowReads, TheDialogsAmongAListAreToldAtOnceWhileWindowsAppear) {
  OwnClientWindows own;
  const xcb_window_t a = own.make("among A", 100, 100, 320, 200);
  const xcb_window_t b = own.make("among B", 500, 100, 320, 200);
  ASSERT_TRUE(managed(a) && managed(b));
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  const auto roundTrip = [&] { std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr)); };
  const auto giveTo = [&](xcb_window_t w, xcb_window_t transientFor) {
    xcb_change_property(other, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &transientFor);
    roundTrip();
  };
  const auto show = [&](std::int16_t left, xcb_window_t transientFor) {
    const xcb_window_t w = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, w, x().connection.root(), left, 400, 120, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    giveTo(w, transientFor);
    xcb_map_window(other, w);
    roundTrip();
    return w;
  };
  const auto listedOutside = [&](xcb_window_t w, bool listed) {
    return seenOutside([&] {
      const auto list = own.clientList();
      return (std::find(list.begin(), list.end(), w) != list.end()) == listed;
    });
  };
  const xcb_window_t dialog = show(150, a);
  const xcb_window_t leaving = show(250, b);
  ASSERT_TRUE(managed(dialog, false) && managed(leaving, false));
  auto& server = platform::windowServer();
  using Families = std::vector<std::vector<platform::WindowNumber>>;
  const std::vector<platform::WindowNumber> asked = {a, b, dialog, leaving};
  xcb_connection_t* c = backend().connection().xcb();
  Families families;
  ASSERT_TRUE(waitFor([&] {
    x().connection.sync();
    x().connection.pump();
    const unsigned before = xcb_no_operation(c).sequence;
    families = server.copyAssociatedWindowsAmong(asked);
    return xcb_no_operation(c).sequence - before == 1u;
  })) << "every listed window's facts kept once the manager's settling is over";
  EXPECT_EQ(families, (Families{{a, dialog}, {b, leaving}, {dialog}, {leaving}}));

  // Another dialog of A appears, not in the list, its facts not read yet.
  const xcb_window_t newcomer = show(400, a);
  ASSERT_TRUE(listedOutside(newcomer, true));
  x().connection.sync();
  x().connection.pump();
  EXPECT_TRUE(answeredWhileServerHeld([] { x().connection.pump(); },
                                      [&] { families = server.copyAssociatedWindowsAmong(asked); }))
      << "answered from the kept facts";
  EXPECT_EQ(families, (Families{{a, dialog}, {b, leaving}, {dialog}, {leaving}}));

  xcb_destroy_window(other, leaving);
  giveTo(dialog, b);
  ASSERT_TRUE(listedOutside(leaving, false));
  x().connection.sync();
  x().connection.pump();
  EXPECT_EQ(server.copyAssociatedWindowsAmong(asked), (Families{{a}, {b, dialog}, {dialog}, {}}))
      << "a window gone has none, a dialog given to another window is read again";
  xcb_disconnect(other);
}

// A hot key asks whether the front window can be resized; a terminal's hints and the manager's
// allowed actions are written again at each of its resizes. The question is asked again as each
// change is told, so that the next answer waits for no reply, and that answer follows the change.
TEST_F(X11WindowReads, WhetherAWindowCanBeResizedIsAskedAgainAsItChanges) {
  OwnClientWindows own;
  const xcb_window_t w = own.make("resizable", 300, 200, 320, 200);
  ASSERT_TRUE(managed(w));
  ASSERT_TRUE(x().windows.resizable(w));
  // The manager's allowed actions as xprop reads them: whether resizing is among them.
  auto managerResizes = [w] {
    const auto r = runChildProcess({"xprop", "-id", std::to_string(w), "_NET_WM_ALLOWED_ACTIONS"});
    return r.standardOutput.find("_NET_WM_ACTION_RESIZE") != std::string::npos;
  };
  struct Change {
    const char* what;
    int width, height;  // the size the client keeps; 0: none
    bool resizable;
  };
  const Change changes[] = {
      {"a size the client keeps", 320, 200, false},
      {"the client's bounds taken off", 0, 0, true},
      {"a size the client keeps again", 320, 200, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::uint64_t ahead = x().windows.resizableAskedAhead();
    own.setFixedSize(w, change.width, change.height);
    ASSERT_TRUE(seenOutside([&] { return managerResizes() == change.resizable; }));
    // Every notice of the change delivered (the manager's too).
    backend().connection().sync();
    ASSERT_TRUE(waitFor([&] { return x().windows.resizableAskedAhead() > ahead; }));
    const std::uint64_t reads = x().windows.resizableReads();
    EXPECT_EQ(x().windows.resizable(w), change.resizable);
    EXPECT_EQ(std::async(std::launch::async, [w] { return x().windows.resizable(w); }).get(), change.resizable)
        << "on another thread too";
    EXPECT_EQ(x().windows.resizableReads(), reads) << "answered from the question asked at the change";
  }
}

// A move's caller pauses before it reads the window (the frame writes do, 20 ms): the window is
// read again meanwhile, once the manager has answered and it told nothing new, so the read after
// the pause asks the server nothing; a change made after that read is still seen.
TEST_F(X11WindowReads, AMovedWindowIsReadAgainWhileItsMoverPauses) {
  OwnClientWindows own;
  const xcb_window_t w = own.make("reads ahead", 300, 200, 320, 200);
  ASSERT_TRUE(managed(w));
  const auto first = x().windows.facts(w);
  ASSERT_TRUE(first);
  // A first move settled: the manager is then known to answer moves.
  ASSERT_TRUE(x().windows.moveResize(w, Point{first->frame.origin.x + 10, first->frame.origin.y}, std::nullopt));
  ASSERT_TRUE(x().windows.facts(w));
  struct Move {
    const char* what;
    Point origin;
    std::optional<Size> size;  // of the frame
  };
  const Size framed{first->frame.size.width + 60, first->frame.size.height + 40};
  const Move moves[] = {
      {"a place and a size", Point{120, 110}, framed},
      {"a place alone", Point{160, 130}, std::nullopt},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    // A read ahead of the move before may still be underway (its caller's read ends one only between
    // its looks): that read is not this move's.
    ASSERT_TRUE(seenOutside([] { return !x().windows.readingAhead(); }));
    const std::uint64_t ahead = x().windows.readsAhead();
    ASSERT_TRUE(x().windows.moveResize(w, move.origin, move.size));
    // The pause: nothing pumps or reads on this thread.
    ASSERT_TRUE(seenOutside([&] { return x().windows.readsAhead() > ahead; }));
    const std::uint64_t reads = x().windows.factReads();
    const auto now = x().windows.facts(w, kNeedGeometry);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->frame.origin, move.origin);
    EXPECT_EQ(now->frame.size, move.size.value_or(framed));
    EXPECT_EQ(x().windows.sizeHints(w).maxWidth, 0);
    EXPECT_EQ(x().windows.factReads(), reads) << "answered from the read made during the pause";
  }
  // The client keeps one size from now on: its hints are read again.
  own.setFixedSize(w, 380, 240);
  ASSERT_TRUE(seenOutside([w] {
    const auto r = runChildProcess({"xprop", "-id", std::to_string(w), "WM_NORMAL_HINTS"});
    return r.standardOutput.find("380 by 240") != std::string::npos;
  }));
  x().connection.sync();  // its notice is in
  const std::uint64_t reads = x().windows.factReads();
  EXPECT_EQ(x().windows.sizeHints(w).maxWidth, 380);
  EXPECT_GT(x().windows.factReads(), reads);
}

TEST_F(X11WindowReads, AWindowNumberHandedOutAgainIsWatchedAgain) {
  xcb_window_t first = XCB_WINDOW_NONE;
  {
    OwnClientWindows gone;
    first = gone.make("reads gone", 100, 100, 200, 150);
    ASSERT_TRUE(managed(first));
    ASSERT_EQ(readElsewhere(first)->title, "reads gone");
  }  // the client leaves: its windows are destroyed
  ASSERT_TRUE(waitFor([&] { return !x().windows.facts(first); }));
  // The server gives a new client the numbers of the first free client slot. A client of an earlier
  // test may have left a lower slot free meanwhile: clients are opened, and kept, until one gets
  // the slot the gone one had.
  std::vector<std::unique_ptr<OwnClientWindows>> clients;
  xcb_window_t w = XCB_WINDOW_NONE;
  for (int attempt = 0; attempt < 16 && w != first; ++attempt) {
    clients.push_back(std::make_unique<OwnClientWindows>());
    w = clients.back()->make("reads next", 100, 100, 200, 150);
  }
  ASSERT_EQ(w, first);
  OwnClientWindows& next = *clients.back();
  ASSERT_TRUE(managed(w));
  EXPECT_EQ(readElsewhere(w)->title, "reads next");
  next.setTitle(w, "reads next, retitled");
  ASSERT_TRUE(seenOutside([&] { return next.title(w) == "reads next, retitled"; }));
  // Our connection hears of the change a moment after another one can see it.
  EXPECT_TRUE(seenOutside([&] {
    const auto now = readElsewhere(w);
    return now && now->title == "reads next, retitled";
  }));
}

TEST_F(X11WindowReads, TheListOfWindowsFollowsWindowsThatComeAndGo) {
  OwnClientWindows own;
  const xcb_window_t a = own.make("reads list a", 100, 100, 200, 150);
  ASSERT_TRUE(managed(a));
  auto listed = [](xcb_window_t w) {
    const auto order = std::async(std::launch::async, [] { return x().windows.clientsFrontToBack(); }).get();
    return std::find(order.begin(), order.end(), w) != order.end();
  };
  auto managerLists = [&](xcb_window_t w) {
    const auto list = own.clientList();
    return std::find(list.begin(), list.end(), w) != list.end();
  };
  ASSERT_TRUE(listed(a)) << "the list is read, and kept";
  const xcb_window_t b = own.make("reads list b", 400, 100, 200, 150);
  ASSERT_TRUE(seenOutside([&] { return managerLists(b); }));
  // Our connection hears of each change a moment after another one can see it.
  EXPECT_TRUE(seenOutside([&] { return listed(b); }));
  own.destroy(a);
  ASSERT_TRUE(seenOutside([&] { return !managerLists(a); }));
  EXPECT_TRUE(seenOutside([&] { return !listed(a); }));
  EXPECT_TRUE(listed(b));
}

// One application's windows asked for while another program's burst of new windows comes in (as
// a hot key's action asks for the frontmost application's): the list read last and the notices
// since answer, the newcomers' owners having been asked as the manager took them in (those still
// on the way not waited for), until a notice touches one of the application's own windows or it
// gets a new one. The burst is large enough that questions sent one write each while the server
// is held would fill the socket and stall the notices' delivery.
TEST_F(X11WindowReads, OneApplicationsWindowsAmidABurstAreToldFromTheNotices) {
  OwnClientWindows own;
  const xcb_window_t a = own.make("reads app a", 100, 100, 200, 150);
  const xcb_window_t b = own.make("reads app b", 400, 100, 200, 150);
  ASSERT_TRUE(managed(a));
  ASSERT_TRUE(managed(b));
  const int pid = int(::getpid());
  const auto mine = [&] {
    std::vector<xcb_window_t> out;
    for (const WindowFacts& f : x().windows.windowsOf(pid, kNeedOwner | kNeedState)) out.push_back(f.id);
    return out;
  };
  // The manager's own stacking, read outside the backend, front to back.
  const auto managerOrder = [&](std::initializer_list<xcb_window_t> windows) {
    std::vector<xcb_window_t> out;
    for (xcb_window_t w : own.stacking())
      if (std::find(windows.begin(), windows.end(), w) != windows.end()) out.insert(out.begin(), w);
    return out;
  };
  // A lone window of another application (its own process number).
  xcb_connection_t* loneClient = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(loneClient));
  const std::uint32_t lonePid = 2;
  const xcb_window_t lone = xcb_generate_id(loneClient);
  xcb_create_window(loneClient, XCB_COPY_FROM_PARENT, lone, x().connection.root(), 600, 500, 120, 80, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_change_property(loneClient, XCB_PROP_MODE_REPLACE, lone, x().connection.ewmh()->_NET_WM_PID, XCB_ATOM_CARDINAL,
                      32, 1, &lonePid);
  xcb_map_window(loneClient, lone);
  xcb_flush(loneClient);
  ASSERT_TRUE(managed(lone));
  ASSERT_EQ(mine(), managerOrder({a, b}));

  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
  const std::uint32_t otherPid = 1;
  const std::size_t listedBefore = own.clientList().size();
  constexpr int kBurst = 160;
  for (int i = 0; i < kBurst; ++i) {
    const xcb_window_t w = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, w, root, std::int16_t(100 + 10 * i), 300, 60, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(other, XCB_PROP_MODE_REPLACE, w, x().connection.ewmh()->_NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1,
                        &otherPid);
    xcb_map_window(other, w);
  }
  xcb_flush(other);
  ASSERT_TRUE(seenOutside([&] { return own.clientList().size() >= listedBefore + kBurst; }));
  x().connection.sync();
  // The server held as the manager's notices are taken in: the newcomers' owners asked then are
  // still on the way when the application's windows are asked for, and are not waited for.
  const std::uint64_t listReads = x().windows.listReads(), ownerReads = x().windows.ownerReads();
  std::vector<xcb_window_t> amid;
  EXPECT_TRUE(answeredWhileServerHeld([] { x().connection.pump(); }, [&] { amid = mine(); }))
      << "answered without waiting for the server";
  EXPECT_EQ(amid, managerOrder({a, b}));
  x().connection.sync();
  x().connection.pump();
  EXPECT_EQ(mine(), managerOrder({a, b}));
  EXPECT_EQ(x().windows.listReads(), listReads) << "no list read for the burst";
  EXPECT_EQ(x().windows.ownerReads(), ownerReads) << "the newcomers' owners were asked as the manager took them in";

  // The lone window moved (as a hot key moves the frontmost one): still where it was among its
  // application's windows, being its only one.
  const auto loneX = [&] {
    Reply<xcb_translate_coordinates_reply_t> at{xcb_translate_coordinates_reply(
        loneClient, xcb_translate_coordinates(loneClient, lone, x().connection.root(), 0, 0), nullptr)};
    return at ? at->dst_x : -1;
  };
  const int loneBefore = loneX();
  x().windows.moveResize(lone, Point{50, 60}, std::nullopt);
  ASSERT_TRUE(seenOutside([&] { return loneX() != loneBefore; }));
  x().connection.sync();
  x().connection.pump();
  std::vector<xcb_window_t> lones;
  for (const WindowFacts& f : x().windows.windowsOf(int(lonePid), kNeedOwner | kNeedState)) lones.push_back(f.id);
  EXPECT_EQ(lones, std::vector<xcb_window_t>{lone});
  EXPECT_EQ(x().windows.listReads(), listReads) << "a lone window's move reads no list";
  xcb_disconnect(loneClient);

  // The application's back window raised, then a new one of its own: both are seen at once (no
  // turn of the event loop between, which would read the list anew).
  const xcb_window_t back = managerOrder({a, b}).back();
  x().windows.raise(back);
  ASSERT_TRUE(seenOutside([&] { return managerOrder({a, b}).front() == back; }));
  x().connection.sync();
  x().connection.pump();
  EXPECT_EQ(mine(), managerOrder({a, b})) << "a restack of its own windows";
  const xcb_window_t c = own.make("reads app c", 700, 100, 200, 150);
  ASSERT_TRUE(seenOutside([&] { return managerOrder({a, b, c}).size() == 3; }));
  x().connection.sync();
  x().connection.pump();
  EXPECT_EQ(mine(), managerOrder({a, b, c})) << "a new window of its own";
  xcb_disconnect(other);
}

// A look at every window under a hold (a hot key's fit) while another program's windows appear,
// restack and go: the list read last and the notices since tell every window front to back as the
// manager stacks them, without a read of the list, while the server is held.
TEST_F(X11WindowReads, EveryWindowIsToldFromTheNoticesWhileWindowsAppearRestackAndGo) {
  OwnClientWindows own;
  const xcb_window_t a = own.make("every A", 100, 100, 200, 150);
  const xcb_window_t b = own.make("every B", 400, 100, 200, 150);
  ASSERT_TRUE(managed(a) && managed(b));
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  const auto roundTrip = [&] { std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr)); };
  const auto show = [&](int i) {
    const xcb_window_t w = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, w, x().connection.root(), std::int16_t(50 + 20 * i), 350, 80, 60, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(other, w);
    return w;
  };
  const auto gone = [&](xcb_window_t w) { xcb_destroy_window(other, w); };
  // The manager's own stacking, read outside the backend, front to back.
  const auto managerOrder = [&] {
    std::vector<xcb_window_t> out = own.stacking();
    std::reverse(out.begin(), out.end());
    return out;
  };
  // Stacked and listed, or neither: the reads follow the manager's list for newcomers.
  const auto stacked = [&](xcb_window_t w) {
    const auto order = managerOrder(), listed = own.stacking(true);
    return std::find(order.begin(), order.end(), w) != order.end() &&
           std::find(listed.begin(), listed.end(), w) != listed.end();
  };
  const auto unstacked = [&](xcb_window_t w) {
    const auto order = managerOrder(), listed = own.stacking(true);
    return std::find(order.begin(), order.end(), w) == order.end() &&
           std::find(listed.begin(), listed.end(), w) == listed.end();
  };
  std::vector<xcb_window_t> burst;
  struct Step {
    const char* what;
    std::function<void()> make;
    std::function<bool()> seen;  // the manager's stacking shows it
  };
  xcb_window_t raised = XCB_WINDOW_NONE, lowered = XCB_WINDOW_NONE, late = XCB_WINDOW_NONE;
  const std::vector<Step> steps = {
      {"a burst of new windows",
       [&] {
         for (int i = 0; i < 24; ++i) burst.push_back(show(i));
         roundTrip();
       },
       [&] { return std::all_of(burst.begin(), burst.end(), stacked); }},
      {"the back window raised",
       [&] {
         raised = managerOrder().back();
         x().windows.raise(raised);
         x().connection.sync();
       },
       [&] { return managerOrder().front() == raised; }},
      {"a window lowered below every other",
       [&] {
         lowered = burst[5];
         x().windows.lower(lowered, XCB_WINDOW_NONE);
         x().connection.sync();
       },
       [&] { return managerOrder().back() == lowered; }},
      {"windows gone, at the front and the back",
       [&] {
         gone(burst[3]);
         gone(lowered);
         roundTrip();
       },
       [&] { return unstacked(burst[3]) && unstacked(lowered); }},
      {"one window comes as another goes",
       [&] {
         late = show(30);
         gone(burst[10]);
         roundTrip();
       },
       [&] { return stacked(late) && unstacked(burst[10]); }},
  };
  xcb_connection_t* c = backend().connection().xcb();
  // Every window's facts read and kept (the tracking reads each newcomer as it comes), so that the
  // hold needs the list alone. Polled without a turn of our event loop, whose tracking would read
  // the list anew: the list read before the first step is the last one read.
  const auto everyFactKept = [&] {
    for (int i = 0; i < 500; ++i) {
      x().connection.sync();
      x().connection.pump();
      const std::vector<xcb_window_t> every = managerOrder();
      x().windows.fetch(every);
      const unsigned before = xcb_no_operation(c).sequence;
      x().windows.fetch(every);
      if (xcb_no_operation(c).sequence - before != 1u) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      // What our connection asked ahead on hearing the changes (the manager's list) is answered
      // before the server is held: the hold's look would wait for that answer.
      x().connection.sync();
      return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  x().windows.snapshot();
  const std::uint64_t listReads = x().windows.listReads();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.make();
    ASSERT_TRUE(seenOutside(step.seen));
    ASSERT_TRUE(everyFactKept());
    std::shared_ptr<const void> hold;
    std::vector<xcb_window_t> told;
    EXPECT_TRUE(answeredWhileServerHeld([] { x().connection.pump(); },
                                        [&] {
                                          hold = x().windows.holdReadsFromFirstList();
                                          told = x().windows.clientsFrontToBack();
                                        }))
        << "answered without waiting for the server";
    EXPECT_EQ(told, managerOrder());
    EXPECT_EQ(x().windows.listReads(), listReads) << "no list read";
  }
  xcb_disconnect(other);
}

TEST_F(X11WindowReads, CloseButtonsFollowTheWindowTypeAndACloseNeverAsksAboutEdits) {
  OwnClientWindows own;
  const xcb_window_t standard = own.make("reads standard", 100, 100, 300, 200);
  const xcb_window_t bare = own.make("reads bare", 450, 100, 300, 200, {.pid = true, .decorated = false, .type = ""});
  const xcb_window_t utility = own.make("reads utility", 100, 400, 300, 200,
                                        {.pid = true, .decorated = true, .type = "_NET_WM_WINDOW_TYPE_UTILITY"});
  ASSERT_TRUE(managed(standard));
  ASSERT_TRUE(managed(bare, false));
  ASSERT_TRUE(managed(utility, false));
  ASSERT_EQ(x().windows.facts(bare)->extents.top, 0u) << "the manager draws no title bar on it";

  auto& ax = platform::accessibility();
  struct Case {
    const char* what;
    xcb_window_t window;
    bool utility;
  };
  for (const Case& c : {Case{"a standard window", standard, false}, Case{"a window without a title bar", bare, false},
                        Case{"a utility window", utility, true}}) {
    SCOPED_TRACE(c.what);
    const AXElement element = makeElement(ElementKind::Window, c.window, ::getpid());
    EXPECT_EQ(app::tracking::isUtilityWindow(element), c.utility);
    AXElement close;
    ASSERT_EQ(axCopyElement(ax, element, "AXCloseButton", close), AXError::Success);
    Size size;
    ASSERT_EQ(axCopySize(ax, close, "AXSize", size), AXError::Success);
    EXPECT_EQ(size.width >= 14, !c.utility);
    bool edited = true;
    EXPECT_EQ(axCopyBool(ax, close, "AXEdited", edited), AXError::Success);
    EXPECT_FALSE(edited);
  }
}

TEST_F(X11WindowReads, TheFirstOfAWindowsTypesThatIsKnownGivesItsKind) {
  struct Case {
    const char* types;
    bool normal, dialog, dock;
    const char* subrole;
  };
  // A type of nobody's standard first (KDE's override, or any), as clients list extensions.
  const Case cases[] = {
      {"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE _NET_WM_WINDOW_TYPE_NORMAL", true, false, false, "AXStandardWindow"},
      {"_ZENTILE_UNKNOWN_TYPE _NET_WM_WINDOW_TYPE_DIALOG _NET_WM_WINDOW_TYPE_NORMAL", true, true, false, "AXDialog"},
      {"_ZENTILE_UNKNOWN_TYPE _NET_WM_WINDOW_TYPE_UTILITY _NET_WM_WINDOW_TYPE_NORMAL", false, false, false,
       "AXFloatingWindow"},
      {"_NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_UTILITY", true, false, false, "AXStandardWindow"},
      {"_ZENTILE_UNKNOWN_TYPE _NET_WM_WINDOW_TYPE_DOCK", false, false, true, "AXFloatingWindow"},
      {"_ZENTILE_UNKNOWN_TYPE", true, false, false, "AXStandardWindow"},
  };
  OwnClientWindows own;
  int left = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    const xcb_window_t w = own.make(std::string("types ") + c.types, left, 300, 200, 120,
                                    {.pid = true, .decorated = true, .type = c.types});
    left += 60;
    ASSERT_TRUE(managed(w, false));
    const auto f = x().windows.facts(w);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->isNormal, c.normal);
    EXPECT_EQ(f->isDialog, c.dialog);
    EXPECT_EQ(f->isDock, c.dock);
    std::string subrole;
    EXPECT_EQ(
        axCopyString(platform::accessibility(), makeElement(ElementKind::Window, w, ::getpid()), "AXSubrole", subrole),
        AXError::Success);
    EXPECT_EQ(subrole, c.subrole);
  }
}

TEST_F(X11WindowReads, AWindowHiddenWithItsApplicationIsNotMinimised) {
  int hiddenPid = 0, minimisedPid = 0;
  const xcb_window_t hidden = startXterm("Zentile reads hidden", "40x10+60+80", &hiddenPid);
  const xcb_window_t minimised = startXterm("Zentile reads minimised", "40x10+600+80", &minimisedPid);
  ASSERT_TRUE(hidden && minimised);
  std::vector<TrackerEvent::Kind> heard;
  const int token = x().tracker.addListener([&](const TrackerEvent& e) { heard.push_back(e.kind); }, hiddenPid);

  auto& ax = platform::accessibility();
  ASSERT_TRUE(platform::workspace().hide(hiddenPid));
  const AXElement hiddenWindow = makeElement(ElementKind::Window, hidden, hiddenPid);
  const AXElement minimisedWindow = makeElement(ElementKind::Window, minimised, minimisedPid);
  ASSERT_EQ(ax.setAttributeValue(minimisedWindow, "AXMinimized", AXValue(true)), AXError::Success);
  ASSERT_TRUE(waitFor([&] {
    const auto h = x().windows.facts(hidden), m = x().windows.facts(minimised);
    return h && m && h->hidden && !h->viewable && m->hidden && !m->viewable;
  }));
  pump(0.2);  // the tracking's notices of both

  bool value = true;
  EXPECT_EQ(axCopyBool(ax, hiddenWindow, "AXMinimized", value), AXError::Success);
  EXPECT_FALSE(value) << "hidden, not minimised";
  EXPECT_EQ(axCopyBool(ax, ax.createApplication(hiddenPid), "AXHidden", value), AXError::Success);
  EXPECT_TRUE(value);
  EXPECT_EQ(axCopyBool(ax, minimisedWindow, "AXMinimized", value), AXError::Success);
  EXPECT_TRUE(value);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), TrackerEvent::Kind::WindowMiniaturized), 0);

  // Shown again: its window is back, and was never minimised on the way.
  ASSERT_TRUE(platform::workspace().unhide(hiddenPid));
  ASSERT_TRUE(waitFor([&] {
    const auto h = x().windows.facts(hidden);
    return h && !h->hidden && h->viewable && !h->hiddenByUs;
  }));
  pump(0.2);
  EXPECT_EQ(axCopyBool(ax, hiddenWindow, "AXMinimized", value), AXError::Success);
  EXPECT_FALSE(value);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), TrackerEvent::Kind::WindowDeminiaturized), 0);
  x().tracker.removeListener(token);
}

}  // namespace
}  // namespace zentile_test
