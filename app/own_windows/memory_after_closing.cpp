#include "app/own_windows/memory_after_closing.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "platform/freed_memory.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "ui/panels.h"

namespace app {
namespace {

// Not on the closing's own path nor before a quick reopening, whose images would then be faulted
// in again: the trim waits a second past the last window of a closing (a panel's background
// panels, its tooltips), and a window shown meanwhile puts it off again.
constexpr double kAfterClosingSeconds = 1.0;
// Long closed, the shared-memory segments the window and screen reads keep for the next opening go
// too (as the desktop-windows grid lets its own go), and the hidden panels' backing stores.
constexpr double kKeptBuffersSeconds = 10.0;

class ClosingWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Hide || type == QEvent::Show) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      const std::uint64_t now = ++changes_;
      if (type == QEvent::Hide) {
        std::weak_ptr<bool> alive = alive_;
        platform::runtime().after(kAfterClosingSeconds, [this, alive, now] {
          if (alive.lock() && now == changes_) platform::returnFreedMemoryToSystem();
        });
        platform::runtime().after(kKeptBuffersSeconds, [this, alive, now] {
          if (!alive.lock() || now != changes_) return;
          platform::windowServer().releaseKeptImageBuffers();
          // The hidden panels' stores (shared memory as well, a panel's size each) too; their
          // windows stay, and a store is made again before its panel next paints. So does the
          // panels' picture memory, once a picture drawn ahead in it is its window's to keep.
          for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* panel = dynamic_cast<ui::Panel*>(window)) {
              panel->releaseBackingStore();
              panel->handPictureAheadToWindow();
            }
          platform::uiServices().releaseOwnWindowPictureCanvas();
          platform::returnFreedMemoryToSystem();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::uint64_t changes_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

void returnFreedMemoryAfterClosings(QApplication& application) {
  application.installEventFilter(new ClosingWatch(&application));
}

}  // namespace app
