// A tools panel's zoom: the maximise request does not fill the screen but fits the rows, and a
// second zoom goes back to the frame the panel had. The window list sees the panel as a titled
// window with a minimise button, minimised while it is.
#include "features/app_tools/panels/app_tool_panel.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace {

TEST(AppToolPanelZoomTest, MaximisingFitsTheRowsAndASecondZoomGoesBack) {
  app_tools::AppToolPanel panel({"Restart", {"CPU"}, false, false, true, "Restart", "Cancel", "Name"});
  std::vector<app_tools::AppToolPanelRow> rows(16);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].name = "Application " + std::to_string(i);
  panel.setRows(rows);
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const double height = QGuiApplication::primaryScreen()->geometry().height();
  const platform::Rect screen{double(available.x()), height - available.y() - available.height(),
                              double(available.width()), double(available.height())};
  panel.present(screen);
  const platform::Rect placed = panel.frame();

  const platform::Rect fit = panel.standardFrame(screen);
  EXPECT_GT(fit.size.height, placed.size.height) << "sixteen rows need more than the first size";
  EXPECT_LE(fit.size.height, screen.size.height);
  EXPECT_EQ(fit.origin.y + fit.size.height, placed.origin.y + placed.size.height) << "the top edge stays";

  panel.dialog()->setWindowState(Qt::WindowMaximized);
  EXPECT_FALSE(panel.dialog()->isMaximized()) << "a zoom, not a maximise";
  EXPECT_EQ(panel.frame().size.height, fit.size.height);
  EXPECT_NE(panel.frame().size.width, screen.size.width);

  panel.zoom(screen);
  EXPECT_EQ(panel.frame(), placed);

  panel.zoomFitsTable = [] { return false; };
  EXPECT_EQ(panel.standardFrame(screen), screen) << "before launch the default frame";
}

TEST(AppToolPanelListTraitsTest, TheListSeesATitledMinimisableWindowMinimisedWhileItIs) {
  app_tools::AppToolPanel panel({"Restart", {"CPU"}, false, false, true, "Restart", "Cancel", "Name"});
  panel.setRows(std::vector<app_tools::AppToolPanelRow>(2));
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  panel.present({0, 0, double(available.width()), double(available.height())});
  core::OwnWindowListTraits traits = panel.windowListTraits();
  EXPECT_EQ(traits.title, std::optional<std::string>("Restart"));
  EXPECT_TRUE(traits.miniaturizable);
  EXPECT_FALSE(traits.minimized);
  panel.miniaturize();
  EXPECT_TRUE(panel.windowListTraits().minimized);
  panel.deminiaturize();
  EXPECT_FALSE(panel.windowListTraits().minimized);
}

}  // namespace
