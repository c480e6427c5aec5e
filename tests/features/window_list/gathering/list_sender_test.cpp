// The sender code an opening takes from each kind of sender.
#include <gtest/gtest.h>

#include "features/window_list/gathering/list_sender.h"
#include "platform/hot_keys.h"

namespace {

using window_list::ListSender;
using window_list::OpeningSender;

TEST(ListSenderTest, EachKindOfSenderGivesItsCode) {
  const platform::HotKeyEvent optionTab{"Zentile.hotkey.windowList", {48, platform::kHotKeyOptionKey}, true};
  const platform::HotKeyEvent bareAlt1{"Zentile.hotkey.windowListAlt1", {48, 0}, true};
  const platform::HotKeyEvent alt2{"Zentile.hotkey.windowListAlt2", {48, platform::kHotKeyCmdKey}, true};
  const platform::HotKeyEvent favourite{"Zentile.hotkey.favoriteWindow", {48, platform::kHotKeyCmdKey}, true};
  struct Case {
    const char* name;
    ListSender sender;
    bool previousWindowFlag;
    std::int32_t previousPanelCode;
    std::array<bool, 3> keep;
    OpeningSender expected;
  };
  const std::array<bool, 3> none{false, false, false};
  // clang-format off
  const Case cases[] = {
    {"menu item",                      ListSender::menuItem(),                 false, 0,  none, {1, 0}},
    {"controller or delegate",         ListSender::controller(),               false, 0,  none, {0, 0}},
    {"HotCorner",                      ListSender::corner(window_list::HotCornerSender::HotCorner),  false, 0, none, {4, 0}},
    {"HotCorner2",                     ListSender::corner(window_list::HotCornerSender::HotCorner2), false, 0, none, {7, 0}},
    {"a number",                       ListSender::number(),                   false, 0,  none, {6, 0}},
    {"main hot key with a modifier",   ListSender::hotKeyEvent(optionTab),     false, 0,  none, {2, 0}},
    {"main hot key kept",              ListSender::hotKeyEvent(optionTab),     false, 0,  {true, false, false}, {5, 0}},
    {"alt 1 without modifiers",        ListSender::hotKeyEvent(bareAlt1),      false, 0,  none, {5, 1}},
    {"alt 2 keeps by its own switch",  ListSender::hotKeyEvent(alt2),          false, 0,  {true, true, false}, {2, 2}},
    {"another hot key",                ListSender::hotKeyEvent(favourite),     false, 0,  none, {-1, 0}},
    {"none, no hand-over",             ListSender::none(),                     false, 11, none, {-1, 0}},
    {"hand-over from the hot key",     ListSender::none(),                     true,  11, none, {2, 0}},
    {"hand-over, kept",                ListSender::none(),                     true,  12, none, {5, 0}},
    {"hand-over, controller",          ListSender::none(),                     true,  10, none, {0, 0}},
    {"hand-over, double press",        ListSender::none(),                     true,  13, none, {6, 0}},
    {"hand-over from another code",    ListSender::none(),                     true,  8,  none, {-1, 0}},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(window_list::openingSender(c.sender, c.previousWindowFlag, c.previousPanelCode, c.keep), c.expected)
        << c.name;
}

}  // namespace
