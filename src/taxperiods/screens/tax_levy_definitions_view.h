#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class TQORMaskEdit;
class TQORTestCurrencyEditv3;
class TQORTestCustomComboBox;
class TStringList;
class TTax;
class TTaxBusinessRules;
class TTaxPeriodUnit;
class TVNSTaxPeriodUnitHeaderFrame;

// "Tax &Levy Definitions": the levies of a control row's period that apply
// to its tax unit or village, one levy in four pages (General, Restrictions,
// Parcels Incl./Excl., GL Accounts), saved by the page shown through the
// levy rules.
class TQVTaxLevyDefinitionsView : public QWidget {
 public:
  enum TPage { PageList, PageGeneral, PageRestrictions, PageParcels, PageGLAccounts };

  explicit TQVTaxLevyDefinitionsView(QWidget* parent = nullptr);
  ~TQVTaxLevyDefinitionsView() override;

  // The method, authority, disburse-to, district and category lists.
  void LoadComboBoxes();
  // The levy list of the row (empty without one); the first levy is loaded.
  void ShowRow(const TTaxPeriodUnit* row);
  void LoadTaxes();
  int LevyCount() const;
  std::string SelectedTaxCode() const;
  // Selects the levy of the code, when listed.
  void SelectLevy(const std::string& taxCode);
  void ClearCategory();

  // Starts editing the shown levy: false (with the error shown) when the
  // Restrictions page has no category chosen.
  bool BeginEdit();
  // A new levy of the row's period: the defaults, the General page, the code focused.
  void NewLevy();
  // The levy fields a new levy starts with (also for a new control row).
  void SetNewLevyValues();
  // Where Tab goes from the blank ending of the exclude grid.
  void SetSaveButton(QWidget* button) { FSaveButton = button; }
  // Saves the page shown inside the caller's procedure work.
  void SaveTax();
  // Asks, then deletes the selected levy (committed); false when declined.
  bool DeleteLevy();
  void EnableControls(bool editing);
  // The rate fields by the chosen method; editable while editing.
  void SetMethodRestrictions(bool editable);
  // First, prior, next or last levy: -2, -1, 1 or 2.
  void MoveLevy(int step);
  // The tax code of the levy being edited (empty for none).
  const std::string& EditedTaxCode() const { return FEditedTaxCode; }

  // A levy page other than the shown one was asked for; answers, without
  // asking anyone, whether it may show.
  std::function<bool()> CanChangePage;
  // The authority filter changed the list.
  std::function<void()> OnListChanged;
  // Whether the focus is leaving a box for the window's Cancel.
  std::function<bool()> LeavingForCancel;

  TVNSTaxPeriodUnitHeaderFrame* frameHeader;
  QTabWidget* pgcLevies;
  TQORTestCustomComboBox* cbAuthorityFilter;
  QTreeWidget* lvLevies;
  QLineEdit* edtTaxID;
  QLineEdit* edtTaxCode;
  QLineEdit* edtDescription;
  QLineEdit* edtReportTitle;
  QLineEdit* edtAltCode;
  TQORTestCustomComboBox* cbMethod;
  QLabel* lblRate;
  TQORTestCurrencyEditv3* edtMillageRate;
  TQORTestCurrencyEditv3* edtFlatRate;
  TQORTestCustomComboBox* cbAuthority;
  TQORTestCustomComboBox* cbDisburseTo;
  TQORTestCustomComboBox* cbDistrict;
  QLabel* lblDistrict;
  QCheckBox* cbAdminFee;
  QCheckBox* cbTIFA;
  QCheckBox* cbIFTCFT;
  QCheckBox* cbPenalty;
  QCheckBox* cbInterest;
  QCheckBox* cbRenZone;
  QCheckBox* cbDiscount;
  QCheckBox* cbDevelopmentalExemption;
  QPlainTextEdit* memoNotes;
  TQORTestCustomComboBox* cbCategory;
  QListWidget* lbAvailable;
  QListWidget* lbInclude;
  QListWidget* lbExclude;
  QPushButton* btnInclude;
  QPushButton* btnExclude;
  QPushButton* btnRemove;
  QCheckBox* cbAllRequired;
  QPlainTextEdit* memoSummary;
  QTableWidget* grdInclude;
  QTableWidget* grdExclude;
  TQORMaskEdit* edtTaxAccount;
  TQORMaskEdit* edtPenaltyAccount;
  TQORMaskEdit* edtInterestAccount;
  TQORMaskEdit* edtDiscountAccount;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadTax(const TTax* levy);
  void ClearLevy();
  void PopulateCategory();
  void MoveItem(QListWidget* from, QListWidget* to);
  void CheckComboExit(TQORTestCustomComboBox* combo, const std::string& message);
  void CheckTaxCodeUnique();
  void FocusColumn(const std::string& column);
  std::string MethodCode() const;
  std::string RateText(const TTax& levy) const;
  void ReadRanges(QTableWidget* grid, TStringList& lines) const;
  void ShowRanges(QTableWidget* grid, const TStringList& ranges);
  // The grid's current cell is the ending of a row whose two values are blank.
  bool OnBlankEnding(const QTableWidget* grid) const;
  // Tab from such a cell: include grid to exclude grid, exclude grid to Save.
  void LeaveRanges(QTableWidget* grid);

  std::unique_ptr<TTaxBusinessRules> FRules;
  std::unique_ptr<TStringList> FMethods;
  std::string FTaxPeriod, FTaxUnit, FVillageCode;
  std::string FCurrentMethod;
  std::string FCurrentAuthority;
  std::string FEditedTaxCode;
  QListWidget* FTrackedList = nullptr;
  QWidget* FSaveButton = nullptr;
  bool FEditing = false;
  bool FNewLevy = false;
  int FShownPage = 0;
};
