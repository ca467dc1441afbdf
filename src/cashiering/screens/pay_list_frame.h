#pragma once

#include <functional>
#include <memory>

#include "framework/screens/ui_frame.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"

class QLabel;
class QLineEdit;
class TQORCalendarEdit;
class QPushButton;
class QTreeWidgetItem;
class TQORListView;
class TQVTaxReceiptBatchFrameUpdater;
class TTaxReceiptPayment;
class TTaxReceiptPayments;

// The pay list: one checkable row per entry with its period, parcel, name,
// amount due and payment, the six totals, and the payoff and accounting
// dates.
class TQVTaxReceiptBatchFrame : public TQORUIFrame {
 public:
  explicit TQVTaxReceiptBatchFrame(QWidget* parent = nullptr);
  ~TQVTaxReceiptBatchFrame() override;

  // Shows list's dates and entries and follows its publisher.
  void LoadPayments(TTaxReceiptPayments* list);
  void AddPaymenttoList(TTaxReceiptPayment& entry, bool focus);
  // Opens the distribution form on the selected row's entry.
  void ShowDistribForm(bool postMode, bool levyPage);
  void GoToFirstSelectedDetail();
  void EmptyList();
  void UpdatePaymentTotals();
  // The row of each entry again, the totals, the payoff-date lock and the
  // buttons.
  void UpdateBillSummary();
  void SetOnPayBills(std::function<void()> handler) { FOnPayBills = std::move(handler); }
  // Called after the frame's control states were set (the host's own follow).
  void SetOnControlsChanged(std::function<void()> handler) { FOnControlsChanged = std::move(handler); }
  // Leaving the payoff-date edit with another date hands it to `handler`
  // in place of the list (a batch loads itself again as of it).
  void SetOnPayoffDateChange(std::function<void(TDateTime)> handler) { FOnPayoffDateChange = std::move(handler); }
  void SetPopupOnAdd(bool value) { FPopupOnAdd = value; }
  // Without check boxes the rows show no check and the clerk cannot change
  // which entries are paid.
  void SetShowCheckBoxes(bool value);
  TTaxReceiptPayments* PayList() const { return FList; }
  // Leaving the date edits. An accounting date far from today asks the
  // clerk to confirm it; none, or one farther than a year, is refused.
  void PayoffDateExit();
  void AccountingDateExit();
  // "Print Repor&t": the pay-list report of the selected entries, through the
  // installed prints.
  void PrintReport();
  // "Edit RTM": the pay-list report in the report designer; with `tendered`
  // the e-payment posting's report.
  static void EditReport(bool tendered = false);

  // The e-payment posting's report: "other/PayList.rtm" with the tendered
  // amounts (lines of parcel "=" amount) in place of "other/PayList2.rtm".
  bool TenderedAmountsReport = false;
  TStringList shTenderedAmts;

  TQORListView* lvTaxBillBatchListView;
  TQORCalendarEdit* edtPayoffDate;
  TQORCalendarEdit* edtAccountingDate;
  QPushButton* btnPrintRctBatchRpt;
  QPushButton* btnAdjustThisPay;
  QLabel* pnlTotalTaxPay;
  QLabel* pnlTotalAdminPay;
  QLabel* pnlTotalPenaltyPay;
  QLabel* pnlTotalInterestPay;
  QLabel* pnlTotalDuePay;
  QLabel* pnlTotalCollectFee;

 private:
  void ShowRow(QTreeWidgetItem* row, TTaxReceiptPayment& entry);
  // The columns fitted to the rows; the difference shows while a row has one.
  void FitColumns();
  void RowChecked(QTreeWidgetItem* row);
  void UpdateControls();
  bool OwnerNames() const { return FOwnerNames; }

  TTaxReceiptPayments* FList = nullptr;
  std::shared_ptr<TQVTaxReceiptBatchFrameUpdater> FUpdater;
  std::function<void()> FOnPayBills;
  std::function<void()> FOnControlsChanged;
  std::function<void(TDateTime)> FOnPayoffDateChange;
  bool FPopupOnAdd = false;
  bool FLoading = false;
  // While the accounting date's question or refusal shows.
  bool FCheckingAccountingDate = false;
  bool FCheckBoxes = true;
  bool FOwnerNames = true;
};
