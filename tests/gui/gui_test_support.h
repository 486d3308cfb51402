// Helpers for the window tests: finding controls, and acting on a modal window while it runs.
#pragma once

#include <ctime>

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>

// Failures show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The child of parent with that objectName and type; fails the test when
// there is none.
template <typename T>
T* findControl(const QObject& parent, const char* name) {
  T* control = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << "no control " << name;
  return control;
}

// Once a top-level widget for which accepts(widget) holds is visible, runs
// act(widget) from the event loop, typically the modal loop of a call the
// test is about to make. act must close that widget. If none shows within a
// few seconds the test fails and the active modal widget is closed, so that
// the test does not hang.
void whenShown(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> act);

template <typename T>
void whenShown(std::function<void(T*)> act) {
  whenShown([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
            [act](QWidget* w) { act(qobject_cast<T*>(w)); });
}

// Empties the remembered paths when it is built, so that a window built
// after it starts as on the first run.
class NoRememberedPaths {
 public:
  NoRememberedPaths();
};

// The local-time prefix the log gives a line logged at kLogTime.
QString logPrefix();
// A log clock that always reads kLogTime, for the window's constructor.
std::time_t fixedLogTime();
