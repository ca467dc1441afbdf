#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "admin/screens/unit_record_panel.h"
#include "ui/widgets/forms/secondary_form.h"

class TQorListBoxFilterTopFrame;

// "Select Tax Periods": every tax period, all of them or the ones chosen.
class TVNSSelectTaxPeriodForm : public TQorSecondaryForm {
 public:
  explicit TVNSSelectTaxPeriodForm(QWidget* parent = nullptr);
  void LoadData();
  // The chosen period codes; empty for "All Tax Periods".
  std::vector<std::string> SaveData();
  void done(int result) override;

  TQorListBoxFilterTopFrame* frameTaxPeriods;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// Shows the dialog; true for OK, with the chosen periods (empty for all).
bool ShowTaxPeriodsForm(std::vector<std::string>& periods);

// The tax units ("000" left out), with the property-address check and
// "Update TUCs".
class TQVTaxUnitPanelForm : public TQVUnitRecordPanel {
 public:
  TQVTaxUnitPanelForm();

  // Asks the periods, then keeps the shown treasurer lines for the control
  // rows of the shown unit in those periods; they are written with the next
  // apply of this page, and dropped with the page.
  void btnUpdateTUCsClick();

  QPushButton* btnUpdateTUCs;

 protected:
  std::vector<TCodeRecord> ReadRecords() override;
  void DeleteRecord(const std::string& code) override;
  void WriteRecord(const TCodeRecord& record) override;
  void CheckShown() override;
  void WriteWithRecords() override;
  void Applied() override { FPendingControlRows.clear(); }

 private:
  // The send-payment-to lines waiting for a tax unit's control rows.
  struct TPendingControlRows {
    std::vector<std::string> Periods;  // empty: every period
    std::array<std::string, 4> Lines;
  };
  std::map<std::string, TPendingControlRows> FPendingControlRows;
};

// The villages: the tax units' page without unit type, property address,
// retained collection fee or "Update TUCs"; a village stored through the
// page is no longer excluded from address verification.
class TQVVillagePanelForm : public TQVUnitRecordPanel {
 public:
  TQVVillagePanelForm();

 protected:
  std::vector<TCodeRecord> ReadRecords() override;
  void DeleteRecord(const std::string& code) override;
  void WriteRecord(const TCodeRecord& record) override;
  void CheckShown() override;
  void StoringShown(TCodeRecord& record) override { record["EXCLUDEFROMADDRVERIFICATIONYN"] = "N"; }
};
