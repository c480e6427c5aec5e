// application_instance.h: one running copy of a program per bus name. The first start owns a name
// on the session bus; a later start tells the owner that the user opened the program again and then
// ends, so the running copy answers as to a reopening. Used by both programs' mains, with a name of
// their display's own (instance_names.h): one copy per display.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>

namespace platform {

class ApplicationInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.zentile.Application")

 public:
  enum class Claim {
    Owner,       // this process is the running copy; `onReopen` runs at each later start
    HandedOver,  // another copy runs and was told; this process should end
    NoBus,       // no session bus: this process runs alone, unreachable by later starts
  };
  static constexpr const char* kObjectPath = "/org/zentile/Application";

  // Claims `serviceName` ("org.zentile.Zentile.Display0") on the session bus. The instance (kept by the
  // caller) serves the name while it lives; null unless the claim made this process the owner.
  static std::unique_ptr<ApplicationInstance> claim(const std::string& serviceName, std::function<void()> onReopen,
                                                    Claim* outcome);
  ~ApplicationInstance() override;

 public slots:
  // Called over the bus by a later start.
  Q_SCRIPTABLE void Reopen();

 private:
  ApplicationInstance(std::string serviceName, std::function<void()> onReopen);
  std::string serviceName_;
  std::function<void()> onReopen_;
};

}  // namespace platform
