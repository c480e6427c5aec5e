// The real Zentile program editing its presets on a private display: the preset menu's edit item
// opens the editor for an xterm; a preset for all applications is added through the sheet with a
// hot key typed into its recorder, dragged above the preset already there, the drag undone and
// redone, and Return saves. The settings file holds the new preset first, and its key puts the
// xterm back where it was when the preset was made. Frames and the editor's rows are read by the
// test's own X connection; keys and the pointer go through XTest.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class EditorReader : public OutsideView {
 public:
  using OutsideView::OutsideView;
  // The largest shown grandchild window of `window`, in root coordinates: the rows of the editor's
  // table, which is a window of its own inside the table's.
  Rect largestGrandchild(xcb_window_t window) {
    Rect best;
    for (xcb_window_t child : shownChildren(window))
      for (xcb_window_t grandchild : shownChildren(child)) {
        Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, grandchild), nullptr)};
        Reply<xcb_translate_coordinates_reply_t> t{
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, grandchild, root_, 0, 0), nullptr)};
        if (g && t && double(g->width) * g->height > best.size.width * best.size.height)
          best = Rect(t->dst_x, t->dst_y, g->width, g->height);
      }
    return best;
  }

  // The shown window below `window` exactly `height` tall and at least `width` wide, in root
  // coordinates: the preset sheet's screen map, a window of its own inside the sheet's.
  Rect descendantSized(xcb_window_t window, int width, int height) {
    for (xcb_window_t child : shownChildren(window)) {
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, child), nullptr)};
      Reply<xcb_translate_coordinates_reply_t> t{
          xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, child, root_, 0, 0), nullptr)};
      if (g && t && g->height == height && g->width >= width) return Rect(t->dst_x, t->dst_y, g->width, g->height);
      const Rect below = descendantSized(child, width, height);
      if (below.size.width > 0) return below;
    }
    return Rect();
  }

  // The shown windows that bypass the manager (pop-ups, popovers), at least `minWidth` wide.
  std::vector<xcb_window_t> shownPopUps(int minWidth = 100) {
    std::vector<xcb_window_t> out;
    for (xcb_window_t w : shownChildren(root_)) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr)};
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)};
      if (a && a->override_redirect && g && g->width >= minWidth) out.push_back(w);
    }
    return out;
  }

  // Every shown window below `window` (its widgets with windows of their own), in root coordinates.
  std::vector<Rect> shownDescendants(xcb_window_t window) {
    std::vector<Rect> out;
    for (xcb_window_t child : shownChildren(window)) {
      out.push_back(rootFrame(child));
      for (const Rect& below : shownDescendants(child)) out.push_back(below);
    }
    return out;
  }
  // The first managed window that the manager is told is a notification (none: XCB_WINDOW_NONE).
  xcb_window_t managedNotification() {
    const xcb_atom_t list = intern("_NET_CLIENT_LIST"), type = intern("_NET_WM_WINDOW_TYPE"),
                     notification = intern("_NET_WM_WINDOW_TYPE_NOTIFICATION");
    Reply<xcb_get_property_reply_t> clients{
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, list, XCB_ATOM_WINDOW, 0, 1024), nullptr)};
    if (!clients || clients->format != 32) return XCB_WINDOW_NONE;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
    for (int i = 0; i < xcb_get_property_value_length(clients.get()) / 4; ++i) {
      Reply<xcb_get_property_reply_t> t{
          xcb_get_property_reply(c_, xcb_get_property(c_, 0, ids[i], type, XCB_ATOM_ATOM, 0, 16), nullptr)};
      if (!t || t->format != 32) continue;
      const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(t.get()));
      for (int j = 0; j < xcb_get_property_value_length(t.get()) / 4; ++j)
        if (types[j] == notification) return ids[i];
    }
    return XCB_WINDOW_NONE;
  }
  // `window` in root coordinates, as the server has it.
  Rect rootFrame(xcb_window_t window) {
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr)};
    Reply<xcb_translate_coordinates_reply_t> t{
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr)};
    return g && t ? Rect(t->dst_x, t->dst_y, g->width, g->height) : Rect();
  }

 private:
  std::vector<xcb_window_t> shownChildren(xcb_window_t window) {
    std::vector<xcb_window_t> shown;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)};
    if (!tree) return shown;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(children[i]);
    }
    return shown;
  }
};

// Another X client offering a drag of the editor's row type over the drag-and-drop protocol: it
// enters the target window, moves to a point, drops, and serves its data to whoever asks.
class ForeignDrag {
 public:
  explicit ForeignDrag(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(c_);
  }
  ~ForeignDrag() { xcb_disconnect(c_); }
  ForeignDrag(const ForeignDrag&) = delete;
  ForeignDrag& operator=(const ForeignDrag&) = delete;

