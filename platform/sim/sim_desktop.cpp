// sim_desktop.cpp: the simulated desktop's making, its lookups of elements, windows and
// applications, the system's facts and the change and notification hooks.
#include "platform/sim/sim_desktop.h"

#include "platform/keys.h"

namespace platform::sim {

SimDesktop::SimDesktop() {
  attachCoreAreas();

  Element sw;
  sw.role = "AXSystemWide";
  systemWide_ = newElement(0, sw);

  symbolic_[kSymbolicHotKeySpaceLeft] = {true, {65535, kVK_LeftArrow, kModifierControl | kModifierFunction}};
  symbolic_[kSymbolicHotKeySpaceRight] = {true, {65535, kVK_RightArrow, kModifierControl | kModifierFunction}};
  const std::uint16_t digits[] = {kVK_ANSI_1, kVK_ANSI_2, kVK_ANSI_3, kVK_ANSI_4, kVK_ANSI_5,
                                  kVK_ANSI_6, kVK_ANSI_7, kVK_ANSI_8, kVK_ANSI_9, kVK_ANSI_0};
  for (int n = 0; n < 16; ++n) {
    SymbolicHotKey k;
    if (n < 10) k.value = {static_cast<std::uint16_t>(n < 9 ? '1' + n : '0'), digits[n], kModifierControl};
    else k.value = {65535, 65535, 0};
    symbolic_[kSymbolicHotKeyDesktop1 + n] = k;
  }

  addSystemProcesses();
  attachAreas();
}

SimDesktop::~SimDesktop() = default;

Backend SimDesktop::backend() const { return areas_; }

AXElement SimDesktop::newElement(int pid, Element e) {
  AXElement h(nextElement_++, pid);
  e.handle = h;
  elements_[h.id()] = std::move(e);
  return h;
}

Element* SimDesktop::findElement(const AXElement& e) {
  auto it = elements_.find(e.id());
  return it == elements_.end() ? nullptr : &it->second;
}
const Element* SimDesktop::findElement(const AXElement& e) const {
  auto it = elements_.find(e.id());
  return it == elements_.end() ? nullptr : &it->second;
}
Window* SimDesktop::findWindow(WindowNumber n) {
  auto it = windows_.find(n);
  return it == windows_.end() ? nullptr : &it->second;
}
const Window* SimDesktop::findWindow(WindowNumber n) const {
  auto it = windows_.find(n);
  return it == windows_.end() ? nullptr : &it->second;
}
App* SimDesktop::findApp(int pid) {
  auto it = apps_.find(pid);
  return it == apps_.end() ? nullptr : &it->second;
}
const App* SimDesktop::findApp(int pid) const {
  auto it = apps_.find(pid);
  return it == apps_.end() ? nullptr : &it->second;
}

void SimDesktop::invalidateElementTree(const AXElement& root) {
  Element* e = findElement(root);
  if (!e || !e->valid) return;
  e->valid = false;
  for (const auto& c : e->children) invalidateElementTree(c);
}

std::string SimDesktop::describeWindow(const Window& w) const {
  const App* a = findApp(w.pid);
  return (a ? a->name : std::to_string(w.pid)) + " window " + std::to_string(w.number) + " \"" + w.title + "\"";
}

std::string SimDesktop::describe(const AXElement& h) const {
  const Element* e = findElement(h);
  if (!e) return "element " + std::to_string(h.id());
  if (h == systemWide_) return "system-wide";
  if (e->isWindow) {
    if (const Window* w = findWindow(e->window)) return describeWindow(*w);
  }
  const App* a = findApp(h.pid());
  std::string s = a ? a->name : std::to_string(h.pid());
  if (e->role == "AXApplication") return s;
  s += " " + e->role;
  auto t = e->attributes.find("AXTitle");
  if (t != e->attributes.end() && t->second.string()) s += " \"" + *t->second.string() + "\"";
  return s;
}

void SimDesktop::setSystemVersion(SystemVersion v) { lockedWrite(version_, v); }
SystemVersion SimDesktop::systemVersion() const { return lockedRead(version_); }
void SimDesktop::setScreenRecordingAllowed(bool allowed) { lockedWrite(screenRecording_, allowed); }
bool SimDesktop::screenRecordingAllowed() const { return lockedRead(screenRecording_); }
void SimDesktop::setWindowImagesKeptWhole(bool whole) { lockedWrite(windowImagesWhole_, whole); }
bool SimDesktop::windowImagesKeptWhole() const { return lockedRead(windowImagesWhole_); }
void SimDesktop::setTrusted(bool trusted) { lockedWrite(trusted_, trusted); }
bool SimDesktop::trusted() const { return lockedRead(trusted_); }
void SimDesktop::setIncreaseContrast(bool on) { lockedWrite(increaseContrast_, on); }
bool SimDesktop::increaseContrast() const { return lockedRead(increaseContrast_); }

int SimDesktop::onChange(std::function<void(ChangeKind, int)> handler) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  changeHandlers_[nextToken_] = std::move(handler);
  return nextToken_++;
}

void SimDesktop::removeOnChange(int token) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  changeHandlers_.erase(token);
}

void SimDesktop::notifyChange(ChangeKind kind, int pid) {
  std::vector<std::function<void(ChangeKind, int)>> handlers;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    for (const auto& [t, h] : changeHandlers_) handlers.push_back(h);
  }
  for (const auto& h : handlers) h(kind, pid);
}

void SimDesktop::setAnswerHook(int pid, std::function<void()> hook) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (hook) answerHooks_[pid] = std::move(hook);
  else answerHooks_.erase(pid);
}

void SimDesktop::runAnswerHook(int pid) const {
  std::function<void()> hook;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    auto it = answerHooks_.find(pid);
    if (it == answerHooks_.end()) return;
    hook = it->second;
  }
  hook();
}

}  // namespace platform::sim
