// What a conversion needs of the program that runs it: the window or the command line.
#pragma once

class Converter;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Copies the two paths the user entered into the converter's fields. The
  // language is not taken here: the command has already put the converter's
  // `language` into effect when it calls this.
  virtual void takeFromWindow(Converter& converter) = 0;
  // Shows text to the user and returns once the user has seen it
  // (the window: a modal message box with one OK button).
  virtual void showMessage(const char* text) = 0;
};
