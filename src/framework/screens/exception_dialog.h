#pragma once

#include <string>

#include "ui/widgets/forms/secondary_form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TQorGradient;

// The error dialog: a plain-language sentence for the clerk and, behind
// Details, the technical text. Made once and reused for every error.
class TQORExceptionDialogForm : public TQorSecondaryForm {
 public:
  explicit TQORExceptionDialogForm(QWidget* parent = nullptr);

  void SetUserFriendlyError(const std::string& text);
  void SetDatabaseSystemError(const std::string& text);
  void SetDetailFormHeight(int pixels) { FDetailHeight = pixels; }
  void SetNoDetailFormHeight(int pixels) { FNoDetailHeight = pixels; }
  void SetShowDetailOnError(bool show) { FShowDetailOnError = show; }
  virtual void ShowDetail(bool show);
  // Prepares the details and shows the dialog modally.
  int exec() override;

  QLabel* Image;
  QLabel* lblUserError;
  QPlainTextEdit* memSystemError;
  QPushButton* btnShowDetails;
  QPushButton* btnHideDetails;
  QPushButton* btnOK;
  QLabel* lblMavrel;
  TQorGradient* DialogHeaderPanel;
  QLabel* DialogHeaderGradientLabel;
  TQorGradient* pnlBottomGradient;
  QLabel* DialogFooterGradientLabel;

 private:
  std::string FSystemError;
  std::string FUserError;
  int FNoDetailHeight = 182;
  int FDetailHeight = 290;
  bool FShowDetailOnError = false;
};