  void dropOn(xcb_window_t target, int x, int y, const std::string& type, const std::string& payload) {
    type_ = atom(type.c_str());
    payload_ = payload;
    xcb_set_selection_owner(c_, window_, atom("XdndSelection"), XCB_CURRENT_TIME);
    send(target, "XdndEnter", {window_, 5u << 24, type_, 0, 0});
    serve(0.3);
    send(target, "XdndPosition",
         {window_, 0, (static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(y), XCB_CURRENT_TIME,
          atom("XdndActionMove")});
    serve(0.5);
    send(target, "XdndDrop", {window_, 0, XCB_CURRENT_TIME, 0, 0});
    serve(1.0);
  }

 private:
  xcb_atom_t atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr)};
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  void send(xcb_window_t target, const char* message, std::initializer_list<std::uint32_t> data) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = target;
    e.type = atom(message);
    std::size_t i = 0;
    for (std::uint32_t d : data) e.data.data32[i++] = d;
    xcb_send_event(c_, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c_);
  }
  // Answers requests for the offered data until `seconds` have passed.
  void serve(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        if ((ev->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
          auto* r = reinterpret_cast<xcb_selection_request_event_t*>(ev);
          xcb_selection_notify_event_t n{};
          n.response_type = XCB_SELECTION_NOTIFY;
          n.requestor = r->requestor;
          n.selection = r->selection;
          n.target = r->target;
          n.time = r->time;
          n.property = XCB_ATOM_NONE;
          if (r->target == type_) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r->requestor, r->property, type_, 8,
                                static_cast<std::uint32_t>(payload_.size()), payload_.data());
            n.property = r->property;
          }
          xcb_send_event(c_, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
          xcb_flush(c_);
        }
        std::free(ev);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  xcb_connection_t* c_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t type_ = XCB_ATOM_NONE;
  std::string payload_;
};

class ZentileEditsPresets : public X11Test {
 protected:
  QString settingsPath() const {
    return configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json");
  }
  void startZentile(const PlistDictionary& values, const std::string& logRules = "zentile.app.info=true") {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(
        spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
                     {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(),
                      "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=" + logRules}));
  }
  PlistDictionary storedSettings() const {
    QFile f(settingsPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return platform::plist_json::readSettingsFile(f.readAll().toStdString()).value_or(PlistDictionary{});
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::string zentileOutput() const {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  // The rest of the latest line of Zentile's output that holds `marker`, after it.
  std::optional<std::string> lineAfter(const std::string& marker) const {
    const std::string out = zentileOutput();
    const std::size_t at = out.rfind(marker);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t from = at + marker.size();
    return out.substr(from, out.find('\n', from) - from);
  }
  xcb_window_t windowNamed(const std::string& pattern) {
    return static_cast<xcb_window_t>(std::strtoul(
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--onlyvisible", "--name", pattern})
            .c_str(),
        nullptr, 10));
  }
  void key(const std::string& keys) {
    run({"xdotool", "key", "--clearmodifiers", keys});
    pump(0.2);
  }
  // Return in the sheet, then in the editor: saved and closed; the stored presets for all
  // applications.
  void saveAndReadAll(PlistArray& all) {
    key("Return");
    pump(0.5);
    key("Return");
    ASSERT_TRUE(waitFor([&] { return windowNamed("^Presets for") == XCB_WINDOW_NONE; }, 5)) << zentileOutput();
    const PlistDictionary stored = storedSettings();
    const auto presets = stored.find("WindowOperationPresetDict");
    ASSERT_NE(presets, stored.end()) << zentileOutput();
    all = presets->second["all"].toArray();
  }
  // Add: the sheet opens with its title selected; `title` typed, all applications ticked, and the
  // recorder recording.
  void addPresetForAllApplications(const std::string& title) {
    key("Tab");
    key("space");
    pump(0.8);
    run({"xdotool", "type", "--delay", "30", title});
    key("Tab");
    key("space");
    key("Tab");
    key("space");
  }
  // The preset menu, then its last item: the editor, whose window is waited for.
  void openEditor(xcb_window_t& editor) {
    key("ctrl+alt+p");
    ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width > 0; })) << zentileOutput();
    pump(0.2);
    key("Up");
    key("Return");
    ASSERT_TRUE(waitFor([&] { return (editor = windowNamed("^Presets for")) != XCB_WINDOW_NONE; }, 5))
        << zentileOutput();
    pump(0.5);
  }
  // Zentile started with `values`, then an xterm titled `title`, framed and active, the pointer away.
  void startWithXterm(const PlistDictionary& values, const std::string& title, xcb_window_t& xterm,
                      const std::string& logRules = "zentile.app.info=true") {
    startZentile(values, logRules);
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", "60x15+200+150", "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor(
        [&] {
          xterm = windowNamed("^" + title + "$");
          return xterm != XCB_WINDOW_NONE && reader.isFramed(xterm);
        },
        10));
    run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
    run({"xdotool", "mousemove", "2", "2"});
    pump(0.3);
  }

  explicit ZentileEditsPresets(const char* manager = "openbox") : display(manager) {}

  PrivateDisplay display;
  QTemporaryDir configDir;
  std::string output;
  EditorReader reader{display.display()};
};

