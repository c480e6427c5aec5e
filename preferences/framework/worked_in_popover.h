// worked_in_popover.h: PWorkedInPopover, a popover a person works in, around one content view: it
// takes the keyboard, closes on a click outside it (a click that closes it goes no further, so the
// button that opened it only closes it) and says when it shows and closes. The pages' popovers
// derive from it to name their content's type. Main thread.
#pragma once

#include <QWidget>

#include "preferences/framework/shortcut_popovers.h"

class QHideEvent;
class QShowEvent;

namespace preferences {

class PWorkedInPopover : public PPopover {
  Q_OBJECT

 public:
  explicit PWorkedInPopover(QWidget* parent = nullptr);
  bool isShown() const { return isVisible(); }

 signals:
  void popoverWillShow();
  void popoverWillClose();
  void popoverDidClose();

 protected:
  // Puts `content` into the popover and shows it there.
  void setContentView(QWidget* content);
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

}  // namespace preferences
