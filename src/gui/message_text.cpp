// Filling a message's translated pattern with its arguments.
#include "message_text.h"

#include <QCoreApplication>
#include <QStringList>
#include <ctime>

#include "gui/qt_text.h"

namespace {

// The English pattern with its %d and %s numbered %1, %2… in their order,
// as the translations write them.
QString numbered(const char* english) {
  QString pattern;
  int argument = 0;
  for (const char* p = english; *p != '\0'; ++p) {
    if (*p == '%' && (p[1] == 'd' || p[1] == 's')) {
      pattern += QLatin1Char('%') + QString::number(++argument);
      ++p;
    } else if (*p == '%' && p[1] == '%') {
      pattern += QLatin1Char('%');
      ++p;
    } else {
      pattern += QLatin1Char(*p);
    }
  }
  return pattern;
}

}  // namespace

QString windowMessage(const LogEntry& entry) {
  const char* english = messageInfo(entry.kind).english;
  QStringList arguments;
  int recordArgument = -1;
  size_t number = 0;
  size_t text = 0;
  for (const char* p = english; *p != '\0'; ++p) {
    if (*p != '%' || (p[1] != 'd' && p[1] != 's')) {
      if (*p == '%') ++p;
      continue;
    }
    if (p[1] == 'd') {
      if (p > english && p[-1] == '#' && entry.numbers[number] == entry.record) {
        recordArgument = static_cast<int>(arguments.size());
      }
      arguments << QString::number(entry.numbers[number++]);
    } else {
      const std::string& bytes = entry.texts[text++];
      arguments << fromWindows1252(bytes.data(), bytes.size());
    }
    ++p;
  }
  QString rowNote;
  if (recordArgument >= 0 && entry.record > 0 && namesImportedRow(entry.kind)) {
    rowNote = QLatin1Char(' ') + QCoreApplication::translate("Message", "(row %1)")
                                     .arg(static_cast<qint64>(entry.record) + 1);
  }

  const QString translated = QCoreApplication::translate("Message", english);
  const QString pattern = translated == QLatin1String(english) ? numbered(english) : translated;
  // One pass, so that a cell's own "%1" stays as it is.
  QString result;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
      const int n = pattern[i + 1].digitValue();
      if (n >= 1 && n <= arguments.size()) {
        result += arguments[n - 1];
        if (n - 1 == recordArgument) result += rowNote;
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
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