PlistValue editorNumber(std::int64_t v) { return PlistValue::integer(v); }

// A preset's stored hot key of Control-Option and `character` (virtual key code `keyCode`).
PlistValue controlOptionHotKey(std::int64_t keyCode, const char* character) {
  return PlistValue::dictionary({{"keyCode", editorNumber(keyCode)},
                                 {"modifierFlags", editorNumber(262144 | 524288)},
                                 {"characters", PlistValue::string(character)},
                                 {"charactersIgnoringModifiers", PlistValue::string(character)}});
}

TEST_F(ZentileEditsPresets, APresetAddedDraggedToTheTopAndSavedMovesTheXtermByItsKey) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  const PlistValue leftThirty = PlistValue::dictionary({{"title", PlistValue::string("Left 30 %")},
                                                        {"modeType", editorNumber(0)},
                                                        {"xType", editorNumber(1)},
                                                        {"yType", editorNumber(1)},
                                                        {"widthType", editorNumber(3)},
                                                        {"widthValue", PlistValue::real(30)},
                                                        {"heightType", editorNumber(3)},
                                                        {"heightValue", PlistValue::real(100)},
                                                        {"presetAllID", editorNumber(1)}});
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(
      startWithXterm({{"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({leftThirty})}})},
                      {"TagWindowOperationPresetContextMenuDisplayPosition", editorNumber(1)}},
                     "edited", xterm));
  const Rect made = reader.frameOf(xterm);

  // The preset menu, then its last item: the editor.
  xcb_window_t editor = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(openEditor(editor));

  // Add: the sheet opens with its title selected. All applications, the recorder, Control-Option-B.
  ASSERT_NO_FATAL_FAILURE(addPresetForAllApplications("Top"));
  key("ctrl+alt+b");
  key("shift+Tab");
  key("shift+Tab");
  key("Return");
  pump(0.5);

  // The rows: "Left 30 %" then "Top", 24 pixels each from the top of the rows' window.
  Rect rows;
  ASSERT_TRUE(waitFor([&] { return (rows = reader.largestGrandchild(editor)).size.width > 0; }, 5)) << zentileOutput();
  const auto at = [&](double y) {
    return std::vector<std::string>{"xdotool", "mousemove", std::to_string(static_cast<int>(rows.minX() + 80)),
                                    std::to_string(static_cast<int>(rows.minY() + y))};
  };
  run(at(36));
  pump(0.2);
  run({"xdotool", "mousedown", "1"});
  pump(0.2);
  for (double y : {32.0, 26.0, 20.0, 14.0, 8.0, 5.0, 4.0}) {
    run(at(y));
    pump(0.1);
  }
  pump(0.3);
  run({"xdotool", "mouseup", "1"});
  pump(0.5);
  // Undo the drag and the new preset: the title loses its edited mark; redo both.
  key("ctrl+z");
  key("ctrl+z");
  EXPECT_TRUE(waitFor(
      [&] {
        return run({"xdotool", "getwindowname", std::to_string(editor)}).find('*') == std::string::npos;
      },
      3))
      << "back at the opening state: " << run({"xdotool", "getwindowname", std::to_string(editor)});
  key("ctrl+shift+z");
  key("ctrl+shift+z");
  EXPECT_TRUE(waitFor(
      [&] {
        return run({"xdotool", "getwindowname", std::to_string(editor)}).find('*') != std::string::npos;
      },
      3));
  key("Return");
  ASSERT_TRUE(waitFor([&] { return windowNamed("^Presets for") == XCB_WINDOW_NONE; }, 5)) << zentileOutput();

  const PlistDictionary stored = storedSettings();
  const auto presets = stored.find("WindowOperationPresetDict");
  ASSERT_NE(presets, stored.end()) << zentileOutput();
  const PlistArray& all = presets->second["all"].toArray();
  ASSERT_EQ(all.size(), 2u) << presets->second.debugString();
  EXPECT_EQ(all[0]["title"].toString(), "Top") << "dragged to the top, rows at " << rows << "\n" << zentileOutput();
  EXPECT_TRUE(all[0]["shortcut"].toBool());
  EXPECT_EQ(all[0]["hotkey"]["keyCode"].toInt(), 11);
  EXPECT_EQ(all[1]["title"].toString(), "Left 30 %");
  EXPECT_EQ(all[1]["presetAllID"].toInt(), 1);

  // The new preset's key brings the xterm back to where it was when the preset was made.
  run({"xdotool", "windowmove", "--sync", std::to_string(xterm), "420", "300"});
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.5);
  ASSERT_GT(std::abs(reader.frameOf(xterm).minX() - made.minX()), 100);
  key("ctrl+alt+b");
  EXPECT_TRUE(waitFor([&] {
    const Rect now = reader.frameOf(xterm);
    return std::abs(now.minX() - made.minX()) <= 4 && std::abs(now.minY() - made.minY()) <= 4;
  })) << "the preset's key: "
      << reader.frameOf(xterm) << ", made at " << made << "\n"
      << zentileOutput();

  // Another program offers rows of the editor's own type and drops them on the table: refused, the
  // editor stays unedited and the saved order stays.
  key("ctrl+alt+p");
  ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width > 0; })) << zentileOutput();
  pump(0.2);
  key("Up");
  key("Return");
  ASSERT_TRUE(waitFor([&] { return (editor = windowNamed("^Presets for")) != XCB_WINDOW_NONE; }, 5)) << zentileOutput();
  pump(0.5);
  ASSERT_TRUE(waitFor([&] { return (rows = reader.largestGrandchild(editor)).size.width > 0; }, 5));
  ForeignDrag forger(display.display());
  forger.dropOn(editor, static_cast<int>(rows.minX() + 80), static_cast<int>(rows.minY() + 4),
                "WindowOperationPresetItemTableViewDataType", std::string("\0\0\0\1\0\0\0\1", 8));
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string out = zentileOutput();
        return out.find("not this table's own was refused") != std::string::npos ||
               out.find("came from elsewhere") != std::string::npos;
      },
      3))
      << "the refusal is logged\n"
      << zentileOutput();
  EXPECT_EQ(run({"xdotool", "getwindowname", std::to_string(editor)}).find('*'), std::string::npos);
  run({"xdotool", "windowactivate", "--sync", std::to_string(editor)});
  key("Return");
  ASSERT_TRUE(waitFor([&] { return windowNamed("^Presets for") == XCB_WINDOW_NONE; }, 5)) << zentileOutput();
  const PlistDictionary again = storedSettings();
  const PlistArray& after = again.at("WindowOperationPresetDict")["all"].toArray();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]["title"].toString(), "Top");
  EXPECT_EQ(after[1]["title"].toString(), "Left 30 %");
}

