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

TEST(ShortcutPopovers, TheNoteStaysClearOfTheTooltipAndThePageTitle) {
  // A recorder just under the page's title, its tooltip at its right reaching above and below it.
  const QRect area(0, 0, 1920, 1080), anchor(100, 80, 150, 24), title(0, 20, 800, 30), tooltip(251, 40, 200, 104);
  const QSize note(300, 60);
  struct Case {
    const char* what;
    QRect anchor;
    std::vector<QRect> clearOf;
    QRect expected;
  } cases[] = {
      {"nothing in the way: above, centred", anchor, {}, QRect(24, 20, 300, 60)},
      {"under the title: below", anchor, {title}, QRect(24, 104, 300, 60)},
      {"the tooltip beside: above, left of it",
       QRect(400, 300, 150, 24),
       {QRect(551, 260, 200, 104)},
       QRect(251, 240, 300, 60)},
      {"title and tooltip: under the tooltip", anchor, {title, tooltip}, QRect(24, 144, 300, 60)},
      {"at the screen's top: below", QRect(100, 10, 150, 24), {}, QRect(24, 34, 300, 60)},
  };
  for (const Case& c : cases) {
    const QRect placed = ui::popoverFrameClearOf(c.anchor, note, PopoverSide::Above, area, c.clearOf);
    EXPECT_EQ(placed, c.expected) << c.what;
    EXPECT_FALSE(placed.intersects(c.anchor)) << c.what;
    for (const QRect& o : c.clearOf) EXPECT_FALSE(placed.intersects(o)) << c.what;
  }
  // The tooltip itself keeps its place at the recorder's right.
  EXPECT_EQ(ui::popoverFrameClearOf(anchor, QSize(200, 104), PopoverSide::Right, area, {}), QRect(250, 39, 200, 104));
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
