#pragma once

#include <QObject>
#include <string>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class TQorComboEdit;

// A folder option's edit with its "..." button. The button browses from the
// edit's folder; leaving the edit blank says "You may not leave the directory
// blank." and puts back the folder it loaded. Either way may add the folder
// separator at the end.
class TFolderOptionField : public QObject {
 public:
  TFolderOptionField(QWidget* parent, const char* editName, const char* buttonName, bool separatorOnBrowse,
                     bool separatorOnExit);

  // Shows the folder and remembers it.
  void Load(const std::string& folder);
  std::string Text() const;

  TQorComboEdit* Edit;
  QPushButton* Button;
  QHBoxLayout* Row;

 private:
  std::string FRemembered;
};

// The address follows its check box: enabled while it is checked, otherwise
// disabled and emptied.
void UpdateEmailWhenDone(QCheckBox* emailWhenDone, QLineEdit* address);
void ConnectEmailWhenDone(QCheckBox* emailWhenDone, QLineEdit* address);
