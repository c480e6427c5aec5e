#include "preferences/framework/pane_base.h"

#include <QDialog>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/pop_up_menu.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"
#include "preferences/settings_sections.h"

namespace preferences {

namespace {

QString localized(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr int kRowLevelRole = Qt::UserRole + 1;

// Rows of pages that belong to the page above them sit further in.
class PaneSidebarRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    const int level = index.data(kRowLevelRole).toInt();
    if (level > 0) {
      o.rect.adjust(14 * level, 0, 0, 0);
      o.font.setPointSizeF(o.font.pointSizeF() - 0.5);
    }
    QStyledItemDelegate::paint(painter, o, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(std::max(s.height() + 10, 32));
    s.setWidth(s.width() + 14 * index.data(kRowLevelRole).toInt());
    return s;
  }
};

}  // namespace

// PTableView

PTableView::PTableView(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new PaneSidebarRowDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  setIconSize(QSize(22, 22));
  setUniformItemSizes(false);
}

void PTableView::selectRow(int row) {
  if (row < 0 || row >= count()) return;
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void PTableView::setRowLevel(int row, int level) {
  if (QListWidgetItem* it = item(row)) it->setData(kRowLevelRole, level);
}

void PTableView::keyPressEvent(QKeyEvent* event) {
  if (keyDown && keyDown(this, event)) {
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// PViewController

PViewController::PViewController(std::string className, QString title, QWidget* parent)
    : QWidget(parent), className_(std::move(className)) {
  setObjectName(QString::fromStdString(className_));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The header: go-back button and title on one line, the description under them.
  auto* headerBox = new QWidget(this);
  headerBox_ = headerBox;
  header_ = new QVBoxLayout(headerBox);
  header_->setContentsMargins(28, 20, 28, 10);
  header_->setSpacing(6);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  goBackButton = new QToolButton(headerBox);
  goBackButton->setObjectName("goBackButton");
  goBackButton->setArrowType(Qt::LeftArrow);
  goBackButton->setAutoRaise(true);
  goBackButton->setAccessibleName(localized(texts::kGoBack));
  titleRow->addWidget(goBackButton);
  titleTextField = new QLabel(title, headerBox);
  titleTextField->setObjectName("titleTextField");
  QFont titleFont = titleTextField->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.45);
  titleFont.setBold(true);
  titleTextField->setFont(titleFont);
  titleRow->addWidget(titleTextField, 1);
  header_->addLayout(titleRow);
  outer->addWidget(headerBox);

  scrollView = new QScrollArea(this);
  scrollView->setWidgetResizable(true);
  scrollView->setFrameShape(QFrame::NoFrame);
  // The tab key goes from the sidebar straight to the pane's first control.
  scrollView->setFocusPolicy(Qt::NoFocus);
  auto* contentBox = new QWidget(scrollView);
  content_ = new QVBoxLayout(contentBox);
  content_->setContentsMargins(28, 8, 28, 24);
  content_->setSpacing(12);
  content_->addStretch(1);
  scrollView->setWidget(contentBox);
  outer->addWidget(scrollView, 1);

  // The go-back button: shown while a target is stored, its tool tip the place it returns to.
  AppDelegate* delegate = AppDelegate::shared();
  goBackButton->setVisible(delegate && delegate->goBackEnabled());
  if (delegate) {
    connect(goBackButton, &QToolButton::clicked, delegate, &AppDelegate::goBack);
    connect(delegate, &AppDelegate::goBackEnabledChanged, goBackButton, &QWidget::setVisible);
    QPointer<QToolButton> button(goBackButton);
    tooltipBinding_ = delegate->ownDefaults().bind("values.GoBackTooltip", [button](const platform::PlistValue& v) {
      if (button) button->setToolTip(QString::fromStdString(v.toString()));
    });
  }
}

QString PViewController::titleText() const { return titleTextField ? titleTextField->text() : QString(); }

platform::SettingsStore& PViewController::pUDC() { return AppDelegate::shared()->preferencesUserDefaultsController(); }

void PViewController::viewWillAppear() {
  if (scrollView) scrollView->verticalScrollBar()->setValue(0);
  if (trackpadRows_.empty() || !lcPreferences().isDebugEnabled()) return;
  // Where the first trackpad row shows, once laid out, for a look at the screen from outside.
  QPointer<QWidget> first = trackpadRows_.front();
  platform::runtime().async([first, name = className_, dimmed = trackpadRowsDimmed_] {
    if (!first) return;
    const QPoint at = first->mapTo(first->window(), QPoint(0, 0));
    qCDebug(lcPreferences).nospace() << "trackpad rows " << (dimmed ? "dimmed" : "live") << " on " << name.c_str()
                                     << ": first row in window at " << at.x() << " " << at.y() << " size "
                                     << first->width() << " " << first->height();
  });
}

void PViewController::markTrackpadRows(bool reported, const QString& note, const std::vector<QWidget*>& rows) {
  for (QWidget* row : rows)
    if (row) trackpadRows_.emplace_back(row);
  if (reported) return;
  trackpadRowsDimmed_ = true;
  if (!noGesturesNote && !note.isEmpty()) {
    noGesturesNote = new QLabel(note, this);
    noGesturesNote->setObjectName("noGesturesNote");
    noGesturesNote->setWordWrap(true);
    // Under the description, above the main switch.
    const int at = descriptionTextField ? header_->indexOf(descriptionTextField) + 1 : header_->count();
    header_->insertWidget(at, noGesturesNote);
  }
  for (QWidget* row : rows) {
    if (!row) continue;
    // Drawn faint, not disabled: the controls still take clicks and keys.
    auto* effect = new QGraphicsOpacityEffect(row);
    effect->setOpacity(0.4);
    row->setGraphicsEffect(effect);
  }
  qCInfo(lcPreferences) << "the desktop does not report what the trackpad rows of" << className_.c_str()
                        << "take: they are drawn faint";
}

QSize PViewController::contentFittingSize() const {
  const QSize header = headerBox_->sizeHint();
  QWidget* content = scrollView->widget();
  const QSize body = content ? content->sizeHint() : QSize(0, 0);
  const int width = std::max(header.width(), body.width());
  // A wrapped description takes the lines it needs at that width, not those of its own guess.
  int headerHeight = header.height();
  if (QLayout* layout = headerBox_->layout(); layout && layout->hasHeightForWidth())
    headerHeight = layout->totalHeightForWidth(width);
  return QSize(width, headerHeight + body.height());
}

void PViewController::popUpMenu(QMenu* menu, QWidget* button) { popUpMenuAtButton(menu, button); }

void PViewController::openSetting(const std::string& mainName, const std::string& subName) {
  if (mainName.empty() && subName.empty()) return;
  if (AppDelegate* delegate = AppDelegate::shared()) delegate->requestNavigation({mainName, subName, false});
}

QLabel* PViewController::makePageNote(const QString& text) {
  auto* note = new QLabel(text, this);
  note->setObjectName("pageNote");
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);
  return note;
}

QLabel* PViewController::makeHiddenIsMinimizedNote() {
  QLabel* note = makePageNote(localized(texts::kHiddenIsMinimizedNote));
  note->setObjectName("hiddenIsMinimizedNote");
  return note;
}

void PViewController::setDescription(const QString& text) {
  if (!descriptionTextField) {
    descriptionTextField = new QLabel(this);
    descriptionTextField->setObjectName("descriptionTextField");
    descriptionTextField->setWordWrap(true);
    descriptionTextField->setForegroundRole(QPalette::PlaceholderText);
    header_->addWidget(descriptionTextField);
  }
  descriptionTextField->setText(text);
}

void PViewController::addEnableSwitch(const QString& title, const std::string& enableKey) {
  checkEnable = new QCheckBox(title, this);
  checkEnable->setObjectName("checkEnable");
  QFont f = checkEnable->font();
  f.setBold(true);
  checkEnable->setFont(f);
  header_->addSpacing(6);
  header_->addWidget(checkEnable);
  horizontalLine = new QFrame(this);
  horizontalLine->setFrameShape(QFrame::HLine);
  horizontalLine->setFrameShadow(QFrame::Sunken);
  header_->addSpacing(4);
  header_->addWidget(horizontalLine);
  if (!enableKey.empty() && AppDelegate::shared())
    SettingBinding::bindChecked(checkEnable, pUDC(), SettingKey::named(enableKey));
}

QString PViewController::addAppTooltipString() { return localized(texts::kAddAppTooltip); }
QString PViewController::removeAppTooltipString() { return localized(texts::kRemoveAppTooltip); }
QString PViewController::addItemTooltipString() { return localized(texts::kAddItemTooltip); }
QString PViewController::removeItemTooltipString() { return localized(texts::kRemoveItemTooltip); }
QString PViewController::itemUpTooltipString() { return localized(texts::kItemUpTooltip); }
QString PViewController::itemDownTooltipString() { return localized(texts::kItemDownTooltip); }
QString PViewController::mainDisplayTooltipString() {
  return localized(MyMethod::systemVersion() >= MyMethod::kSystemVersion13 ? texts::kMainDisplayTooltip1300
                                                                           : texts::kMainDisplayTooltip);
}
QString PViewController::primaryDisplayTooltipString() {
  const auto v = MyMethod::systemVersion();
  if (v >= MyMethod::kSystemVersion13) return localized(texts::kPrimaryDisplayTooltip1300);
  if (v >= MyMethod::kSystemVersion12) return localized(texts::kPrimaryDisplayTooltip1200);
  return localized(texts::kPrimaryDisplayTooltip);
}
QString PViewController::openSettingTooltipString() { return localized(texts::kOpenSettingTooltip); }

QFont PViewController::monospacedDigitSystemRegularFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSizeF(10);
  return f;
}
QFont PViewController::monospacedDigitSystem12Font() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPointSizeF(9);
  return f;
}

