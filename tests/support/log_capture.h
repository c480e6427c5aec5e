// log_capture.h: collects what one logging category warns (or worse) while a LogCapture lives, so a
// test can check that a failure a user may need to report reached the log.
//
//   LogCapture log("zentile.settings.store");
//   ... EXPECT_EQ(log.count("moved aside"), 1) << log.text();
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <QtGlobal>

namespace zentile_test {

class LogCapture {
 public:
  explicit LogCapture(const char* category) : category_(category), outer_(current()) {
    current() = this;
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
      LogCapture* capture = current();
      if (capture && type >= QtWarningMsg && type != QtInfoMsg && context.category &&
          std::strcmp(context.category, capture->category_) == 0)
        capture->lines.push_back(text.toStdString());
    });
  }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    current() = outer_;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // How many lines contain `part`.
  int count(const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  // Every line, one per line, for failure messages.
  std::string text() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  std::vector<std::string> lines;

 private:
  static LogCapture*& current() {
    static LogCapture* capture = nullptr;
    return capture;
  }
  const char* category_;
  LogCapture* outer_;
  QtMessageHandler previous_ = nullptr;
};

}  // namespace zentile_test
