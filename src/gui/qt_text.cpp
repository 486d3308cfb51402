// Conversions between the core's byte texts and QString.
#include "qt_text.h"

#include <QByteArray>
#include <QFile>
#include <cstring>

#include "foundation/windows1252.h"

// Windows-1252 text is widened byte by byte, so both sides have the same length; paths go through
// QFile instead, because they follow the file system's encoding.
QString fromWindows1252(const char* bytes, size_t n) {
  QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
  QChar* out = text.data();
  // The uint8_t cast keeps bytes from 0x80 up from turning negative where char is signed: 0xE9 is
  // looked up as 233, not -23.
  for (size_t i = 0; i < n; ++i) {
    // Every Windows-1252 character lies in the Basic Multilingual Plane.
    out[i] = QChar(static_cast<char16_t>(windows1252ToUnicode(static_cast<uint8_t>(bytes[i]))));
  }
  return text;
}

QString fromWindows1252(const char* text) {
  return text == nullptr ? QString() : fromWindows1252(text, std::strlen(text));
}

std::string pathToText(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString pathFromText(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}
