#pragma once

#include <map>
#include <string>
#include <vector>

#include "admin/screens/list_detail_panel.h"
#include "taxperiods/rules/tax_roll_types.h"

class QComboBox;

// The property classes ("000" left out), with the roll-type filter, the lease
// rule and the import options. A stored class renamed while edited (after
// its question) takes its parcels and parcel values to the new code at Apply,
// and the old code is removed.
class TQVPropertyClassesPanelForm : public TQVListDetailPanel {
 public:
  TQVPropertyClassesPanelForm();

  QComboBox* cbFilter;

 protected:
  std::vector<TCodeRecord> ReadRecords() override;
  std::string ItemText(const TCodeRecord& record) const override;
  void CheckEntry(const TCodeRecord& entry) override;
  bool Listed(const TCodeRecord& record) const override;
  bool AcceptCode(const std::string& code) override;
  std::string DeletedCode(const TCodeRecord& record) const override;
  void Save() override;
  void EditingChanged(bool on) override;
  void NewEntry(TCodeRecord& entry) override { entry["PROPERTYTYPE"] = "R"; }
  void Shown() override;

 private:
  // Both lease boxes hidden and unchecked when the chosen roll type allows no lease.
  void CheckForAllowedLease();
  // Held by another row, or still the stored code of another row renamed
  // (its parcels move only at Apply).
  bool ClassTaken(const std::string& code) const;
  void SetImportOptions(QObject* sender);
  std::map<std::string, std::string> FAllowLease;  // roll code -> its flag
  bool FFiltered = false;  // a filter was chosen: the list items join code and description with " - "
};

// The payment methods: new ones carry temporary IDs -1, -2, ...; a method
// used by a receipt may not be deleted; Apply writes the methods deleted or
// edited here in one unit of work and the cached list is read again.
class TQVPaymentMethodPanelForm : public TQVListDetailPanel {
 public:
  TQVPaymentMethodPanelForm();

 protected:
  std::vector<TCodeRecord> ReadRecords() override;
  std::string ItemText(const TCodeRecord& record) const override;
  // A method is deleted by its id.
  std::string DeletedCode(const TCodeRecord& record) const override { return record.at("PAYMENTMETHODID"); }
  void CheckEntry(const TCodeRecord& entry) override;
  void CheckDelete(const TCodeRecord& record) override;
  bool IsInherent(const TCodeRecord& record) const override { return record.count("INHERENTYN") && record.at("INHERENTYN") == "Y"; }
  void NewEntry(TCodeRecord& entry) override;
  void Save() override;
  const char* CloseWhileEditingMessage() const override {
    return "You must save or cancel your changes before you may close this form.";
  }

 private:
  int FLastTemporaryID = 0;
};

// The disburse-to codes: a used code may not be deleted; Apply deletes, then
// updates the stored codes edited here and inserts the new ones in one
// procedure work.
class TQVSysPrefDisburseToPanelForm : public TQVListDetailPanel {
 public:
  TQVSysPrefDisburseToPanelForm();
  bool ValidateUpdates() override { return true; }
  bool ValidateOnCancel() override { return true; }

 protected:
  std::vector<TCodeRecord> ReadRecords() override;
  // The code with its first name line.
  std::string ItemText(const TCodeRecord& record) const override {
    return record.at("DISBURSETO") + " - " + record.at("NAME_LINE1");
  }
  std::vector<std::string> ItemColumns(const TCodeRecord& record) const override {
    return {record.at("DISBURSETO"), record.at("NAME_LINE1")};
  }
  // A code another item holds (case counts) is warned of, and left as typed.
  bool AcceptCode(const std::string& code) override;
  void CheckEntry(const TCodeRecord& entry) override;
  void CheckDelete(const TCodeRecord& record) override;
  void NewEntry(TCodeRecord& entry) override { entry["STORED"] = "N"; }
  void Save() override;
};

// The tax-roll types over their rules: built-in rows may not be edited or
// deleted, nor a type a class uses; Apply has the rules write the types
// deleted or edited here in one unit of work.
class TQVTaxRollTypePanelForm : public TQVListDetailPanel {
 public:
  TQVTaxRollTypePanelForm();

 protected:
  std::vector<TCodeRecord> ReadRecords() override;
  std::string ItemText(const TCodeRecord& record) const override;
  void CheckEntry(const TCodeRecord& entry) override;
  void CheckDelete(const TCodeRecord& record) override;
  bool IsInherent(const TCodeRecord& record) const override { return record.at("INHERENTYN") == "Y"; }
  void NewEntry(TCodeRecord& entry) override { entry["INHERENTYN"] = "N"; }
  void Save() override;

 private:
  // The rules with the page's rows as their working copy.
  TTblTaxRollTypesBusinessRules& RulesOver(const std::vector<TCodeRecord>& records);
  TTblTaxRollTypesBusinessRules FRules;
};

// The land-use codes: a code typed over another's is refused as soon as the
// code box is left; Apply writes the codes deleted or edited here in one
// unit of work.
// Kept on no tree: no user is offered it.
class TQVLandUseCodesPanelForm : public TQVListDetailPanel {
 public:
  TQVLandUseCodesPanelForm();
  static bool Permits() { return false; }

 protected:
  std::vector<TCodeRecord> ReadRecords() override;
  std::string ItemText(const TCodeRecord& record) const override;
  void CheckEntry(const TCodeRecord& entry) override;
  bool AcceptCode(const std::string& code) override;
  void Save() override;
};

// The index of the first item whose text equals text (both upper-cased
// when caseBlind); -1 when none does.
int IsValueinListView(const std::string& text, const std::vector<std::string>& items, bool caseBlind);
