#pragma once

#include <QWidget>

#include "framework/screens/tool_windows.h"

class QPushButton;
class TVNSManagePADenialGeneralFrame;
class TVNSManagePAHeaderFrame;
class TWGDenialBillBusinessRules;

// "Confirm Deletion of Denial Tax Bill": the bill shown under the denial
// header, "&Delete" deletes
// it through its rules, "&Cancel" (Enter and Esc) leaves it.
class TVNSManagePADeleteToolForm : public TVNSToolWindowForm {
 public:
  TVNSManagePADeleteToolForm(TWGDenialBillBusinessRules& rules, QWidget* parent = nullptr);

  void btnDeleteClick();

  TVNSManagePAHeaderFrame* frameHeader;
  TVNSManagePADenialGeneralFrame* frameGeneral;
  QPushButton* btnDelete;
  QPushButton* btnCancel;

 private:
  TWGDenialBillBusinessRules& FRules;
};

// A bill with payments gets the error box "Bill with payments cannot be
// deleted"; otherwise the tool asks. Answers whether the bill was deleted.
bool DeleteDenialBillForm(TWGDenialBillBusinessRules& rules, QWidget* parent);
