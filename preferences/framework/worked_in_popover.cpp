#include "preferences/framework/worked_in_popover.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace preferences {

PWorkedInPopover::PWorkedInPopover(QWidget* parent) : PPopover(parent) {
  // Unlike the recorders' tool tips this popover is worked in: it takes the keyboard.
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  setAttribute(Qt::WA_NoMouseReplay);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
}

void PWorkedInPopover::setContentView(QWidget* content) {
  content->setParent(this);
  layout()->addWidget(content);
  content->show();
}

void PWorkedInPopover::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) emit popoverWillShow();
  PPopover::showEvent(event);
}

void PWorkedInPopover::hideEvent(QHideEvent* event) {
  PPopover::hideEvent(event);
  if (event->spontaneous()) return;
  emit popoverWillClose();
  emit popoverDidClose();
}

}  // namespace preferences
