// The per-display Stage Manager sheet over the simulated desktop: its preview shows the selected
// entry's display less the entry's margin, follows an edit at once, and ends when another entry is
// selected or no display has the entry's size.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "preferences/window_operation/operation_preview.h"
#include "preferences/window_operation/stage_manager_margin_list_sheet.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using namespace preferences;

using StageManagerMarginSheetTest = PreferencesSimTest;

TEST_F(StageManagerMarginSheetTest, ThePreviewFollowsEditsAndEndsWithTheSelection) {
  auto sheet = std::make_unique<PWOStageManagerMarginDisplayListViewController>();
  sheet->resize(600, 500);
  sheet->show();
  rt.drain();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  sheet->executeDisplayItem(screen.width(), screen.height());
  sheet->executeDisplayItem(screen.width() + 1, screen.height());
  sheet->selectRow(0);
  ASSERT_TRUE(sheet->marginPreviewButton->isEnabled());
  sheet->marginPreviewButton->click();
  ASSERT_NE(sheet->marginPreview(), nullptr);
  ASSERT_EQ(sheet->marginPreview()->panelCount(), 1u);
  const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
  const int normal = static_cast<int>(std::lround(screen.width() * 0.1f));
  EXPECT_EQ(sheet->marginPreview()->frame(0).left(), visible.left() + normal);
  sheet->setMarginType(0);
  EXPECT_EQ(sheet->marginPreview()->frame(0).left(),
            visible.left() + static_cast<int>(std::lround(screen.width() * 0.05f)))
      << "follows the edit";
  sheet->selectRow(1);
  EXPECT_FALSE(sheet->marginPreviewButton->isChecked()) << "another entry ends it";
  // An entry of a size no display has shows nothing and turns the button off.
  sheet->marginPreviewButton->click();
  EXPECT_FALSE(sheet->marginPreviewButton->isChecked());
}

}  // namespace
