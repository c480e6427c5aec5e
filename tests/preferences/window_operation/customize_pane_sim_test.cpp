// The custom-frame page over the simulated desktop: applications added at the selection below
// "Default", the editor sheet opened on them with Zentile's frame editor view, and the frame it
// saves stored for every edited row; "Default" never removed; a hot key without modifiers only on
// a function key.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "features/window_operation/preset_view/preset_parameter_view.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/workspace.h"
#include "preferences/window_operation/customize_pane.h"
#include "preferences/window_operation/window_operation_pane_texts.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistArray;
using platform::PlistValue;
using namespace preferences;

using CustomizePaneTest = PreferencesSimTest;

TEST_F(CustomizePaneTest, TheCustomFramesSaveTheEditorsFrameForEveryEditedRow) {
  auto page = std::make_unique<PWOCustomizeViewController>("Customize");
  page->resize(900, 700);
  page->show();
  rt.drain();
  ASSERT_FALSE(page->rows().empty());
  EXPECT_TRUE(page->rows().front().isDefault());
  const std::size_t before = page->rows().size();
  page->addApps({"/opt/apps/editor", "/opt/apps/viewer"});
  ASSERT_EQ(page->rows().size(), before + 2);
  rt.drain();
  PWOCustomizeSettingViewController* sheet = page->editor();
  ASSERT_NE(sheet, nullptr) << "the editor opens on the added rows";
  EXPECT_EQ(sheet->otherAppsTextField->text().toStdString(), core::localizedString(texts::kCustomizeOtherApp));
  // The x field at the right edge: set, at the far edge.
  sheet->customizeSettingView->quickButton(4)->click();
  sheet->closeSheetWindow(1);
  rt.drain();
  const PlistArray stored = zentile->storedObject("WindowOperationCustomizeAppList").toArray();
  int edited = 0;
  for (const PlistValue& e : stored) {
    if (e["path"].toString().rfind("/opt/apps/", 0) != 0) continue;
    ++edited;
    EXPECT_EQ(e["xType"].toInt() & (1 | 8), 1 | 8) << e["path"].toString();
    EXPECT_EQ(e.toDictionary().count("displayNumber"), 0u);
  }
  EXPECT_EQ(edited, 2);
  EXPECT_EQ(stored.front()["path"].toString(), "Default");

  // "Default" is never removed; adding a listed application selects it.
  page->selectRows({0, 1});
  page->removeItem();
  EXPECT_TRUE(page->rows().front().isDefault());
  EXPECT_EQ(page->rows().size(), before + 1);
  EXPECT_EQ(page->shortcutRecorderCanRecord(*page->windowOperationCustomizeHotKey, 0, 0), false) << "A alone";
  EXPECT_EQ(page->shortcutRecorderCanRecord(*page->windowOperationCustomizeHotKey, 96, 0), true) << "F5 alone";
}

TEST_F(CustomizePaneTest, APickedWindowSeedsTheEditorsFrame) {
  // Centring beside Stage Manager's strip asked for, but no margin kept for the strip.
  zentile->set("FlagWindowOperationStageManagerMargin", PlistValue::boolean(false));
  zentile->set("FlagWindowOperationStageManagerMarginFixCenter", PlistValue::boolean(true));
  auto page = std::make_unique<PWOCustomizeViewController>("Customize");
  page->resize(900, 700);
  page->show();
  rt.drain();
  page->selectRows({0});
  PWOCustomizeSettingViewController* sheet = page->sheetCustomizeSetting();
  ASSERT_NE(sheet, nullptr);
  rt.drain();
  PSelectWindowViewController picked;
  picked.selectWindowRect = platform::Rect(100, 120, 640, 400);
  page->choosedInPSelectWindowViewController(&picked);
  WindowOperation::WOCustomizePresetView* view = sheet->customizeSettingView;
  EXPECT_EQ(view->context().windowRect, picked.selectWindowRect);
  EXPECT_FALSE(view->context().stageManagerMarginFixCenterFlag) << "nothing to centre beside without the margin";
  sheet->closeSheetWindow(1);
  rt.drain();
  const PlistArray stored = zentile->storedObject("WindowOperationCustomizeAppList").toArray();
  ASSERT_FALSE(stored.empty());
  // The frame now is the picked window's: a width in points or percent that is no longer two thirds.
  EXPECT_NE(stored.front()["widthValue"].toDouble(), 66.67) << "the frame follows the picked window";
}

