#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include <QString>

#include "ground/values/tdatetime.h"

#include "ui/widgets/forms/secondary_form.h"
#include "framework/screens/ui_frame.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TQORCalendarEdit;
class TQORListView;
class TQORTestCustomComboBox;
class TTaxReceiptBusinessRules;

// The void of one receipt: the comment and accounting date of the reversing
// receipt, and a void reason for receipts numbered "H...". A temporary
// conversion receipt ("Z...") is deleted instead.
class TQVTaxReceiptVoidFrame : public TQORFrame {
 public:
  explicit TQVTaxReceiptVoidFrame(QWidget* parent = nullptr);

  void DisplayData(TTaxReceiptBusinessRules& rules);
  // True with a reason, or when none is asked; else says so and answers false.
  bool CanVoid();
  // The accounting date typed; false, after its message, for a text that is
  // no date.
  bool ReadAccountingDate(TDateTime& date);
  // Voids through the rules; the id of the reversing receipt is kept.
  void btnVoidClick(TDateTime accountingDate);
  // -1 until a void ran.
  int32_t ReturnedReceiptID() const { return FReturnedReceiptID; }
  // The comment handed to the void: empty while the memo still holds the
  // proposed comment.
  std::string VoidComment() const;

  QLabel* lblDetails;
  QLabel* lblComment;
  QPlainTextEdit* memComment;
  QLabel* lblAccountingDate;
  TQORCalendarEdit* edtAccountingDate;
  QLabel* lblVoidReason;
  // A list paid as one amount is voided whole: the sentence, and every
  // receipt the void reverses (this one first), scrolling.
  QLabel* lblVoidedWith;
  TQORListView* lvVoidedWith;
  TQORTestCustomComboBox* cbVoidReason;

 private:
  void RefuseTextBeyondMaxLength();

  TTaxReceiptBusinessRules* FRules = nullptr;
  QString FProposedComment;
  int32_t FReturnedReceiptID = -1;
};

// "Void a Tax Bill Receipt". Closes with OK after a void; a void that fails
// closes it with Cancel and keeps its error for the caller to raise. An
// accounting date the rules do not take keeps it open on the date.
class TQVTaxReceiptVoidForm : public TQorSecondaryForm {
 public:
  explicit TQVTaxReceiptVoidForm(QWidget* parent = nullptr);

  void DisplayData(TTaxReceiptBusinessRules& rules);
  // "&Void Receipt" / "&Delete Receipt".
  void VoidClick();
  // Raises the error of a void that failed; nothing otherwise.
  void RaiseVoidError() const;
  bool VoidFailed() const { return FVoidError != nullptr; }

  TQVTaxReceiptVoidFrame* frameVoid;
  QPushButton* btnVoid;
  QPushButton* btnCancel;

 private:
  std::exception_ptr FVoidError;
};
