#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>

#include "ui/controls/edit_mode_setter.h"
#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/selection_pages.h"

class QLabel;
class QLineEdit;
class QGroupBox;
class TQORTestCurrencyEditv3;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;
class TVNSTaxReportSearchCriteria;

// The swamp-exemption letters S, W, A, M and P as five check boxes; its Text
// is scraped and restored under the frame's name.
class TVNSSWAMPCodeFrame : public TQORFrame {
  Q_OBJECT
  Q_PROPERTY(QString Text READ GetText WRITE SetText)

 public:
  explicit TVNSSWAMPCodeFrame(QWidget* parent = nullptr);

  std::string GetSwampcode() const;
  void SetSwampcode(const std::string& text);
  QString GetText() const { return QString::fromLatin1(GetSwampcode().c_str()); }
  void SetText(const QString& text) { SetSwampcode(text.toStdString()); }

  std::array<TTestQorCheckBoxv3*, 5> Boxes;
  std::function<void(QObject* sender)> OnCodeChange;
};

// The "Values" page of the tax-system reports dialog: assessed, taxable and
// acreage ranges, the swamp letters and certified or current values.
class TVNSReportValuesFrame : public TQORFrame {
 public:
  explicit TVNSReportValuesFrame(QWidget* parent = nullptr);

  void SetShowAllZeroLines(bool value);
  // The amounts and the value choice are editable only with a value year.
  void EnableControls(const std::string& valueYear);
  void SetInitialStates();
  void GetSpecificControlsValues(TStringList& lines) const;
  void SetSpecificControlsValues(const TStringList&) {}
  void AssignSearchCriteriaInfo(TVNSTaxReportSearchCriteria& criteria) const;
  TValuesState State() const;

  TQORTestCurrencyEditv3* edtBeginCurrentAssessed;
  TQORTestCurrencyEditv3* edtEndCurrentAssessed;
  TQORTestCurrencyEditv3* edtBeginCurrentTaxable;
  TQORTestCurrencyEditv3* edtEndCurrentTaxable;
  QLineEdit* edtBeginAcreage;
  QLineEdit* edtEndAcreage;
  QGroupBox* pnlValue;
  TTestQorRadioButtonv3* rbMarchBOR;
  TTestQorRadioButtonv3* rbTBillValue;
  TVNSSWAMPCodeFrame* frameSWAMP;
  QLabel* lblInstr1;
  QLabel* lblInstr2;
  QLabel* lblInstr3;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ShowAllZeroLines = true;
  bool FAmountsEnabled = true;
  TQorSetControlEditMode FEditMode;
};
