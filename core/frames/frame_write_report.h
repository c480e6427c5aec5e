// frame_write_report.h: the report of which frame writes landed, shared by the frame calls and the
// write helper they use.
#pragma once

namespace MyMethod {

// Which of the writes that decide a call's result landed. The Boolean result counts a call as done
// when either of them landed, so a move whose size the application refused still reads as success;
// callers that must tell look here. Intermediate (staged) writes are not counted, only noted.
struct FrameWriteReport {
  bool positionWritten = false;  // a deciding "AXPosition" write succeeded
  bool sizeWritten = false;      // a deciding "AXSize" write succeeded
  bool positionRefused = false;  // a deciding "AXPosition" write failed
  bool sizeRefused = false;      // a deciding "AXSize" write failed
  bool staged = false;           // an intermediate position or size landed first

  // The size was asked for and never taken, whatever happened to the position.
  bool sizeNotTaken() const { return sizeRefused && !sizeWritten; }
  bool positionNotTaken() const { return positionRefused && !positionWritten; }
};

}  // namespace MyMethod