// The preset's parameters edited in the sheet's parameter view: x and width typed in percent, the
// previewed frame's right edge dragged on the screen map, the width stepped twice with Shift. The
// stored preset holds the result and its key gives the xterm that frame.
TEST_F(ZentileEditsPresets, APresetEditedByTypingAndDraggingOnTheScreenMapPlacesTheXterm) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  const PlistValue half = PlistValue::dictionary({{"title", PlistValue::string("Half")},
                                                  {"modeType", editorNumber(0)},
                                                  {"widthType", editorNumber(3)},
                                                  {"widthValue", PlistValue::real(50)},
                                                  {"presetAllID", editorNumber(1)}});
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(
      startWithXterm({{"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({half})}})},
                      {"TagWindowOperationPresetContextMenuDisplayPosition", editorNumber(1)},
                      {"FlagWindowOperationMargin", PlistValue::boolean(false)}},
                     "mapped", xterm));
  const Rect made = reader.frameOf(xterm);
  const Rect m = reader.workArea();

  xcb_window_t editor = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(openEditor(editor));

  // Add; the title, all applications, the hot key; then past its switch, mode, change, display, the
  // x switch and anchor to the x value.
  ASSERT_NO_FATAL_FAILURE(addPresetForAllApplications("Wide"));
  key("ctrl+alt+b");
  for (int i = 0; i < 7; ++i) key("Tab");
  // x: percent, 10; width (seven fields on): percent, 40.
  key("ctrl+Up");
  key("ctrl+a");
  run({"xdotool", "type", "--delay", "30", "10"});
  for (int i = 0; i < 7; ++i) key("Tab");
  key("ctrl+Up");
  key("ctrl+a");
  run({"xdotool", "type", "--delay", "30", "40"});
  key("shift+Tab");
  key("Tab");
  pump(0.3);

  // The frame's right edge on the map, dragged 100 px.
  const auto sheet = static_cast<xcb_window_t>(std::strtoul(run({"xdotool", "getactivewindow"}).c_str(), nullptr, 10));
  ASSERT_NE(sheet, editor) << "the sheet is the active window";
  Rect map;
  ASSERT_TRUE(waitFor([&] { return (map = reader.descendantSized(sheet, 290, 170)).size.width > 0; }, 5))
      << zentileOutput();
  // The map pictures M at M's own shape, centred in the map inset by one point.
  const double iw = map.size.width - 2, ih = map.size.height - 2;
  const double scale = std::min(iw / m.size.width, ih / m.size.height);
  const double rw = std::round(m.size.width * scale), rh = std::round(m.size.height * scale);
  const double ax = map.minX() + 1 + std::floor((iw - rw) / 2), ay = map.minY() + 1 + std::floor((ih - rh) / 2);
  const int edgeX = static_cast<int>(std::lround(ax + 0.5 * rw));
  const int edgeY =
      static_cast<int>(std::lround(ay + (made.minY() + made.size.height / 2 - m.minY()) * rh / m.size.height));
  run({"xdotool", "mousemove", std::to_string(edgeX), std::to_string(edgeY)});
  pump(0.2);
  run({"xdotool", "mousedown", "1"});
  pump(0.2);
  for (int dx : {25, 50, 75, 100}) {
    run({"xdotool", "mousemove", std::to_string(edgeX + dx), std::to_string(edgeY)});
    pump(0.1);
  }
  run({"xdotool", "mouseup", "1"});
  pump(0.3);
  // ZENTILE_TEST_SCREENSHOT names a file for a picture of the screen after the drag.
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"xwd", "-root", "-silent", "-out", shot});
  // Shift and the stepper twice: one percent each.
  key("shift+Up");
  key("shift+Up");
  const double dragged = std::round(100 * m.size.width / rw);
  const double widthPercent = std::round((0.4 * m.size.width + dragged) / m.size.width * 100 * 100) / 100 + 2;
  PlistArray all;
  ASSERT_NO_FATAL_FAILURE(saveAndReadAll(all));
  ASSERT_EQ(all.size(), 2u) << PlistValue::array(all).debugString();
  const PlistValue& wide = all[0]["title"].toString() == "Wide" ? all[0] : all[1];
  ASSERT_EQ(wide["title"].toString(), "Wide") << PlistValue::array(all).debugString();
  EXPECT_EQ(wide["xType"].toInt(), 3) << PlistValue::array(all).debugString();
  EXPECT_NEAR(wide["xValue"].toDouble(), 10, 1e-4);
  EXPECT_EQ(wide["widthType"].toInt(), 3);
  EXPECT_NEAR(wide["widthValue"].toDouble(), widthPercent, 0.011) << "dragged " << dragged << " on a map " << map;

  // Its key puts the xterm at 10 % from the left, the width stored (xterm keeps whole cells).
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.5);
  key("ctrl+alt+b");
  const double left = m.minX() + std::round(m.size.width * 0.1);
  const double width = m.size.width * widthPercent / 100;
  EXPECT_TRUE(waitFor([&] {
    const Rect now = reader.frameOf(xterm);
    return std::abs(now.minX() - left) <= 2 && now.size.width <= width + 2 && now.size.width >= width - 12;
  })) << "the preset's key: "
      << reader.frameOf(xterm) << ", expected x " << left << " width " << width << "\n"
      << zentileOutput();
}

