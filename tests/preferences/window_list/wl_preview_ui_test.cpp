// The window list preview: its samples sorted and grouped by the list's own rules, image requests
// overtaken by newer ones, and the two samples drawn with the settings window's own image.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "preferences/window_list/wl_preview_panel.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/preferences/preferences_app_fixture.h"
#include "ui/list_panel_view.h"

namespace {

using window_list::OrderSettings;
using window_list::WindowListSection;

class WLPreviewTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    settings::MyUserRegistrationDefaults::registerDefaults(*zentile);
  }
};

preferences::WLPreviewSampleSource wlPreviewTestSource() {
  preferences::WLPreviewSampleSource s;
  s.owner = "Zentile Preferences";
  s.pid = 40;
  s.title = "Window List";
  s.number = 12;
  s.now = 1000;
  s.showDesktop = true;
  window_list::WindowListWindowRecord files;
  files.owner = "Files";
  files.pid = 77;
  s.desktopOwner = files;
  return s;
}

struct WLPreviewSectionWant {
  std::int32_t tag;
  QString title;
  std::optional<QString> subTitle;
  std::size_t count;
};

// Every order through the list's rules; the separate flags only group the orders that group.
TEST_F(WLPreviewTest, SortsAndGroupsTheSamplesAsTheListDoes) {
  OrderSettings all;  // every separate flag on, recent use included
  all.activeSeparate = true;
  OrderSettings none = all;
  none.spaceSeparate = none.appNameSeparate = none.appActiveSeparate = false;
  const WLPreviewSectionWant app{2, "Zentile Preferences", QString("Active"), 2};
  const WLPreviewSectionWant desktop{0, "Show Desktop", std::nullopt, 1};
  struct Case {
    const char* name;
    std::int32_t order;
    OrderSettings settings;
    std::vector<std::uint64_t> places;  // the samples' fixed places, in list order
    std::optional<std::vector<WLPreviewSectionWant>> sections;
  };
  const Case cases[] = {
      {"recent use forms no recent-use sections", 0, all, {1, 2, 3}, std::nullopt},
      {"fixed order never groups", 5, all, {1, 2, 3}, std::nullopt},
      {"title order never groups", 3, all, {1, 2, 3}, std::nullopt},
      {"application name, grouped", 2, all, {1, 2, 3}, std::vector{app, desktop}},
      {"application name, not grouped", 2, none, {1, 2, 3}, std::nullopt},
      {"active application, grouped",
       4,
       all,
       {1, 2, 3},
       std::vector{WLPreviewSectionWant{4, "Zentile Preferences", QString("Active"), 2}, desktop}},
      {"unknown order is most recent first", 9, all, {1, 2, 3}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto records = preferences::wlPreviewSampleRecords(wlPreviewTestSource());
    // Listed desktop first and copy before window, so only the sort can put them right.
    std::reverse(records.begin(), records.end());
    auto items = preferences::wlPreviewItems(records, 40, window_list::kShowMinimizedHiddenMark, nullptr);
    std::optional<std::vector<WindowListSection>> sections;
    preferences::wlPreviewArrange(items, sections, c.order, c.settings, {});
    std::vector<std::uint64_t> places;
    for (const auto& item : items) places.push_back(item.addIndex);
    EXPECT_EQ(places, c.places);
    ASSERT_EQ(sections.has_value(), c.sections.has_value());
    if (!sections) {
      for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].indexPath, (window_list::IndexPath{i, 0}));
      continue;
    }
    ASSERT_EQ(sections->size(), c.sections->size());
    for (std::size_t i = 0; i < sections->size(); ++i) {
      const auto& got = (*sections)[i];
      const auto& want = (*c.sections)[i];
      EXPECT_EQ(got.tag, want.tag);
      EXPECT_EQ(got.title, want.title);
      EXPECT_EQ(got.subTitle, want.subTitle);
      EXPECT_EQ(got.count, want.count);
    }
    EXPECT_EQ(items.back().indexPath, (window_list::IndexPath{0, 1}));
  }
}

