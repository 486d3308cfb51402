// Filling a message's translated pattern with its arguments.
#include "message_text.h"

#include <QCoreApplication>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/message_pattern.h"

// Fetches the entry's arguments as UTF-8, adds the row note to the record number where one
// applies, and fills them into the translated pattern. The note must be added before the filling,
// which consumes the arguments; windowLine() puts the local time in front.
QString windowMessage(const LogEntry& entry) {
  const char* english = messageInfo(entry.kind).english;
  std::vector<std::string> arguments = argumentsInUtf8(entry);
  const int record = recordArgument(entry);
  if (record >= 0 && entry.record > 0 && namesImportedRow(entry.kind)) {
    const QString rowNote = QCoreApplication::translate("Message", "(row %1)").arg(static_cast<qint64>(entry.record) + 1);
    arguments[static_cast<size_t>(record)] += ' ' + rowNote.toStdString();
  }
  const QString translated = QCoreApplication::translate("Message", english);
  // translate() returns its source text when it finds no translation, so equality selects the
  // English pattern, which numberedPattern() prepares for filling.
  const std::string pattern =
      translated == QLatin1String(english) ? numberedPattern(english) : translated.toStdString();
  return QString::fromStdString(fillPattern(pattern, arguments));
}

QString windowLine(const LogEntry& entry) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &entry.time);
#else
  localtime_r(&entry.time, &local);
#endif
  char prefix[32];
  const size_t n = std::strftime(prefix, sizeof prefix, "%H:%M:%S: ", &local);
  return QString::fromLatin1(prefix, static_cast<qsizetype>(n)) + windowMessage(entry);
}