// A hot key that another preset for all applications holds is refused with a popover beside the
// recorder that says so (and offers to take it); the sheet saved then leaves the other preset its key.
TEST_F(ZentileEditsPresets, RecordingAKeyAnotherPresetHoldsShowsWhyItIsRefused) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  const PlistValue hotKey = controlOptionHotKey(11, "b");
  const PlistValue held = PlistValue::dictionary({{"title", PlistValue::string("Holder")},
                                                  {"modeType", editorNumber(0)},
                                                  {"widthType", editorNumber(3)},
                                                  {"widthValue", PlistValue::real(30)},
                                                  {"presetAllID", editorNumber(1)},
                                                  {"shortcut", PlistValue::boolean(true)},
                                                  {"hotkey", hotKey}});
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(
      startWithXterm({{"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({held})}})},
                      {"TagWindowOperationPresetContextMenuDisplayPosition", editorNumber(1)}},
                     "holder", xterm));
  xcb_window_t editor = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(openEditor(editor));

  ASSERT_NO_FATAL_FAILURE(addPresetForAllApplications("Taker"));
  const std::vector<xcb_window_t> before = reader.shownPopUps();
  key("ctrl+alt+b");
  std::vector<xcb_window_t> added;
  EXPECT_TRUE(waitFor(
      [&] {
        added.clear();
        for (xcb_window_t w : reader.shownPopUps())
          if (std::find(before.begin(), before.end(), w) == before.end()) added.push_back(w);
        return !added.empty();
      },
      5))
      << "a popover says why the key is refused\n"
      << zentileOutput();
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", shot});
  // Escape ends the recording without the key; the sheet is saved with the title alone.
  key("Escape");
  EXPECT_TRUE(waitFor(
      [&] {
        for (xcb_window_t w : added)
          for (xcb_window_t shown : reader.shownPopUps())
            if (w == shown) return false;
        return true;
      },
      5));
  key("shift+Tab");
  key("shift+Tab");
  PlistArray all;
  ASSERT_NO_FATAL_FAILURE(saveAndReadAll(all));
  ASSERT_EQ(all.size(), 2u) << PlistValue::array(all).debugString();
  const PlistValue& holder = all[0]["title"].toString() == "Holder" ? all[0] : all[1];
  const PlistValue& taker = all[0]["title"].toString() == "Holder" ? all[1] : all[0];
  EXPECT_TRUE(holder["shortcut"].toBool()) << PlistValue::array(all).debugString();
  EXPECT_EQ(holder["hotkey"]["keyCode"].toInt(), 11);
  EXPECT_EQ(taker["title"].toString(), "Taker");
  EXPECT_FALSE(taker["shortcut"].toBool()) << PlistValue::array(all).debugString();
}

