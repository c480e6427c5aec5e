#include "platform/sim/sim_log.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/runtime.h"
#include "platform/runtime/virtual_runtime.h"

namespace platform::sim {

const char* logKindName(LogKind k) {
  switch (k) {
    case LogKind::Write: return "write";
    case LogKind::Read: return "read";
    case LogKind::Action: return "action";
    case LogKind::Event: return "event";
    case LogKind::Warp: return "warp";
    case LogKind::HotKey: return "hotkey";
    case LogKind::Activation: return "activate";
    case LogKind::Launch: return "launch";
    case LogKind::Notification: return "notify";
    case LogKind::Sound: return "sound";
    case LogKind::Space: return "space";
    case LogKind::Window: return "window";
    case LogKind::Wait: return "wait";
    case LogKind::SyncWait: return "syncwait";
    case LogKind::Other: return "other";
  }
  return "?";
}

std::string formatNumber(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (std::isnan(v)) return "nan";
  char buf[64];
  // Enough digits for any value a test writes, without float noise such as 0.020000000000000018.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

std::string formatValue(const AXValue& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(const Point& p) const { return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")"; }
    std::string operator()(const Size& s) const {
      return "(" + formatNumber(s.width) + ", " + formatNumber(s.height) + ")";
    }
    std::string operator()(const Rect& r) const {
      return "(" + formatNumber(r.origin.x) + ", " + formatNumber(r.origin.y) + ", " + formatNumber(r.size.width) +
             ", " + formatNumber(r.size.height) + ")";
    }
    std::string operator()(const AXRange& r) const {
      return "{" + std::to_string(r.location) + ", " + std::to_string(r.length) + "}";
    }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(double d) const { return formatNumber(d); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const AXElement& e) const { return "element " + std::to_string(e.id()); }
    std::string operator()(const std::vector<AXElement>& a) const { return std::to_string(a.size()) + " elements"; }
    std::string operator()(const std::vector<double>& a) const {
      std::string s = "[";
      for (std::size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + formatNumber(a[i]);
      return s + "]";
    }
  };
  return std::visit(Visitor{}, v.storage());
}

std::size_t SimLog::append(LogKind kind, int pid, std::string subject, std::string text) {
  return appendAt(runtime().uptime(), kind, pid, std::move(subject), std::move(text));
}

std::size_t SimLog::appendAt(double time, LogKind kind, int pid, std::string subject, std::string text) {
  LogEntry e{time, kind, pid, std::move(subject), std::move(text)};
  std::function<void(const LogEntry&)> listener;
  std::size_t index;
  {
    std::lock_guard<std::mutex> lock(m_);
    index = entries_.size();
    entries_.push_back(e);
    listener = listener_;
  }
  if (listener) listener(e);
  return index;
}

void SimLog::amend(std::size_t index, const std::string& suffix) {
  std::lock_guard<std::mutex> lock(m_);
  if (index < entries_.size()) entries_[index].text += suffix;
}

std::vector<LogEntry> SimLog::entries() const {
  std::lock_guard<std::mutex> lock(m_);
  return entries_;
}

std::size_t SimLog::size() const {
  std::lock_guard<std::mutex> lock(m_);
  return entries_.size();
}

void SimLog::clear() {
  std::lock_guard<std::mutex> lock(m_);
  entries_.clear();
  mark_ = 0;
}

void SimLog::mark() {
  std::lock_guard<std::mutex> lock(m_);
  mark_ = entries_.size();
}

bool SimLog::wanted(const LogEntry& e, std::initializer_list<LogKind> kinds) {
  if (kinds.size() == 0) return true;
  for (LogKind k : kinds)
    if (k == e.kind) return true;
  return false;
}

std::vector<std::string> SimLog::texts(std::initializer_list<LogKind> kinds) const {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (wanted(e, kinds)) out.push_back(e.text);
  return out;
}

std::vector<std::string> SimLog::textsSinceMark(std::initializer_list<LogKind> kinds) const {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<std::string> out;
  for (std::size_t i = mark_; i < entries_.size(); ++i)
    if (wanted(entries_[i], kinds)) out.push_back(entries_[i].text);
  return out;
}

std::vector<std::string> SimLog::textsFor(int pid, std::initializer_list<LogKind> kinds) const {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<std::string> out;
  for (const auto& e : entries_) {
    // Sleeps belong to no process but separate its steps.
    const bool wait = e.kind == LogKind::Wait;
    if ((wait || e.pid == pid) && wanted(e, kinds)) out.push_back(e.text);
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const LogEntry& e) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", e.time);
  os << t << "  " << logKindName(e.kind) << "  ";
  if (!e.subject.empty()) os << e.subject << ": ";
  return os << e.text;
}

std::string SimLog::format(std::initializer_list<LogKind> kinds) const {
  std::ostringstream os;
  for (const auto& e : entries())
    if (wanted(e, kinds)) os << e << "\n";
  return os.str();
}

SimLog::~SimLog() {
  if (hooked_) hooked_->setWaitListener(nullptr);
}

void SimLog::hook(VirtualRuntime& rt) {
  hooked_ = &rt;
  rt.setWaitListener([this](double at, const char* kind, double seconds) {
    const std::string k = kind ? kind : "";
    if (k == "sleep") {
      appendAt(at, LogKind::Wait, 0, "", "wait " + formatNumber(seconds) + " s");
    } else {
      appendAt(at, LogKind::SyncWait, 0, "",
               "wait " + k + " " + (seconds < 0 ? std::string("forever") : formatNumber(seconds) + " s"));
    }
  });
}

void SimLog::unhook(VirtualRuntime& rt) {
  rt.setWaitListener(nullptr);
  if (hooked_ == &rt) hooked_ = nullptr;
}

void SimLog::setAppendListener(std::function<void(const LogEntry&)> listener) {
  std::lock_guard<std::mutex> lock(m_);
  listener_ = std::move(listener);
}

bool containsInOrder(const std::vector<std::string>& haystack, const std::vector<std::string>& needle) {
  std::size_t j = 0;
  for (const auto& h : haystack)
    if (j < needle.size() && h == needle[j]) ++j;
  return j == needle.size();
}

}  // namespace platform::sim
