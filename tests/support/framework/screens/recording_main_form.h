/*
 * Turns each request to switch screens, load a form or back up into one line of Calls, so a test
 * can compare requests and their order as plain text. No screen is opened and no backup is made.
 * Calls about modes, updates and tool windows are accepted without a trace.
 */
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "framework/screens/vns_main_form_interfaces.h"

// The main window as the task screens see it: every switch asked for, as text.
class TRecordingMainForm : public QObject, public IVNSMainForm {
 public:
  void SetMode(int) override {}
  // Answers 0 whatever SetMode was given.
  int GetMode() const override { return 0; }
  void CancelUpdatesForTaskForms() override {}
  void ApplyUpdatesForTaskForms() override {}
  void SaveBeforeToolWindowOpen() override {}
  void ReloadAfterToolWindowUpdate(int) override {}
  void SwitchToView(int viewIndex) override { Calls.push_back("view " + std::to_string(viewIndex)); }
  void SwitchToDenialsViewForm(const std::string& parcel) override { Calls.push_back("denials " + parcel); }
  void SwitchToTaxBillViewForm(const std::string& parcel) override { Calls.push_back("bills " + parcel); }
  // Starts with the same word as the call without a period: "bills 12-100 A 2024" against "bills
  // 12-100".
  void SwitchToTaxBillViewFormWithPeriod(const std::string& parcel, const std::string& season,
                                         const std::string& year) override {
    Calls.push_back("bills " + parcel + " " + season + " " + year);
  }
  void SwitchToMasterParcelForm(const std::string& parcel) override { Calls.push_back("parcel " + parcel); }
  void SwitchToReceiptViewForm(const std::string& parcel, const std::string& period) override {
    Calls.push_back("receipts " + parcel + " " + period);
  }
  // The last flag isn't recorded, so a test can't tell its values apart.
  void LoadFormClassName(const std::string& className, bool asTool, bool) override {
    Calls.push_back(std::string(asTool ? "tool " : "form ") + className);
  }
  void UnattendedBackup(const std::string& folder, const std::string& comment) override {
    Calls.push_back("backup " + folder + " " + comment);
  }
  std::vector<std::string> Calls;
};
