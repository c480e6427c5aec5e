// The control row's accessibility searches over simulated windows: a dialog's default and cancel
// buttons with the buttons of their row, a sheet's buttons right to left, and the scroll position
// found level by level (shallower areas first, crowded elements skipped, the budget obeyed).
#include <gtest/gtest.h>

#include "features/window_list/controls/list_control_searches.h"
#include "platform/accessibility.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::AXElement;
using platform::AXValue;
using platform::Rect;
using platform::sim::Element;
using window_list::ControlButtonsFound;

class ListControlSearchesSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900).app("Editor", {{"Notes", Rect{100, 100, 600, 400}}});
    number = desk().windowsOf(desk().appByName("Editor")->pid)[0];
    window = desk().windowElement(number);
  }
  AXElement button(const AXElement& parent, const std::string& title, Rect frame, bool enabled = true) {
    return desk().addElement(parent, "AXButton", frame, {{"AXTitle", AXValue(title)}, {"AXEnabled", AXValue(enabled)}});
  }
  void setWindow(const std::function<void(Element&)>& edit) { desk().editElement(window, edit); }
  // "title*" for an enabled button, "-" for none.
  static std::string row(const ControlButtonsFound& found) {
    std::string out;
    for (const auto& b : found) {
      if (!out.empty()) out += " | ";
      out += b ? b->title + (b->enabled ? "*" : "") : "-";
    }
    return out;
  }
  AXElement scrollArea(const AXElement& parent, double value) {
    const AXElement area = desk().addElement(parent, "AXScrollArea", Rect{0, 20, 600, 380});
    const AXElement bar = desk().addElement(area, "AXScrollBar", Rect{585, 20, 15, 380},
                                            {{"AXValue", AXValue(value)}, {"AXOrientation", "AXVerticalOrientation"}});
    desk().editElement(area, [bar](Element& e) { e.attributes["AXVerticalScrollBar"] = AXValue(bar); });
    return area;
  }
  std::optional<window_list::ScrollAreaInfo> scrollSearch(const std::function<bool()>& overBudget = [] {
    return false;
  }) {
    return window_list::searchWindowScrollArea(platform::accessibility(), window, overBudget);
  }

  AXElement window;
  platform::WindowNumber number = 0;
};

TEST_F(ListControlSearchesSimTest, ADialogOffersItsDefaultAndCancelButtonsAndTheirRow) {
  const AXElement ok = button(window, "OK", Rect{480, 350, 90, 30});
  const AXElement cancel = button(window, "Cancel", Rect{380, 350, 90, 30});
  button(window, "Help", Rect{20, 300, 30, 30});                 // another row: never offered
  button(window, "", Rect{300, 350, 60, 30});                    // no title
  button(window, "Don't\nSave", Rect{20, 350, 100, 30}, false);  // the row's third
  button(window, "Later", Rect{140, 350, 100, 30});              // the count is full by now
  setWindow([&](Element& e) {
    e.attributes["AXDefaultButton"] = AXValue(ok);
    e.attributes["AXCancelButton"] = AXValue(cancel);
  });
  const ControlButtonsFound found = window_list::getControlButtonsInWindow(platform::accessibility(), window);
  EXPECT_EQ(row(found), "Don't\nSave | Cancel* | OK*");
  EXPECT_EQ(found[2]->element, ok);

  // Only a cancel button that cannot be offered (no frame) but was reported still counts: the
  // default's row gives two more buttons.
  desk().editElement(cancel, [](Element& e) { e.frame = Rect{0, 0, 0, 0}; });
  EXPECT_EQ(row(window_list::getControlButtonsInWindow(platform::accessibility(), window)), "- | Don't\nSave | OK*")
      << "the cancel button counted, so the walk stopped after one more";
}

TEST_F(ListControlSearchesSimTest, ASheetWithoutDefaultGivesItsRightmostLowestButtonsRightToLeft) {
  const AXElement sheet = desk().windowElement(desk().addSheet(number, platform::Size{400, 200}));
  button(sheet, "Options", Rect{300, 20, 80, 30});  // as far right, higher up: after Save
  button(sheet, "Save", Rect{300, 150, 80, 30});
  button(sheet, "Delete", Rect{20, 150, 80, 30}, false);
  button(sheet, "Cancel", Rect{210, 150, 80, 30});
  button(sheet, "Revert", Rect{120, 100, 60, 30});  // left, but on another row
  EXPECT_EQ(row(window_list::getControlButtonsInWindow(platform::accessibility(), window)), "Delete | Cancel* | Save*");
  EXPECT_EQ(row(window_list::getControlButtonsInWindow(platform::accessibility(), sheet)), "Delete | Cancel* | Save*")
      << "the sheet itself is its own container";
}

