#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "data/models/rows/assessmentyear.h"
#include "framework/rules/business_rules.h"
#include "framework/screens/ui_frame.h"
#include "ground/values/qor_typinfo.h"
#include "ui/widgets/forms/secondary_form.h"

enum class TSampleKind { NULL_, pkOwner_Occupied, pkRental };

class TSampleOwner : public TPersistent {
 public:
  std::string GetCity() const { return FCity; }
  void SetCity(const std::string& value) { FCity = value; }
  std::string GetZip() const { return FZip; }
  void SetZip(const std::string& value) { FZip = value; }
  const TPropTable& PropTable() const override;

 private:
  std::string FCity = "Lansing";
  std::string FZip = "48933";
};

// The rows of a table as an object property.
class TSampleYears : public TAssessmentyear, public TPersistent {};

// A generated row with a few properties of the kinds the generator does not
// emit: an enumeration, a Boolean and an object.
class TSampleRow : public TDefaultAssessmentyear {
 public:
  TSampleKind GetKind() const { return FKind; }
  void SetKind(TSampleKind value) { FKind = value; }
  bool GetPosted() const { return FPosted; }
  void SetPosted(bool value) { FPosted = value; }
  int32_t GetCopies() const { return FCopies; }
  void SetCopies(int32_t value) { FCopies = value; }
  int32_t GetTaxYear() const { return FTaxYear; }
  void SetTaxYear(int32_t value) { FTaxYear = value; }
  std::string GetNotes() const { return FNotes; }
  void SetNotes(const std::string& value) { FNotes = value; }
  TSampleOwner* GetOwner() const { return const_cast<TSampleOwner*>(&FOwner); }
  TSampleYears* GetYears() const { return const_cast<TSampleYears*>(&FYears); }
  const TPropTable& PropTable() const override;

 private:
  TSampleKind FKind = TSampleKind::pkRental;
  bool FPosted = false;
  int32_t FCopies = 2;
  int32_t FTaxYear = 2025;
  std::string FNotes = "first line";
  TSampleOwner FOwner;
  TSampleYears FYears;
};

// Years below 1900 are refused, years after 2030 warned about, and the clerk
// "NOBODY" is refused by a message that names no control. Spin limits 1 to 5.
class TSampleRules : public TQORBusinessRules {
 public:
  explicit TSampleRules(TSampleRow* row) : TQORBusinessRules(row) {}
  bool ValidateDataProp(const std::string& propName, const Variant& value) override;
  bool ValidateDataPropGroup(int group, const TNamedVariantList& values) override;
  Variant GetPropertyMinValue(const std::string& propName) override { return Variant(1); }
  Variant GetPropertyMaxValue(const std::string& propName) override { return Variant(5); }
  void Validate() override {}
  void Delete() override {}
  // Each year row is checked by rules of its own.
  TRulesFactory CollectionPropBRClass(const std::string& collectionPropName) override;

  std::vector<std::string> GroupCalls;  // the names of each group set
  int PropertyChecks = 0;
};

// A dialog with one bound frame over every control kind, a page control with
// an inactive page and a Cancel button.
class TSampleForm : public TQorSecondaryForm {
 public:
  TSampleForm();
  // A click on Cancel does not validate the control being left.
  bool BlocksValidation(QWidget* activeControl) const override { return activeControl == btnCancel; }
  TQORUIFrame* frmSample;
  QLabel* lblAssessmentYearID;
  QLineEdit* edtAssessmentYearID;
  QLineEdit* edtStateCPI;
  QLineEdit* edtLastEditUser;
  QLineEdit* LastEditDate;
  QLabel* lblTaxYear;
  QLineEdit* edtTaxYear;
  QLineEdit* edit1;
  QComboBox* cboKind;
  QCheckBox* chkPosted;
  QSpinBox* spnCopies;
  QPlainTextEdit* memNotes;
  QTabWidget* pgcPages;
  QLineEdit* edtOwner_City;
  QLabel* lblOwner_Zip;
  QLineEdit* edtHidden;
  QTableView* grdYears;
  QTreeWidget* lvwYears;
  QPushButton* btnCancel;
};
