#pragma once

#include <QString>
#include <functional>

#include "ui/widgets/forms/secondary_form.h"

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

// How a dialog's OK and Cancel row differs from the plain one.
struct TOKCancelRowOptions {
  const char* OkName = "btnOK";
  const char* CancelName = "btnCancel";
  const char* OkCaption = "OK";
  const char* CancelCaption = "Cancel";
  // OK the default button, pressed by Enter anywhere in the dialog.
  bool OkDefault = true;
  // Run by OK in place of accepting the dialog (a check or work first).
  std::function<void()> OnOk;
};

// A row of OK (the default button; accepts the dialog) and Cancel (rejects
// it) at the right, made in that order; the caller places it and may put
// controls of its own before them.
QHBoxLayout* NewOKCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel,
                            const TOKCancelRowOptions& options);
// The same with the plain captions, named okName and cancelName.
QHBoxLayout* NewOKCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel, const char* okName = "btnOK",
                            const char* cancelName = "btnCancel");

// The frame of the small dialogs: a section heading over a bevel, the
// dialog's controls in pnlClient, OK and Cancel at the bottom right.
class TQorCustomDialogForm : public TQorSecondaryForm {
 public:
  explicit TQorCustomDialogForm(QWidget* parent = nullptr);

  QFrame* Bevel1;
  QFrame* SectionBevel;
  QLabel* SectionLabel;
  QWidget* pnlClient;
  QPushButton* OkButton;
  QPushButton* CancelButton;
};

// "Yes or No": two instruction lines and a choice between Yes and No.
class TVNSYesNoDialogForm : public TQorSecondaryForm {
 public:
  explicit TVNSYesNoDialogForm(QWidget* parent = nullptr);

  bool GetYes() const;
  void SetNo(bool checked);
  void SetLabel1Instr(const QString& text);
  void SetLabel2Instr(const QString& text);
  // Widens the form to its longer instruction and centres OK and the choice.
  void AdjustFormWidth();

  QLabel* lblInstr1;
  QLabel* lblInstr2;
  QPushButton* btnOK;
  QWidget* pnlButtons;
  QRadioButton* rbYes;
  QRadioButton* rbNo;

 private:
  int FDesignWidth;
};
