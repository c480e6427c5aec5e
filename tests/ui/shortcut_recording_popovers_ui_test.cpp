// The popovers beside a recording shortcut recorder: where they open, what they show, that their
// buttons report, and that showing one leaves the recorder recording.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "ui/shortcut_recorder.h"
#include "ui/shortcut_recording_popovers.h"

namespace {

using ui::PopoverSide;

TEST(ShortcutPopovers, OpenOnTheRequestedSideOfTheAnchor) {
  ui::ShortcutIsRecordingPopover popover;
  popover.setText("“⌥W” is used by Window List.");
  const QRect anchor(300, 300, 120, 24);
  struct Case {
    PopoverSide side;
    std::function<bool(const QRect&)> holds;
  } cases[] = {
      {PopoverSide::Right, [&](const QRect& g) { return g.left() > anchor.right(); }},
      {PopoverSide::Above, [&](const QRect& g) { return g.bottom() < anchor.top(); }},
      {PopoverSide::Below, [&](const QRect& g) { return g.top() > anchor.bottom(); }},
  };
  for (const Case& c : cases) {
    popover.showRelativeTo(anchor, c.side);
    EXPECT_TRUE(popover.isVisible());
    EXPECT_TRUE(c.holds(popover.geometry())) << static_cast<int>(c.side);
    popover.closePopover(true);
    EXPECT_FALSE(popover.isVisible());
  }
}

TEST(ShortcutPopovers, ButtonsReportAndTextsAreShownAsText) {
  ui::ShortcutTooltipPopover tooltip;
  int defaults = 0;
  tooltip.onDefault = [&] { ++defaults; };
  tooltip.setTexts({{"⌃", true}, {" Control", false}, {", <b>", true}}, "Tab", "None");
  EXPECT_TRUE(tooltip.modifierText().contains("&lt;b&gt;"));
  EXPECT_FALSE(tooltip.modifierText().contains("font-size")) << "the lines share one font size";
  tooltip.setDefaultButton("Restore Default: ⌥⇥", true);
  QTest::mouseClick(tooltip.defaultButton(), Qt::LeftButton);
  tooltip.setDefaultButton("Restore Default", false);
  QTest::mouseClick(tooltip.defaultButton(), Qt::LeftButton);
  EXPECT_EQ(defaults, 1);

  ui::ShortcutIsRecordingPopover popover;
  std::vector<std::string> pressed;
  popover.onUnregister = [&] { pressed.push_back("unregister"); };
  popover.onOK = [&] { pressed.push_back("ok"); };
  QTest::mouseClick(popover.unregisterButton(), Qt::LeftButton);
  QTest::mouseClick(popover.okButton(), Qt::LeftButton);
  EXPECT_EQ(pressed, (std::vector<std::string>{"unregister", "ok"}));
}

TEST(ShortcutPopovers, ShowingTheTooltipLeavesTheRecorderRecording) {
  ui::ShortcutTooltipPopover tooltip;
  struct ShowTooltip : ui::ShortcutRecorderDelegate {
    ui::ShortcutTooltipPopover* tooltip = nullptr;
    bool shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& r) override {
      tooltip->showRelativeTo(QRect(r.mapToGlobal(QPoint(0, 0)), r.size()), PopoverSide::Right);
      return true;
    }
  } delegate;
  delegate.tooltip = &tooltip;
  QWidget window;
  auto* recorder = new ui::ShortcutRecorder(&window);
  window.resize(300, 100);
  window.show();
  window.activateWindow();
  recorder->setDelegate(&delegate);
  ASSERT_TRUE(recorder->beginRecording());
  QApplication::processEvents();
  EXPECT_TRUE(tooltip.isVisible());
  EXPECT_TRUE(recorder->isRecording());
}

}  // namespace