// PSubViewController

PSubViewController::PSubViewController(std::string className, QString title, std::string selectedIndexKey,
                                       QWidget* parent)
    : PViewController(std::move(className), QString(), parent),
      selectedIndexKey_(std::move(selectedIndexKey)),
      title_(std::move(title)) {
  // A container shows no header of its own: its pages carry their titles.
  delete layout();
  delete goBackButton;
  goBackButton = nullptr;
  titleTextField = nullptr;
  delete scrollView;
  scrollView = nullptr;
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  subTableView = new PTableView(this);
  subTableView->setObjectName("subTableView");
  subTableView->setProperty("sidebarLevel", 2);
  row->addWidget(subTableView);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  row->addWidget(line);
  subTabViewController = new QStackedWidget(this);
  row->addWidget(subTabViewController, 1);
  connect(subTableView, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
}

void PSubViewController::addPage(const QString& name, int level, std::string className,
                                 std::function<PViewController*()> make) {
  auto* item = new QListWidgetItem(name, subTableView);
  item->setData(Qt::UserRole + 1, level);
  pageClassNames_.push_back(std::move(className));
  makePage_.push_back(std::move(make));
  subTabViewController->addWidget(new QWidget(subTabViewController));
  // The first page shows until a remembered one is restored; building is no selection to remember.
  if (subTableView->count() == 1) {
    const QSignalBlocker block(subTableView);
    subTableView->setCurrentRow(0);
  }
}

void PSubViewController::fitSidebar() {
  const QFontMetrics metrics(subTableView->font());
  int widest = 0;
  for (int i = 0; i < subTableView->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(subTableView->item(i)->text()) +
                                  14 * subTableView->item(i)->data(Qt::UserRole + 1).toInt());
  subTableView->setFixedWidth(std::max(170, widest + 40));
}

PViewController* PSubViewController::page(int index) {
  if (index < 0 || index >= subTabViewController->count()) return nullptr;
  QWidget* slot = subTabViewController->widget(index);
  if (auto* pane = qobject_cast<PViewController*>(slot)) return pane;
  // Made now, in the placeholder's place.
  PViewController* pane = makePage_[static_cast<std::size_t>(index)]();
  const bool current = subTabViewController->currentIndex() == index;
  subTabViewController->insertWidget(index, pane);
  subTabViewController->removeWidget(slot);
  slot->deleteLater();
  if (current) subTabViewController->setCurrentIndex(index);
  return pane;
}

PViewController* PSubViewController::currentPage() { return page(subTabViewController->currentIndex()); }

void PSubViewController::selectionChanged() {
  const int row = subTableView->currentRow();
  const int index = row >= 0 && row < subTabViewController->count() ? row : 0;
  PViewController* pane = page(index);
  subTabViewController->setCurrentIndex(index);
  if (pane) pane->viewWillAppear();
  if (AppDelegate* delegate = AppDelegate::shared()) {
    delegate->setGoBackFlag(false);
    delegate->ownDefaults().set(selectedIndexKey_, platform::PlistValue::integer(row));
  }
}

void PSubViewController::viewWillAppear() {
  if (AppDelegate* delegate = AppDelegate::shared()) {
    const auto row = delegate->ownDefaults().integerForKey(selectedIndexKey_);
    if (row > 0 && row < subTableView->count() && row != subTableView->currentRow())
      subTableView->selectRow(static_cast<int>(row));
  }
  if (auto* pane = currentPage()) pane->viewWillAppear();
}

// PSheetViewController

void PSheetViewController::beginSheet(QWidget* window) {
  auto* sheet = new QDialog(window);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this);
  sheet_ = sheet;
  if (AppDelegate* delegate = AppDelegate::shared()) {
    delegate->preferencesWindowAttachSheet = true;
    // A sheet drops any go-back target.
    delegate->setGoBackFlag(false);
    connect(sheet, &QDialog::finished, delegate, [delegate] { delegate->preferencesWindowAttachSheet = false; });
  }
  sheet->ensurePolished();
  prepareSheet(sheet);
  sheet->open();
}

void PSheetViewController::closeSheetWindow() {
  // The pane goes with its sheet.
  if (auto* sheet = qobject_cast<QDialog*>(sheet_.data())) sheet->done(QDialog::Rejected);
}

// POpenSettingButton

POpenSettingButton::POpenSettingButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {
  setToolTip(PViewController::openSettingTooltipString());
  connect(this, &QPushButton::clicked, this, [this] { PViewController::openSetting(mainName, subName); });
}

void POpenSettingButton::setTarget(std::string main, std::string sub) {
  mainName = std::move(main);
  subName = std::move(sub);
  setEnabled(settingsPageBuilt(mainName, subName));
}

void POpenSettingButton::showEvent(QShowEvent* event) {
  // Buttons whose names were set directly are checked when they show.
  setEnabled(settingsPageBuilt(mainName, subName));
  QPushButton::showEvent(event);
}

// StandInPane

StandInPane::StandInPane(std::string className, QString title, QWidget* parent)
    : PViewController(std::move(className), std::move(title), parent) {
  setDescription(localized(texts::kStandIn));
}

}  // namespace preferences