// Space sections: the desktop number with the display's number, or the full-screen space's
// applications by name, and the current-space sub title.
TEST_F(WLPreviewTest, SpaceSectionsNameTheSpace) {
  struct Case {
    const char* name;
    std::int32_t spaceIndex, spacePID2;
    QString title;
  };
  const Case cases[] = {
      {"desktop 2 of display 1", 2, 0, "Desktop 2 [1]"},
      {"full-screen space of two applications", 0, 77, "Zentile Preferences and Files [1]"},
      {"full-screen space whose second owner is gone", 0, 78, "Zentile Preferences [1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = wlPreviewTestSource();
    source.showDesktop = false;
    auto records = preferences::wlPreviewSampleRecords(source);
    for (auto& r : records) {
      r.spaceIndex = c.spaceIndex;
      r.spaceIndexNumber = c.spaceIndex > 0 ? c.spaceIndex : 100;
      r.spacePID = 40;
      r.spacePID2 = c.spacePID2;
      r.screenID = 5;
      r.onCurrentSpace = true;
    }
    auto items = preferences::wlPreviewItems(records, 40, 0, nullptr);
    window_list::SectionFacts facts;
    facts.displayNumbers = {{5, 1}};
    facts.applicationName = [](std::int32_t pid) {
      return pid == 40 ? QString("Zentile Preferences") : pid == 77 ? QString("Files") : QString();
    };
    std::optional<std::vector<WindowListSection>> sections;
    preferences::wlPreviewArrange(items, sections, window_list::kOrderSpace, OrderSettings{}, facts);
    ASSERT_TRUE(sections);
    ASSERT_EQ(sections->size(), 1u);
    EXPECT_EQ(sections->front().title, c.title);
    EXPECT_EQ(sections->front().subTitle, QString("Current"));
    EXPECT_TRUE(sections->front().activeSpace);
    EXPECT_EQ(sections->front().count, 2u);
  }
}

// A request overtaken by a newer one, or by the panel closing, shows nothing.
TEST_F(WLPreviewTest, OvertakenImageRequestDoesNothing) {
  QWidget settingsWindow;
  settingsWindow.resize(200, 120);
  preferences::PWLPreviewPanel panel(&settingsWindow, *zentile);
  auto& requests = panel.imageRequests();
  const std::uint64_t first = requests.begin();
  const std::uint64_t second = requests.begin();
  EXPECT_FALSE(panel.deliverImage(first, QImage(4, 4, QImage::Format_RGB32)));
  EXPECT_TRUE(panel.windowImage().isNull());
  EXPECT_TRUE(panel.deliverImage(second, QImage(4, 4, QImage::Format_RGB32)));

  // Two requests in a row: only the second one's image arrives.
  panel.requestImage();
  panel.requestImage();
  rt.drain();
  EXPECT_EQ(panel.imageUpdates(), 2);

  // The three requests of a change, then the panel closes before they are done.
  panel.show();
  panel.requestImages();
  panel.hide();
  rt.advance(1.0);
  rt.drain();
  EXPECT_EQ(panel.imageUpdates(), 2);
}

// The preview of the real samples: the settings window and its minimized copy, no Show Desktop
// item without a desktop application, and the settings window's own image in the image area.
TEST_F(WLPreviewTest, ShowsTwoSamplesWithTheSettingsWindowImage) {
  zentile->set("FlagWindowListShowDesktop", platform::PlistValue::boolean(true));
  QWidget settingsWindow;
  settingsWindow.setWindowTitle("Zentile Preferences Window");
  settingsWindow.setAutoFillBackground(true);
  QPalette palette = settingsWindow.palette();
  palette.setColor(QPalette::Window, QColor(200, 30, 30));
  settingsWindow.setPalette(palette);
  settingsWindow.resize(300, 200);

  preferences::PWLPreviewPanel panel(&settingsWindow, *zentile);
  preferences::WLPreviewLayout layout;
  layout.panel = QRect(0, 0, 600, 260);
  layout.list = QRect(0, 0, 240, 260);
  layout.image = QRect(250, 10, 340, 200);
  layout.title = QRect(250, 220, 340, 30);
  panel.setPreviewLayout(layout);
  panel.rebuild();
  panel.setOrder(window_list::kOrderRecentUse);
  ASSERT_EQ(panel.items().size(), 2u);
  EXPECT_FALSE(panel.sections());
  EXPECT_FALSE(panel.items()[0].minimized);
  EXPECT_TRUE(panel.items()[1].minimized && panel.items()[1].hidden);
  EXPECT_EQ(panel.items()[1].frameType, 3u);  // the minimized-and-hidden mark is on by default
  EXPECT_EQ(panel.items()[0].itemTitle, panel.items()[1].itemTitle);

  panel.requestImage();
  rt.drain();
  ASSERT_FALSE(panel.windowImage().isNull());
  const QImage shot = panel.grab().toImage();
  EXPECT_EQ(shot.pixelColor(layout.image.center()), QColor(200, 30, 30));
  EXPECT_NE(shot.pixelColor(layout.list.left() + 2, layout.rowHeight / 2),
            shot.pixelColor(layout.list.left() + 2, layout.rowHeight * 3 / 2));
}

// The image of a shown settings window is what Qt last drew of it, copied, not drawn again: a change
// Qt has not drawn yet comes with a later request. A window never shown is drawn afresh.
TEST_F(WLPreviewTest, ImageIsWhatQtLastDrewOfTheSettingsWindow) {
  QWidget settingsWindow;
  settingsWindow.setAutoFillBackground(true);
  const auto fill = [&settingsWindow](QColor colour) {
    QPalette palette = settingsWindow.palette();
    palette.setColor(QPalette::Window, colour);
    settingsWindow.setPalette(palette);
  };
  const QColor red(200, 30, 30), blue(30, 40, 200);
  fill(red);
  settingsWindow.resize(300, 200);
  preferences::PWLPreviewPanel panel(&settingsWindow, *zentile);
  const auto image = [&] {
    panel.requestImage();
    rt.drain();
    return panel.windowImage();
  };
  const QPoint middle(150, 100);
  EXPECT_EQ(image().pixelColor(middle), red);

  settingsWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsWindow));
  ASSERT_TRUE(QTest::qWaitFor([&] { return image().pixelColor(middle) == red; }));
  fill(blue);  // drawn at Qt's next pass
  const QImage before = image();
  EXPECT_EQ(before.size(), settingsWindow.size() * before.devicePixelRatio());
  EXPECT_EQ(before.pixelColor(middle), red);
  ASSERT_TRUE(QTest::qWaitFor([&] { return image().pixelColor(middle) == blue; }));
  const QImage after = image();
  EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32),
            settingsWindow.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// The preview is the list's own panel, laid out by the list's geometry: in each look its backing is
