// The icon assembled from its rendered sizes.
#include "program_icon.h"

#include <QString>

QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/csv2vinorel/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}