// A preset for all applications given the preset menu's own key, Control-Option-P, with its hot key
// off: ticking Hot key in its sheet unticks it again beside a popover that names the holder; the
// popover's release button frees the key, which ticks the box. Saved, the key runs the preset.
TEST_F(ZentileEditsPresets, TickingHotKeyForAKeyThePresetMenuHoldsOffersToFreeIt) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  const PlistValue presetMenuKey = controlOptionHotKey(35, "p");
  const PlistValue held = PlistValue::dictionary({{"title", PlistValue::string("Left third")},
                                                  {"modeType", editorNumber(0)},
                                                  {"xType", editorNumber(1)},
                                                  {"yType", editorNumber(1)},
                                                  {"widthType", editorNumber(3)},
                                                  {"widthValue", PlistValue::real(30)},
                                                  {"heightType", editorNumber(3)},
                                                  {"heightValue", PlistValue::real(100)},
                                                  {"presetAllID", editorNumber(1)},
                                                  {"shortcut", PlistValue::boolean(false)},
                                                  {"hotkey", presetMenuKey}});
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(
      startWithXterm({{"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({held})}})},
                      {"TagWindowOperationPresetContextMenuDisplayPosition", editorNumber(1)}},
                     "ticked", xterm, "zentile.app.info=true;zentile.app.debug=true"));
  xcb_window_t editor = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(openEditor(editor));

  // The preset's row, double-clicked: its sheet, the title field focused. Tab to the hot-key box.
  Rect rows;
  ASSERT_TRUE(waitFor([&] { return (rows = reader.largestGrandchild(editor)).size.width > 0; }, 5)) << zentileOutput();
  run({"xdotool", "mousemove", std::to_string(static_cast<int>(rows.minX() + 80)),
       std::to_string(static_cast<int>(rows.minY() + 12)), "click", "--repeat", "2", "1"});
  ASSERT_TRUE(waitFor([&] { return windowNamed("^Edit Preset") != XCB_WINDOW_NONE; }, 5)) << zentileOutput();
  pump(0.5);
  const std::vector<xcb_window_t> before = reader.shownPopUps();
  key("Tab");
  key("Tab");
  key("Tab");
  key("space");
  std::optional<std::string> refused;
  ASSERT_TRUE(waitFor([&] { return (refused = lineAfter("shortcut refused: ")).has_value(); }, 5))
      << "a popover says who holds the key\n"
      << zentileOutput();
  EXPECT_NE(refused->find("Presets"), std::string::npos) << *refused;
  std::optional<std::string> release;
  ASSERT_TRUE(waitFor([&] { return (release = lineAfter("in-use popover release button at ")).has_value(); }, 5))
      << zentileOutput();
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(release->c_str(), "%d %d", &x, &y), 2) << *release;
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", shot});
  run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
  // Freed: the recording ends with the key, and the popovers beside the recorder go.
  ASSERT_TRUE(waitFor(
      [&] {
        for (xcb_window_t w : reader.shownPopUps())
          if (std::find(before.begin(), before.end(), w) == before.end()) return false;
        return true;
      },
      5))
      << zentileOutput();

  // Saved from the title field: the preset keeps the key, switched on.
  key("shift+Tab");
  key("shift+Tab");
  PlistArray all;
  ASSERT_NO_FATAL_FAILURE(saveAndReadAll(all));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(all[0]["shortcut"].toBool()) << PlistValue::array(all).debugString();
  EXPECT_EQ(all[0]["hotkey"]["keyCode"].toInt(), 35);

  // Control-Option-P now runs the preset: the xterm takes the left 30 % of the work area.
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.3);
  key("ctrl+alt+p");
  const Rect area = reader.workArea();
  EXPECT_TRUE(waitFor([&] {
    const Rect now = reader.frameOf(xterm);
    return std::abs(now.minX() - area.minX()) <= 4 && now.size.width <= area.size.width * 0.3 + 4 &&
           now.size.width >= area.size.width * 0.3 - 16;
  })) << reader.frameOf(xterm)
      << " in " << area << "\n"
      << zentileOutput();
}

