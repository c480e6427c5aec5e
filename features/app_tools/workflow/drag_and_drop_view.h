// drag_and_drop_view.h: DragAndDropView, the drop target of the workflow input panel: a dashed
// rounded frame, a large down arrow and a caption, the frame and the arrow moving while a drag
// hovers (a 0.05 s timer of the runtime); a drop goes to its delegate, which says whether it was
// taken. It knows nothing of workflows; its owner chooses the kinds it takes. Main thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QMimeData;

namespace platform {
class Timer;
}

namespace app_tools {

class DragAndDropView : public QWidget {
 public:
  explicit DragAndDropView(QWidget* parent = nullptr);
  ~DragAndDropView() override;

  // The delegate: the drop's data, true when it was taken. Without one every drop is refused.
  std::function<bool(const QMimeData&)> performDragOperation;
  // Back to the starting picture; the owner calls it before each showing.
  void resetDragAndDropView();

  double dashPahse() const { return dashPahse_; }
  double gradientOffset() const { return gradientOffset_; }
  bool gradientFlag() const { return gradientFlag_; }
  bool animating() const { return static_cast<bool>(draggingTimer_); }
  void timerDragging();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void stopTimer();
  double dashPahse_ = 0;
  double gradientOffset_ = 0;
  bool gradientFlag_ = false;
  std::shared_ptr<platform::Timer> draggingTimer_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace app_tools
