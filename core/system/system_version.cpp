#include "core/system/system_version.h"

#include <atomic>

#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/ui_services.h"

namespace MyMethod {

namespace {

// Written once on the main thread at start-up and read from any queue afterwards; relaxed atomics
// keep the sanitizers quiet without ordering costs.
struct Metrics {
  std::atomic<std::int32_t> systemVersion{0};
  std::atomic<double> roundedCornerRadius{5.0};
  std::atomic<double> roundedCornerSubRadius{5.0};
  std::atomic<double> roundedCornerSmallRadius{2.0};
  std::atomic<double> panelRoundedCornerRadius{5.0};
  std::atomic<double> popUpMenuLocationMarginLeft{5.0};
  std::atomic<double> popUpMenuLocationMarginRight{7.0};
  std::atomic<double> popUpMenuLocationMarginTop{10.0};
  std::atomic<double> popUpMenuLocationMarginBottom{0.0};
  std::atomic<double> popUpMenuLocationOffsetY{5.0};
  std::atomic<double> windowTitleBarHeight{22.0};
  std::atomic<double> menuBarHeight{22.0};
  std::atomic<double> windowMinSize{24.0};
  std::atomic<bool> increaseContrastEnabled{false};
};

Metrics& metrics() {
  static Metrics m;
  return m;
}

constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

std::int32_t systemVersionCodeFor(const platform::SystemVersion& v) {
  if (v.major >= 13) return kSystemVersion13;
  if (v.major == 12) return kSystemVersion12;
  if (v.major == 11) return kSystemVersion11;
  if (v.major == 10 && v.minor >= 15) return kSystemVersion10_15;
  if (v.major == 10 && v.minor == 14) return kSystemVersion10_14;
  return kSystemVersion10_13;
}

void startUpSystemVersionAndMetrics(const platform::SystemVersion& version,
                                    const std::function<bool()>& increaseContrastEnabledQuery) {
  setSystemVersion(systemVersionCodeFor(version));
  const std::int32_t code = systemVersion();
  if (code >= kSystemVersion11) {
    setRoundedCornerRadius(10.0);
    setRoundedCornerSubRadius(7.5);
    setRoundedCornerSmallRadius(3.0);
    setPanelRoundedCornerRadius(6.0);
    setPopUpMenuLocationMarginTop(11.0);
    setPopUpMenuLocationMarginBottom(1.0);
    setPopUpMenuLocationOffsetY(6.0);
    setWindowTitleBarHeight(28.0);
    setMenuBarHeight(24.0);
    setWindowMinSize(28.0);
  } else if (code == kSystemVersion10_13 && increaseContrastEnabledQuery && increaseContrastEnabledQuery()) {
    setIncreaseContrastEnabled(true);
  }
}

void startUpSystemVersionAndMetrics() {
  startUpSystemVersionAndMetrics(platform::systemInfo().systemVersion(),
                                 [] { return platform::uiServices().accessibilityDisplayOptions().increaseContrast; });
}

void resetSystemVersionAndMetrics() {
  Metrics& m = metrics();
  m.systemVersion.store(0, kRelaxed);
  m.roundedCornerRadius.store(5.0, kRelaxed);
  m.roundedCornerSubRadius.store(5.0, kRelaxed);
  m.roundedCornerSmallRadius.store(2.0, kRelaxed);
  m.panelRoundedCornerRadius.store(5.0, kRelaxed);
  m.popUpMenuLocationMarginLeft.store(5.0, kRelaxed);
  m.popUpMenuLocationMarginRight.store(7.0, kRelaxed);
  m.popUpMenuLocationMarginTop.store(10.0, kRelaxed);
  m.popUpMenuLocationMarginBottom.store(0.0, kRelaxed);
  m.popUpMenuLocationOffsetY.store(5.0, kRelaxed);
  m.windowTitleBarHeight.store(22.0, kRelaxed);
  m.menuBarHeight.store(22.0, kRelaxed);
  m.windowMinSize.store(24.0, kRelaxed);
  m.increaseContrastEnabled.store(false, kRelaxed);
}

#define ZENTILE_METRIC(Type, getter, setter)                \
  Type getter() { return metrics().getter.load(kRelaxed); } \
  void setter(Type value) { metrics().getter.store(value, kRelaxed); }

ZENTILE_METRIC(std::int32_t, systemVersion, setSystemVersion)
ZENTILE_METRIC(double, roundedCornerRadius, setRoundedCornerRadius)
ZENTILE_METRIC(double, roundedCornerSubRadius, setRoundedCornerSubRadius)
ZENTILE_METRIC(double, roundedCornerSmallRadius, setRoundedCornerSmallRadius)
ZENTILE_METRIC(double, panelRoundedCornerRadius, setPanelRoundedCornerRadius)
ZENTILE_METRIC(double, popUpMenuLocationMarginLeft, setPopUpMenuLocationMarginLeft)
ZENTILE_METRIC(double, popUpMenuLocationMarginRight, setPopUpMenuLocationMarginRight)
ZENTILE_METRIC(double, popUpMenuLocationMarginTop, setPopUpMenuLocationMarginTop)
ZENTILE_METRIC(double, popUpMenuLocationMarginBottom, setPopUpMenuLocationMarginBottom)
ZENTILE_METRIC(double, popUpMenuLocationOffsetY, setPopUpMenuLocationOffsetY)
ZENTILE_METRIC(double, windowTitleBarHeight, setWindowTitleBarHeight)
ZENTILE_METRIC(double, menuBarHeight, setMenuBarHeight)
ZENTILE_METRIC(double, windowMinSize, setWindowMinSize)
ZENTILE_METRIC(bool, increaseContrastEnabled, setIncreaseContrastEnabled)

#undef ZENTILE_METRIC

}  // namespace MyMethod