// A stored key code that names no key: the message that says so opens at start, nobody having asked
// for it, and holds none of Zentile's other windows. The preset editor asked for by its keys
// meanwhile (a tint2 panel runs, the server has the Composite extension and no compositor runs)
// opens at once, the message still standing; the message is answered afterwards as a person would:
// a click on its text, then Return.
TEST_F(ZentileEditsPresets, TheEditorAskedForUnderTheStartUpMessageOpensAtOnce) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  children_.push_back(spawnWithEnv({"tint2"}, {"DISPLAY=" + display.display()}));
  const auto runOn = [this](const std::vector<std::string>& a) { return run(a); };
  ASSERT_TRUE(waitFor([&] { return !searchedWindows(runOn, {"--onlyvisible", "--class", "tint2"}).empty(); }, 10));
  const PlistValue noKey =
      PlistValue::dictionary({{"keyCode", editorNumber(99999999)}, {"modifierFlags", editorNumber(786432)}});
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm({{"moveMouseCursorHotKey", noKey}}, "under-alert", xterm,
                                         "zentile.app.info=true;zentile.features.window_operation.info=true"));
  const pid_t zentile = children_[children_.size() - 2];  // started just before the xterm
  std::string notice;
  ASSERT_TRUE(waitFor([&] { return !(notice = zentileNoticeWindow(zentile, runOn)).empty(); }, 20)) << zentileOutput();
  const auto alert = static_cast<xcb_window_t>(std::strtoul(notice.c_str(), nullptr, 10));
  const Rect shown = reader.frameOf(alert);
  ASSERT_TRUE(waitFor([&] { return reader.shownBlackShare(shown) < 0.2; }, 10)) << "the message is drawn";
  const auto alertShown = [&] {
    std::istringstream ids(run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(zentile)}));
    for (std::string id; std::getline(ids, id);)
      if (id == notice) return true;
    return false;
  };

  key("ctrl+alt+p");
  ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width > 0; })) << zentileOutput();
  pump(0.2);
  key("Up");
  key("Return");
  xcb_window_t editor = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (editor = windowNamed("^Presets for XTerm")) != XCB_WINDOW_NONE; }, 10))
      << zentileOutput();
  EXPECT_FALSE(lineAfter("the preset editor opens once the alert").has_value()) << "nothing waits for the message";
  EXPECT_TRUE(alertShown()) << "the message stands beside the editor";
  run({"import", "-window", "root", ::testing::TempDir() + "start_alert_with_editor.png"});

  // Answered as a person would after using the editor: a click on the message's text, then Return.
  // The editor, opened over it, is moved aside first.
  const Rect editorFrame = reader.frameOf(editor);
  if (platform::rectIntersectsRect(editorFrame, shown))
    run({"xdotool", "windowmove", "--sync", std::to_string(editor), "0",
         std::to_string(static_cast<int>(shown.maxY()) + 10)});
  run({"xdotool", "mousemove", std::to_string(static_cast<int>(shown.midX())),
       std::to_string(static_cast<int>(shown.minY() + 20)), "click", "1"});
  const auto focused = [&] { return std::strtoul(run({"xdotool", "getwindowfocus"}).c_str(), nullptr, 10) == alert; };
  ASSERT_TRUE(waitFor(focused, 10)) << "the click gives the message the focus";
  key("Return");
  EXPECT_TRUE(waitFor([&] { return !alertShown(); }, 10)) << "Return answers the message";
  EXPECT_NE(windowNamed("^Presets for XTerm"), XCB_WINDOW_NONE) << "the editor stays";
}

