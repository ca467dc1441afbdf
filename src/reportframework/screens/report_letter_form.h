#pragma once

#include <string>

#include "framework/screens/child_form.h"

class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;

// "Text for Letter": the rich text of the letter kept beside a template
// (the template's name with the extension ".html"), saved when the dialog
// closes in any way.
class TQorReportLetterForm : public TVNSSecondaryForm {
 public:
  explicit TQorReportLetterForm(QWidget* parent = nullptr);

  // Empties the editor, loads the letter file when there is one and puts
  // the caret at the end of its text.
  void LoadLetter(const std::string& letterFileName);
  // Writes the editor's text to the letter file; raises std::runtime_error
  // when it cannot.
  void SaveLetter() const;

  QLabel* lblInstructions;
  QTextEdit* RichEdit1;
  QMenu* PopupMenu1;
  QPushButton* btnOK;

 private:
  void AddFormatActions();
  std::string FLetterFileName;
};

// The letter dialog of the template, modal; the letter is saved afterwards.
void ShowReportLetterForm(const std::string& templateFileName);
