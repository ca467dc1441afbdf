#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QTabWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQORCalendarEdit;
class TQORMaskEdit;
class TQVTaxUnitControlFrame;
class TTaxPeriodUnit;
class TTaxUnitControlBO;
class TVNSTaxPeriodUnitHeaderFrame;
struct TControlRowAccounts;

// The six pages of a control row on the Tax Roll Setup screen: General (the
// unit control frame), Notices, Messages, Headings, Delinquent and GL
// Accounts, each page saved on its own.
class TQVTaxRollSetUpPages : public QTabWidget {
 public:
  enum TPage { PageGeneral, PageNotices, PageMessages, PageHeadings, PageDelinquent, PageGLAccounts };

  // A message of the row with its edit, its "Copy To All" button and, for
  // the three that may print the township's summer message, its check box.
  struct TMessageControl {
    std::string Type;
    TPage Page;
    QWidget* Edit;
    QPushButton* CopyToAll;
    QCheckBox* Summer;
  };

  explicit TQVTaxRollSetUpPages(QWidget* parent = nullptr);

  void Clear();
  void LoadRow(const TTaxPeriodUnit& row);
  // A row being added: the period, the unit's text and the defaults.
  void LoadNewRow(const TTaxUnitControlBO& row, const std::string& period, const std::string& unitText);
  // Saves the shown page inside the caller's procedure work; the General and
  // Delinquent pages read the row back.
  void SaveActivePage(TTaxPeriodUnit& row, const std::string& code, const std::string& kind,
                      const std::string& period);
  // The read-only parts, the frame's controls, the summer-message boxes of a
  // village period and the "Copy To All" buttons, for the Edit button's state.
  void EnableControls(bool editing, bool editEnabled);
  void FocusPageControl();

  TControlRowAccounts Accounts() const;
  const std::vector<TMessageControl>& Messages() const { return FMessages; }
  std::string MessageText(const TMessageControl& message) const;

  // A "Copy To All" button of a message, or of the GL accounts, was clicked.
  std::function<void(const std::string& messageType)> OnCopyMessage;
  std::function<void()> OnCopyAccounts;

  TVNSTaxPeriodUnitHeaderFrame* frameHeader;
  QLineEdit* edtDescription;
  TQVTaxUnitControlFrame* frameUnitControl;
  QCheckBox* cbXferPenalty;
  QCheckBox* cbXferInterest;
  QLabel* lblPenaltyRate;
  QLabel* lblInterestRate;
  TQORCalendarEdit* edtSettlementDate;
  QLabel* lblSettlementStatus;
  QLineEdit* edtTransferDate;
  // In the row's order of accounts; the page shows the cash account first.
  std::vector<TQORMaskEdit*> AccountEdits;
  static constexpr int CashAccount = 5;
  QPushButton* btnCopyGLAccounts;

 private:
  QWidget* AddMessage(QWidget* page, const char* type, TPage index, bool memo, bool summer);
  void SummerToggled(const TMessageControl& message, bool checked);
  void LoadDelinquent(const TTaxPeriodUnit& row);

  std::vector<TMessageControl> FMessages;
  bool FVillagePeriod = false;
};
