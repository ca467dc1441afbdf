#pragma once

#include <memory>
#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "framework/screens/tool_windows.h"

class QGroupBox;
class QLineEdit;
class TQORTestCurrencyEditv3;
class QRadioButton;
class TQORTestCustomComboBox;
class TQorSetControlEditMode;
class TTaxPeriodUnitBusinessRules;

// "Create/Clone a Tax Period": a new tax period of a season and year, cloned
// from an earlier year of the season or made from defaults, all or nothing.
class TJXCreateCloneTaxPeriodToolForm : public TQorToolWindowForm {
 public:
  static constexpr const char* ClassName = "TJXCreateCloneTaxPeriodToolForm";

  explicit TJXCreateCloneTaxPeriodToolForm(QWidget* parent = nullptr);
  ~TJXCreateCloneTaxPeriodToolForm() override;

  static bool Permits();

  // "W", "S", "V", "D", or empty when no season is chosen.
  std::string GetSeasonIs() const;
  void SeasonOnClick();
  // A year below 1000 is refused (the former year put back).
  void edtTaxYearExit();
  // A text that is not one of the years listed is refused.
  void cbCloneYearExit();
  // Checks and creates the period; true when it was created (the window
  // then closes with OK). A refusal or a failure keeps the window open with
  // its entries.
  bool btnCloneClick();
  void FormUpdateUIActionExecute();
  // Every control read-only (true) or editable again (false).
  void DisableControls(bool disable);

  QGroupBox* pnlTaxPeriod;
  TQORTestCurrencyEditv3* edtTaxYear;
  QRadioButton* rbWinter;
  QRadioButton* rbSummer;
  QRadioButton* rbVillage;
  QRadioButton* rbDenials;
  TQORTestCustomComboBox* cbCloneYear;
  QPushButton* btnClone;
  QPushButton* btnCancel;

 private:
  // Shows a rules question in an error box; answers the button pressed.
  void OnAskQuestion(const std::string& question, int& answer, TMsgDlgButtons buttons);

  std::unique_ptr<TQorSetControlEditMode> FSetter;
  std::unique_ptr<TTaxPeriodUnitBusinessRules> FRules;
  std::string FLastTaxYear;
  std::string FSeason;
};
