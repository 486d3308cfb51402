// The modal-window watcher and the fixed log clock of the window tests.
#include "gui_test_support.h"

#include <QSettings>
#include <QTimer>
#include <ctime>

#include "foundation/log.h"

namespace {

// Waits for an expected window by polling from the event loop, and supplies a fixed log time with
// its matching prefix. whenShown queues the first look, and poll queues the next one until a
// window is accepted or the tries run out, so nothing happens before the caller enters an event
// loop.
constexpr int kPollMilliseconds = 10;
// 500 waits of 10 ms make about five seconds.
constexpr int kMaxPolls = 500;
constexpr std::time_t kLogTime = 1700000000;

void poll(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> act, int left) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && accepts(widget)) {
      act(widget);
      // Stops at the first match, as act closes the window and later entries of the list may be
      // gone.
      return;
    }
  }
  if (left == 0) {
    ADD_FAILURE() << "the expected window did not show";
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    return;
  }
  QTimer::singleShot(kPollMilliseconds, [accepts, act, left] { poll(accepts, act, left - 1); });
}

}  // namespace

void whenShown(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [accepts, act] { poll(accepts, act, kMaxPolls); });
}

QString logPrefix() {
  const std::time_t t = kLogTime;
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S: ", &local);
  return QString::fromLatin1(text);
}

NoRememberedPaths::NoRememberedPaths() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Csv2Vinorel"),
            QStringLiteral("csv2vinorel"))
      .clear();
}

std::time_t fixedLogTime() { return kLogTime; }
