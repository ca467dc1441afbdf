#pragma once

#include <memory>
#include <string>

#include "framework/screens/quick_search_form.h"

class QLineEdit;
class TTblSyTempDataBusinessRules;
class TQORMaskEdit;
class TQORTestCustomComboBox;

// "Denial Bills Quick Search": a parcel number prefix, a denial year and an
// owner name filter the Manage Denial Tax Bills screen, with the screen's status.
class TVNSManagePAQuickSearchForm : public TVNSQuickSearchForm {
 public:
  explicit TVNSManagePAQuickSearchForm(QWidget* parent = nullptr);
  ~TVNSManagePAQuickSearchForm() override;

  void CreateSQL(std::string& sql) override;
  // The criteria become the screen's filter; with focus the list takes it.
  void Search(bool focusList);
  // "Advanced": the denial reports dialog as a filter; on OK the parcel and
  // owner are cleared, the denial year shown and the list filtered by the
  // dialog's condition.
  void btnAdvancedClick();
  // 1 Paid, 2 Balance Due, 3 All Bills.
  int Status() const { return FStatus; }
  void SetStatus(int status) { FStatus = status; }
  // The conditions of the last criteria without the status.
  const std::string& LastCriteria() const { return FLastCriteria; }
  int DenialYear() const;
  // The typed part of the parcel number; empty when the edit is blank or
  // shows the blank parcel number.
  std::string ParcelNbr() const;

  TQORMaskEdit* edtParcelNbr;
  TQORTestCustomComboBox* cbDenialYear;
  QLineEdit* edtOwnerName;

 protected:
  void btnSearchClick() override { Search(true); }

 private:
  int FStatus = 3;
  std::string FLastCriteria;
  // The key lists of the dialog's parcel pick list and file.
  std::unique_ptr<TTblSyTempDataBusinessRules> FKeyLists;
};