class ZentileEditsPresetsUnderIceWM : public ZentileEditsPresets {
 protected:
  ZentileEditsPresetsUnderIceWM() : ZentileEditsPresets("icewm") {}
};

// IceWM tells a window placed with static gravity (the sheet) a place a title bar lower than it
// stands: the sheet's drop-downs (Mode, Change, Display), opened from the keyboard, each open at
// their box (a window of its own, read by the server), not that much below it.
TEST_F(ZentileEditsPresetsUnderIceWM, TheSheetsDropDownsOpenAtTheirBoxes) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(startWithXterm({}, "sheet-place", xterm));
  // IceWM holds some of the default keys: the alert at start-up that says so is answered first.
  xcb_window_t alert = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (alert = reader.managedNotification()) != XCB_WINDOW_NONE; }, 20))
      << zentileOutput();
  run({"xdotool", "windowactivate", "--sync", std::to_string(alert)});
  key("Return");
  ASSERT_TRUE(waitFor([&] { return reader.managedNotification() == XCB_WINDOW_NONE; }, 10));
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.3);
  xcb_window_t editor = XCB_WINDOW_NONE;
  ASSERT_NO_FATAL_FAILURE(openEditor(editor));
  // Add: the leftmost button of the editor's bottom row.
  Rect add;
  for (const Rect& r : reader.shownDescendants(editor)) {
    if (r.size.height < 18 || r.size.height > 30 || r.size.width < 60 || r.size.width > 120) continue;
    if (add.size.width == 0 || r.minY() > add.minY() + 2 ||
        (std::abs(r.minY() - add.minY()) <= 2 && r.minX() < add.minX()))
      add = r;
  }
  ASSERT_GT(add.size.width, 0) << "the editor's Add button";
  auto clickAt = [&](const Rect& r) {
    run({"xdotool", "mousemove", std::to_string(int(r.minX() + r.size.width / 2)),
         std::to_string(int(r.minY() + r.size.height / 2)), "click", "1"});
    pump(0.3);
  };
  clickAt(add);
  xcb_window_t sheet = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (sheet = windowNamed("^New Preset$")) != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  // The title field: the topmost of the sheet's wide boxes (a click on the row below would tick it).
  Rect title;
  ASSERT_TRUE(waitFor(
      [&] {
        for (const Rect& r : reader.shownDescendants(sheet))
          if (r.size.height >= 18 && r.size.height <= 30 && r.size.width > 200 &&
              (title.size.width == 0 || r.minY() < title.minY()))
            title = r;
        return title.size.width > 0;
      },
      10));
  const struct DropDown {
    const char* name;
    int tabs;  // from the title field
  } dropDowns[] = {{"Mode", 4}, {"Change", 5}, {"Display", 6}};
  // A drop-down's list: a window past the manager, at least a row tall, that was not there before.
  auto lists = [&] {
    std::vector<xcb_window_t> out;
    for (xcb_window_t w : reader.shownPopUps(40))
      if (reader.rootFrame(w).size.height >= 18) out.push_back(w);
    return out;
  };
  const std::vector<xcb_window_t> before = lists();
  for (const DropDown& d : dropDowns) {
    clickAt(title);
    for (int i = 0; i < d.tabs; ++i) key("Tab");
    key("alt+Down");
    Rect shown;
    EXPECT_TRUE(waitFor(
        [&] {
          for (xcb_window_t w : lists())
            if (std::find(before.begin(), before.end(), w) == before.end()) shown = reader.rootFrame(w);
          return shown.size.width > 0;
        },
        5))
        << d.name << zentileOutput();
    // Its box: the sheet's window the list starts at on the left, nearest in height.
    Rect box;
    for (const Rect& r : reader.shownDescendants(sheet))
      if (std::abs(r.minX() - shown.minX()) <= 3 && r.size.height >= 18 && r.size.height <= 30 &&
          (box.size.width == 0 || std::abs(r.minY() - shown.minY()) < std::abs(box.minY() - shown.minY())))
        box = r;
    EXPECT_GT(box.size.width, 0) << d.name << " opened at " << shown;
    EXPECT_LE(std::abs(shown.minY() - box.minY()), 3) << d.name << " opened at " << shown << ", its box " << box;
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return lists().size() <= before.size(); }, 5)) << d.name;
  }
}

}  // namespace
}  // namespace zentile_test
