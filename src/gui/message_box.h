// The one message that a conversion shows in a box instead of the log.
#pragma once

#include <QString>

class QWidget;

// The program file's name without its extension: the program has no name of
// its own, so that is the title of its message box.
QString applicationTitle();

// A modal box owned by owner with text and a single OK button, titled
// applicationTitle(); returns once the user has closed it.
void showMessageBox(QWidget* owner, const QString& text);
