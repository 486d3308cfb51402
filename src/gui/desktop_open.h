// Opening a written table with the desktop's application for its kind.
#pragma once

#include <QString>

#include "app/sheet_files.h"

// A CSV file opens in the application the desktop has for CSV (a
// spreadsheet), whatever its extension: a .txt name would open a text
// editor. Spreadsheets open by their own names. False when nothing opened.
bool openWithDesktop(const QString& path, CellarFormat format);
