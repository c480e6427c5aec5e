// The Hot Corner section's pages offscreen: the diagram follows the corner values and the strip's
// layout; a corner's pop-up stores its value and clears the corner's disabling keys, its options
// button names the action's page, the assigned corners' buttons lined up; the switch-space page shows the controls of the chosen holding
// click, names the distance a jump goes and measures a held right press; the description texts
// follow their settings; the disabled applications' entries carry their full-screen switch.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <vector>

#include "preferences/desktop_windows/dw_appearance_pane.h"
#include "preferences/framework/thumbnail_advanced_pane.h"
#include "preferences/hot_corners/hc_basic_pane.h"
#include "preferences/hot_corners/hc_corner_pages.h"
#include "preferences/hot_corners/hc_switch_space_panes.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;

class HotCornerPagesTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void set(const std::string& key, const PlistValue& value) {
    zentile->set(key, value);
    rt.drain();
  }
};

TEST_F(HotCornerPagesTest, TheDiagramDrawsEachCornersActionAndTheStripAsItIsLaidOut) {
  preferences::PHCBasicViewController page("Basic");
  rt.drain();
  preferences::PHotCornerView& view = *page.preferencesHotCornerView;
  for (int c = 0; c < 4; ++c) EXPECT_EQ(view.cornerType(c), 0) << "four corner marks";
  set("HotCornerLeftTopCorner", PlistValue::integer(0x100001));
  set("HotCornerRightBottomCorner", PlistValue::integer(3));
  set("HotCornerRightTopCorner", PlistValue::integer(4));
  EXPECT_EQ(view.cornerType(0), 1) << "switch space with Command draws as switch space";
  EXPECT_EQ(view.cornerType(2), 3);
  EXPECT_EQ(view.cornerType(3), 0) << "an unknown action draws as unassigned";

  // The strip at the bottom-right: horizontal 116 x 44 and then vertical 61 x 82, the selected item
  // first, or last with the order reversed at this far corner.
  auto [selected, other] = view.stripItemRects(2);
  EXPECT_EQ(selected.size(), QSizeF(51, 34));
  EXPECT_LT(selected.left(), other.left());
  set("FlagHotCornerCycleWindowsLayoutOrderInvert", PlistValue::boolean(true));
  std::tie(selected, other) = view.stripItemRects(2);
  EXPECT_GT(selected.left(), other.left());
  std::tie(selected, other) = view.stripItemRects(0);
  EXPECT_LT(selected.left(), other.left()) << "the top-left corner never reverses";
  set("TagHotCornerCycleWindowLayout", PlistValue::integer(2));
  EXPECT_TRUE(view.verticalStrip());
  std::tie(selected, other) = view.stripItemRects(2);
  EXPECT_GT(selected.top(), other.top()) << "vertical, reversed at a bottom corner";
  EXPECT_DOUBLE_EQ(selected.left(), other.left());
}

TEST_F(HotCornerPagesTest, ACornersPopUpStoresItsValueAndTheOptionsButtonFollows) {
  zentile->set("HotCornerRightTopCornerDisableModifierFlags", PlistValue::integer(0x100000));
  preferences::PHCBasicViewController page("Basic");
  page.show();
  rt.drain();
  QComboBox* rightTop = page.popUpButtons[3];
  EXPECT_TRUE(page.openSettingButtons[3]->isHidden()) << "unassigned: no options";
  const int withCommand = rightTop->findData(1 | 0x100000);
  ASSERT_GE(withCommand, 0);
  rightTop->setCurrentIndex(withCommand);
  emit rightTop->activated(withCommand);
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("HotCornerRightTopCorner"), 1 | 0x100000);
  EXPECT_EQ(zentile->integerForKey("HotCornerRightTopCornerDisableModifierFlags"), 0)
      << "no Dock corner shares the place";
  EXPECT_FALSE(page.openSettingButtons[3]->isHidden());
  EXPECT_EQ(page.openSettingButtons[3]->subName, "PHCSwitchSpaceViewController");
  set("HotCornerRightTopCorner", PlistValue::integer(2));
  EXPECT_EQ(page.openSettingButtons[3]->subName, "PHCWindowListViewController");
  EXPECT_EQ(rightTop->currentData().toInt(), 2);
}