// the list's (0 its own darkest, 1 the system's, light here, 2 light, 3 dark), and the settings
// window's image and the selected row sit where the layout put the image view and the list.
TEST_F(WLPreviewTest, EachAppearanceGivesTheListsBacking) {
  QWidget settingsWindow;
  settingsWindow.setWindowTitle("Zentile Preferences Window");
  settingsWindow.setAutoFillBackground(true);
  QPalette palette = settingsWindow.palette();
  palette.setColor(QPalette::Window, QColor(30, 160, 40));
  settingsWindow.setPalette(palette);
  settingsWindow.resize(640, 400);
  preferences::PWLPreviewPanel panel(&settingsWindow, *zentile);
  panel.rebuild();
  panel.setOrder(window_list::kOrderRecentUse);

  preferences::WLAppearanceLayoutInputs in;
  in.screen = platform::Rect(0, 0, 1680, 1050);
  in.visible = platform::Rect(0, 0, 1680, 1026);
  in.itemCount = panel.items().size();
  ui::readListControlSizes(*panel.panelView(), in.sizes);
  const preferences::WLAppearanceLayout layout = preferences::wlAppearanceLayout(in);
  panel.applyListLayout(layout);
  panel.reload();
  ASSERT_EQ(panel.size(), QSize(qRound(layout.panel.panelWidth), qRound(layout.panel.panelHeight)));
  panel.requestImage();
  rt.drain();

  // A point of bare backing: in the list column below the two rows.
  const QRect list = panel.previewLayout().list;
  const QPoint bare(list.left() + 20, list.bottom() - 20);
  const struct {
    long long type;
    QColor backing;
  } cases[] = {
      {0, QColor(20, 20, 22)}, {1, QColor(236, 236, 238)}, {2, QColor(236, 236, 238)}, {3, QColor(40, 40, 44)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    panel.setAppearanceType(c.type);
    EXPECT_EQ(panel.panelView()->appearanceType(), c.type);
    QImage shot(panel.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    panel.render(&shot);
    if (const char* dir = std::getenv("ZENTILE_PREVIEW_SHOTS"))
      shot.save(QString("%1/wl-preview-%2.png").arg(dir).arg(c.type));
    const QColor got = shot.pixelColor(bare);
    EXPECT_NEAR(got.red(), c.backing.red(), 3);
    EXPECT_NEAR(got.green(), c.backing.green(), 3);
    EXPECT_NEAR(got.blue(), c.backing.blue(), 3);
    // The settings window's own picture in the image view's middle.
    EXPECT_EQ(shot.pixelColor(panel.previewLayout().image.center()), QColor(30, 160, 40));
  }
}

}  // namespace
