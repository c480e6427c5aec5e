// x11_toolkit_places.h: keeps the toolkit's idea of where our framed windows stand true to the
// server. Qt takes a manager's synthetic configure notice at its word, and IceWM's, for a window
// placed with static gravity (a sheet, a dialog), gives the client's place a title bar too low:
// Qt then opens every drop-down and pop-up of that window that far below its box. Installed by
// the backend; main thread only.
#pragma once

#include <QObject>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// An application-wide event filter: at each move the window system tells of one of our framed
// top-level windows, the window's place is read from the server and, where Qt's differs, Qt is
// told the server's with a configure notice of our own.
class ToolkitPlaces : public QObject {
 public:
  explicit ToolkitPlaces(Connection& connection);
  ~ToolkitPlaces() override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  Connection& c_;
};

}  // namespace platform::x11