// Whichever corners are assigned, their options buttons share one left edge, one under another in
// the corners' reading order.
TEST_F(HotCornerPagesTest, TheOptionsButtonsOfTheAssignedCornersLineUp) {
  preferences::PHCBasicViewController page("Basic");
  page.resize(700, 900);
  page.show();
  const char* keys[] = {"HotCornerLeftTopCorner", "HotCornerLeftBottomCorner", "HotCornerRightBottomCorner",
                        "HotCornerRightTopCorner"};
  const struct {
    std::vector<int> assigned;  // in reading order
  } cases[] = {{{0, 3}}, {{0, 2}}, {{3, 1}}, {{0, 3, 1, 2}}};
  for (const auto& c : cases) {
    for (int corner = 0; corner < 4; ++corner) set(keys[corner], PlistValue::integer(0));
    for (int corner : c.assigned) set(keys[corner], PlistValue::integer(2));
    QApplication::processEvents();
    const QWidget* first = page.openSettingButtons[static_cast<std::size_t>(c.assigned.front())];
    for (std::size_t i = 1; i < c.assigned.size(); ++i) {
      const QWidget* button = page.openSettingButtons[static_cast<std::size_t>(c.assigned[i])];
      const QWidget* above = page.openSettingButtons[static_cast<std::size_t>(c.assigned[i - 1])];
      ASSERT_FALSE(button->isHidden());
      EXPECT_EQ(button->mapTo(&page, QPoint()).x(), first->mapTo(&page, QPoint()).x()) << "corner " << c.assigned[i];
      EXPECT_GT(button->mapTo(&page, QPoint()).y(), above->mapTo(&page, QPoint()).y()) << "corner " << c.assigned[i];
    }
  }
}

TEST_F(HotCornerPagesTest, TheHoldingClickShowsItsOwnControlsAndAHeldRightPressIsMeasured) {
  preferences::PHCSpaceChangeViewController page("PHCSwitchSpaceViewController", "Switch Space");
  page.show();
  rt.drain();
  const struct {
    int holding;
    bool interval, jump, strip;
  } cases[] = {{1, true, true, false}, {2, true, false, true}, {0, false, false, false}, {5, false, false, false}};
  for (const auto& c : cases) {
    set("TagHotCornerSpaceChangeHolding", PlistValue::integer(c.holding));
    EXPECT_EQ(!page.holdingClickControls[0]->isHidden(), c.interval) << c.holding;
    EXPECT_EQ(!page.jumpControls[0]->isHidden(), c.jump) << c.holding;
    EXPECT_EQ(!page.hotCornerSpaceChangeCycleWindowsView->isHidden(), c.strip) << c.holding;
  }
  set("TagHotCornerSpaceChangeHolding", PlistValue::integer(1));
  // The jump's pop-up names the distance Zentile jumps for the stored tag (4 by default: to the end).
  auto* jump = page.findChild<QComboBox*>("hotCornerSpaceChangeJumpDesktopNumberPopUpButton");
  ASSERT_NE(jump, nullptr);
  const struct {
    std::int64_t tag;
    const char* shown;
  } jumps[] = {{4, "To the last desktop (the first, scrolling up)"}, {0, "2 desktops on"}, {3, "5 desktops on"}};
  for (const auto& j : jumps) {
    set("TagHotCornerSpaceChangeJumpDesktopNumber", PlistValue::integer(j.tag));
    EXPECT_EQ(jump->currentText().toStdString(), j.shown) << j.tag;
  }
  preferences::PHCSpaceChangeHoldingClickMeasureButton& button = *page.hotCornerSpaceChangeHoldingClickMeasureButton;
  const QString prompt = button.text();
  button.measured(0.8, true);
  EXPECT_EQ(button.text(), "0.80 sec");
  button.measured(0.8, false);
  EXPECT_EQ(button.text(), prompt) << "released outside: the prompt again";
  // A left click on the prompt shows the explanation; on a measured time it only brings the prompt back.
  QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&button, &left);
  EXPECT_TRUE(button.descriptionVisibleNumber);
  button.measured(0.5, true);
  QApplication::sendEvent(&button, &left);
  EXPECT_FALSE(button.descriptionVisibleNumber);
  EXPECT_EQ(button.text(), prompt);
}