// The table shows what tells the rows apart: each application's icon ("Default" its template), and
// the anchor of a value-mode x and y (a centred "0 px" is not a left-aligned one); the editor's
// header shows the icon too; the add button's panel opens in the desktop's applications folder.
TEST_F(CustomizePaneTest, TheTableShowsIconsAndAnchorsAndTheOpenPanelStartsInTheApplications) {
  auto page = std::make_unique<PWOCustomizeViewController>("Customize");
  page->resize(900, 700);
  page->show();
  rt.drain();
  const std::size_t before = page->rows().size();
  platform::sim::simWorkspace(desk()).addFile("/Applications/Editor.app", true);
  platform::sim::simUiServices(desk()).scriptOpenPanel(std::vector<std::string>{"/Applications/Editor.app"});
  page->addAppFromOpenPanel();
  rt.drain();
  const auto panels = platform::sim::simUiServices(desk()).openPanels();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].directory, platform::workspace().applicationsDirectory());
  EXPECT_TRUE(panels[0].allowsMultipleSelection);
  ASSERT_EQ(page->rows().size(), before + 1);
  // The editor opened on the new row, its icon beside its name.
  PWOCustomizeSettingViewController* sheet = page->editor();
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->appIconImageView->pixmap().isNull());
  sheet->closeSheetWindow(0);
  rt.drain();

  QAbstractItemModel* table = page->tableListView->model();
  constexpr int kCustomizeName = 1, kCustomizeX = 2, kCustomizeY = 3;  // the table's columns
  for (int row = 0; row < static_cast<int>(before + 1); ++row) {
    const QVariant icon = table->data(table->index(row, kCustomizeName), Qt::DecorationRole);
    EXPECT_FALSE(icon.value<QImage>().isNull()) << "row " << row;
  }
  // "Default" stands centred in x and y: the centre anchors, which differ from the left one.
  const QImage x = table->data(table->index(0, kCustomizeX), Qt::DecorationRole).value<QImage>();
  ASSERT_FALSE(x.isNull());
  EXPECT_EQ(x, customizeAnchorImage("PositionXCenterTemplate"));
  EXPECT_NE(x, customizeAnchorImage("PositionXLeftTemplate"));
  EXPECT_FALSE(table->data(table->index(0, kCustomizeY), Qt::DecorationRole).value<QImage>().isNull());
}

// A file picked in the open panel or dropped on the table adds the application it stands for, under
// the name running applications go by (the one Zentile compares a window's program with); a file
// that stands for no application adds nothing.
TEST_F(CustomizePaneTest, PickedAndDroppedFilesAddTheApplicationsTheyStandFor) {
  auto& workspace = platform::sim::simWorkspace(desk());
  for (const char* app : {"/Applications/Editor.app", "/Applications/Viewer.app"}) workspace.addFile(app, true);
  workspace.addFile("/Users/user/notes.txt");
  auto page = std::make_unique<PWOCustomizeViewController>("Customize");
  page->resize(900, 700);
  page->show();
  rt.drain();
  const std::size_t before = page->rows().size();
  const auto paths = [&] {
    std::vector<std::string> out;
    for (std::size_t r = before; r < page->rows().size(); ++r) out.push_back(page->rows()[r].path());
    return out;
  };

  platform::sim::simUiServices(desk()).scriptOpenPanel(
      std::vector<std::string>{"/Applications/Editor.app/", "/Users/user/notes.txt"});
  page->addAppFromOpenPanel();
  rt.drain();
  EXPECT_EQ(paths(), (std::vector<std::string>{"/Applications/Editor.app"}));
  ASSERT_NE(page->editor(), nullptr);
  page->editor()->closeSheetWindow(0);
  rt.drain();

  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile("/Users/user/notes.txt"), QUrl::fromLocalFile("/Applications/Viewer.app/"),
                   QUrl::fromLocalFile("/Applications/Editor.app")});
  QAbstractItemModel* table = page->tableListView->model();
  ASSERT_TRUE(table->dropMimeData(&dropped, Qt::CopyAction, table->rowCount(), 0, QModelIndex()));
  rt.drain();
  EXPECT_EQ(paths(), (std::vector<std::string>{"/Applications/Editor.app", "/Applications/Viewer.app"}))
      << "the listed one selected, not added again";
  EXPECT_EQ(page->selectedRows().size(), 2u);
  const PlistArray stored = zentile->storedObject("WindowOperationCustomizeAppList").toArray();
  ASSERT_EQ(stored.size(), before + 2);
  EXPECT_EQ(stored.back()["path"].toString(), "/Applications/Viewer.app");
  if (page->editor()) page->editor()->closeSheetWindow(0);
  rt.drain();
}

}  // namespace
