#include "platform/instance/application_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcInstance, "zentile.platform.instance", QtWarningMsg)
constexpr const char* kInterface = "org.zentile.Application";
}  // namespace

ApplicationInstance::ApplicationInstance(std::string serviceName, std::function<void()> onReopen)
    : serviceName_(std::move(serviceName)), onReopen_(std::move(onReopen)) {}

ApplicationInstance::~ApplicationInstance() {
  if (serviceName_.empty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.unregisterObject(kObjectPath);
  bus.unregisterService(QString::fromStdString(serviceName_));
}

std::unique_ptr<ApplicationInstance> ApplicationInstance::claim(const std::string& serviceName,
                                                                std::function<void()> onReopen, Claim* outcome) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    qCWarning(lcInstance) << "no session bus: a second start of this program will not find this one";
    if (outcome) *outcome = Claim::NoBus;
    return nullptr;
  }
  const QString name = QString::fromStdString(serviceName);
  std::unique_ptr<ApplicationInstance> instance(new ApplicationInstance(serviceName, std::move(onReopen)));
  // The object first, so a later start that finds the name also finds someone to answer it.
  bus.registerObject(kObjectPath, instance.get(), QDBusConnection::ExportScriptableSlots);
  auto reply = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
    if (outcome) *outcome = Claim::Owner;
    return instance;
  }
  bus.unregisterObject(kObjectPath);
  instance->serviceName_.clear();
  QDBusMessage call = QDBusMessage::createMethodCall(name, kObjectPath, kInterface, "Reopen");
  QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
  if (answer.type() == QDBusMessage::ErrorMessage) {
    qCWarning(lcInstance) << "the running copy did not answer:" << answer.errorMessage();
  }
  if (outcome) *outcome = Claim::HandedOver;
  return nullptr;
}

void ApplicationInstance::Reopen() {
  if (onReopen_) onReopen_();
}

}  // namespace platform