TEST_F(HotCornerPagesTest, DescriptionsFollowTheirSettingsAndDisabledEntriesCarryTheFullScreenSwitch) {
  preferences::PHCWindowListViewController list("Window List");
  preferences::PHCDesktopWindowsViewController strip("Desktop Windows");
  rt.drain();
  EXPECT_EQ(list.hotCornerWindowListMouseOperationClickDescription->text().toStdString(),
            core::localizedString("windowListMouseOperationClickDescriptionString1_PHCWindowListViewController"));
  const int updates = list.descriptionUpdates;
  set("FlagHotCornerWindowListMoveMouseCursorSwitch", PlistValue::boolean(false));
  EXPECT_EQ(list.hotCornerWindowListMouseOperationClickDescription->text().toStdString(),
            core::localizedString("windowListMouseOperationClickDescriptionString2_PHCWindowListViewController"));
  EXPECT_EQ(list.descriptionUpdates, updates + 1) << "the other text is left alone";
  EXPECT_EQ(strip.hotCornerCycleWindowsMouseOperationMouseCursorTrace->text().toStdString(),
            core::localizedString("mouseOperationMouseCursorTraceString2_PHCDesktopWindowsViewController"));
  set("TagHotCornerCycleWindowLayout", PlistValue::integer(2));
  EXPECT_EQ(strip.hotCornerCycleWindowsMouseOperationMouseCursorTrace->text().toStdString(),
            core::localizedString("mouseOperationMouseCursorTraceString1_PHCDesktopWindowsViewController"));

  preferences::PHCDisableViewController disabled("Disable");
  platform::PlistDictionary fresh;
  disabled.additionalAppDict(fresh);
  EXPECT_FALSE(fresh.at("fullscreen").toBool());
  set("NotHotCornerAppList", PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("/usr/bin/xterm")},
                                                                        {"fullscreen", PlistValue::boolean(false)}})}));
  preferences::PHCDisableViewController again("Disable");
  rt.drain();
  ASSERT_EQ(again.listArray().size(), 1u);
  const QModelIndex check = again.listArrayController->index(0, again.listArrayController->checkColumn());
  again.listArrayController->setData(check, Qt::Checked, Qt::CheckStateRole);
  rt.drain();
  EXPECT_TRUE(zentile->object("NotHotCornerAppList").toArray()[0]["fullscreen"].toBool());
}

TEST_F(HotCornerPagesTest, TheStripsLimitsPopoverFollowsTheLayoutAndShowsNoRatioWithoutAPreview) {
  preferences::PHCDesktopWindowsAppearanceViewController page("Appearance");
  page.show();
  rt.drain();
  page.thumbnailAdvancedButton->click();
  rt.drain();
  ASSERT_NE(page.thumbnailAdvancedPopover(), nullptr);
  preferences::PThumbnailAdvancedViewController* limits = page.thumbnailAdvancedPopover()->contentViewController();
  EXPECT_EQ(limits->thumbnailAdvancedType(), 1);
  EXPECT_EQ(limits->thumbnailListMinimumColumnsType(), 0) << "a row";
  EXPECT_TRUE(limits->thumbnailSizeAspectRatioString().isEmpty()) << "no preview open";
  set("TagHotCornerCycleWindowLayout", PlistValue::integer(2));
  EXPECT_EQ(limits->thumbnailListMinimumColumnsType(), 1) << "a column";
  // Without the desktop the preview cannot open: its button goes back off.
  page.hotCornerCycleWindowsPreviewButton->click();
  rt.drain();
  EXPECT_FALSE(page.hotCornerCycleWindowsPreviewButton->isChecked());
  EXPECT_EQ(page.previewStrip(), nullptr);
}

}  // namespace
