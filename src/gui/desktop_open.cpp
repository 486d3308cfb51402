// The desktop's CSV application, asked of xdg-mime and started by gio; the file's own kind otherwise.
#include "desktop_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The desktop file of the application for CSV files, or empty.
QString csvApplication() {
  const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (mime.isEmpty()) return QString();
  QProcess query;
  query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/csv")});
  if (!query.waitForFinished(5000) || query.exitCode() != 0) return QString();
  const QString name = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
  if (name.isEmpty()) return QString();
  return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name);
}

}  // namespace

bool openWithDesktop(const QString& path, CellarFormat format) {
  const QString file = QFileInfo(path).absoluteFilePath();
  if (format == CellarFormat::Csv && QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) {
    const QString application = csvApplication();
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!application.isEmpty() && !gio.isEmpty() &&
        QProcess::startDetached(gio, {QStringLiteral("launch"), application, file})) {
      return true;
    }
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
