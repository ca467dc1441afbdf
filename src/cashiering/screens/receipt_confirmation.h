#pragma once

#include <string>

#include "ui/widgets/forms/secondary_form.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/temp_data_business_rules.h"

class QLabel;
class QPushButton;
class TQORListView;
class TQorSetControlColors;

// The receipts just created: parcel, owner, receipt number and amount, with
// their print.
class TQVTaxReceiptConfirmationFrame : public TQORFrame {
 public:
  explicit TQVTaxReceiptConfirmationFrame(QWidget* parent = nullptr);

  // ids joined by ", ", as the posting gives them; they are stored as a key
  // list that the listing and the print select by.
  void DisplayData(const std::string& receiptIDs);
  // Prints the listed receipts through the installed form prints.
  void PrintReceipts();
  void SetColors(const TQorSetControlColors* colors) { FColors = colors; }
  const std::string& ReceiptIDs() const { return FReceiptIDs; }
  // The key list of the receipts shown; -1 before DisplayData.
  int32_t TempDataID() const { return FKeyList.TempDataID1; }

  QLabel* Label1;
  TQORListView* lvTaxDetail;
  QPushButton* btnClose;
  QPushButton* btnPrintDirect;
  QPushButton* btnExport;
  QPushButton* btnPrint;

 private:
  std::string FReceiptIDs;
  TTblSyTempDataBusinessRules FKeyList;
  const TQorSetControlColors* FColors = nullptr;
};

// "Receipts Created Confirmation".
class TQVTaxReceiptConfirmationForm : public TQorSecondaryForm {
 public:
  explicit TQVTaxReceiptConfirmationForm(QWidget* parent = nullptr);
  void DisplayData(const std::string& receiptIDs) { frameConfirmations->DisplayData(receiptIDs); }

  TQVTaxReceiptConfirmationFrame* frameConfirmations;
};
