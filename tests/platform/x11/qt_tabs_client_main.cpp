// zentile_qt_tabs_client <title> [x y]: a small Qt Widgets client for the tests of other
// applications' in-window elements, the Qt counterpart of gtk_tabs_client.py: a frameless window
// that draws its own title row (push buttons Minimize, Maximize, Close at its top right), a menu
// bar (File with Open under Ctrl+O, a checked Wrap and a disabled Unavailable; View with Zoom) and
// a tab widget of three tabs. It prints "ready" once shown, "tab N" when tab N (from 0) becomes
// current and "activated Open". Accessibility is on only with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
// (or a screen reader), as for any Qt program.
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString title = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Zentile Qt client");
  const int x = argc > 3 ? QString(argv[2]).toInt() : 200;
  const int y = argc > 3 ? QString(argv[3]).toInt() : 150;

  // The title row on top, as a header bar draws it, then the menu bar and the tabs.
  QWidget window;
  window.setWindowTitle(title);
  window.setWindowFlag(Qt::FramelessWindowHint);
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(title), 1);
  for (const char* name : {"Minimize", "Maximize", "Close"}) {
    auto* b = new QPushButton(QString::fromLatin1(name));
    b->setFixedSize(64, 28);
    row->addWidget(b);
  }
  column->addLayout(row);
  auto* bar = new QMenuBar;
  auto* file = bar->addMenu(QStringLiteral("&File"));
  QAction* open = file->addAction(QStringLiteral("Open"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QObject::connect(open, &QAction::triggered, [] {
    std::printf("activated Open\n");
    std::fflush(stdout);
  });
  QAction* wrap = file->addAction(QStringLiteral("Wrap"));
  wrap->setCheckable(true);
  wrap->setChecked(true);
  file->addAction(QStringLiteral("Unavailable"))->setEnabled(false);
  bar->addMenu(QStringLiteral("View"))->addAction(QStringLiteral("Zoom"));
  column->addWidget(bar);
  auto* tabs = new QTabWidget;
  for (const char* name : {"First", "Second", "Third"}) tabs->addTab(new QLabel(QString("page ") + name), name);
  QObject::connect(tabs, &QTabWidget::currentChanged, [](int n) {
    std::printf("tab %d\n", n);
    std::fflush(stdout);
  });
  column->addWidget(tabs, 1);

  window.resize(600, 400);
  window.move(x, y);
  window.show();
  QTimer::singleShot(0, [] {
    std::printf("ready\n");
    std::fflush(stdout);
  });
  return app.exec();
}
