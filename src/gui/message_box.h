// The window's message boxes: the one message a conversion shows in a box, and the question before a file is replaced.
#pragma once

#include <QString>

class QWidget;

// The program file's name without its extension: the program has no name of
// its own, so that is the title of its message box.
QString applicationTitle();

// A modal box owned by owner with text and a single OK button, titled
// applicationTitle(); returns once the user has closed it.
void showMessageBox(QWidget* owner, const QString& text);
// The same with a warning icon: a run that did not take all of its input.
void showWarningBox(QWidget* owner, const QString& text);

// Asks question ("NAME already exists. Replace it?") modally over owner,
// with Replace and Cancel; Cancel is the default, so Enter and Escape keep
// the file. True when the user chose Replace.
bool askToReplace(QWidget* owner, const QString& question);