TEST_F(ListControlSearchesSimTest, OrdinaryWindowsWithoutDialogOrSheetOfferNoButtons) {
  button(window, "Go", Rect{480, 350, 90, 30});
  EXPECT_EQ(row(window_list::getControlButtonsInWindow(platform::accessibility(), window)), "- | - | -");
  setWindow([](Element& e) { e.subrole = "AXDialog"; });
  EXPECT_EQ(row(window_list::getControlButtonsInWindow(platform::accessibility(), window)), "- | - | Go*");
  desk().terminateApp(desk().appByName("Editor")->pid);
  EXPECT_EQ(row(window_list::getControlButtonsInWindow(platform::accessibility(), window)), "- | - | -")
      << "unreadable: nothing";
}

TEST_F(ListControlSearchesSimTest, TheScrollSearchTakesTheShallowestVerticalPosition) {
  // Level 1: a split group holding a group whose scroll area is deep; a plain group with a scroll
  // area as a direct child wins, though it comes later in the walk.
  const AXElement split = desk().addElement(window, "AXSplitGroup", Rect{0, 0, 600, 400});
  const AXElement inner = desk().addElement(split, "AXGroup", Rect{0, 0, 300, 400});
  scrollArea(inner, 0.75);
  const AXElement tabs = desk().addElement(window, "AXTabGroup", Rect{0, 0, 600, 400});
  desk().addElement(tabs, "AXTextArea", Rect{0, 0, 600, 120});
  const AXElement area = scrollArea(tabs, 0.25);
  desk().addElement(tabs, "AXWebArea", Rect{0, 0, 600, 333});
  const auto found = scrollSearch();
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(found->scrollValue, 0.25);
  EXPECT_EQ(found->scrollElement, area);
  EXPECT_DOUBLE_EQ(found->areaHeight, 120) << "the walk ends at the scroll area: the web area after it is not seen";

  // Out of time after the first element of the level: no answer.
  int asked = 0;
  EXPECT_FALSE(scrollSearch([&] { return ++asked >= 1; }));
}

TEST_F(ListControlSearchesSimTest, ScrollBarsCrowdedElementsAndNegativeValues) {
  // A vertical scroll bar among the window's children: the last one counts; a horizontal one not.
  desk().addElement(window, "AXScrollBar", Rect{0, 380, 600, 15},
                    {{"AXValue", AXValue(0.9)}, {"AXOrientation", "AXHorizontalOrientation"}});
  desk().addElement(window, "AXScrollBar", Rect{585, 0, 15, 400},
                    {{"AXValue", AXValue(0.0)}, {"AXOrientation", "AXVerticalOrientation"}});
  const AXElement last = desk().addElement(window, "AXScrollBar", Rect{585, 0, 15, 400},
                                           {{"AXValue", AXValue(0.5)}, {"AXOrientation", "AXVerticalOrientation"}});
  auto found = scrollSearch();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->scrollElement, last);
  EXPECT_DOUBLE_EQ(found->scrollValue, 0.5);

  desk().editElement(last, [](Element& e) { e.attributes["AXValue"] = AXValue(-1.0); });
  EXPECT_FALSE(scrollSearch()) << "a negative position at the window gives no slider";

  // 50 children or more: the element is not searched at all.
  desk().editElement(last, [](Element& e) { e.attributes["AXValue"] = AXValue(0.5); });
  long count = 0;
  platform::accessibility().getAttributeValueCount(window, "AXChildren", count);
  for (; count < 50; ++count) desk().addElement(window, "AXStaticText", Rect{0, 0, 10, 10});
  const window_list::ScrollAreaInfo info =
      window_list::windowListSetControlSlider(platform::accessibility(), window, 50);
  EXPECT_FALSE(info.scroll);
  EXPECT_TRUE(info.groupElementArray.empty());
  EXPECT_FALSE(scrollSearch());
}

}  // namespace
