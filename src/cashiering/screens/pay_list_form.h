#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/screens/child_form.h"

class QAction;
class QComboBox;
class QPushButton;
class QTreeWidgetItem;
class TQORListView;
class TQORMaskEdit;
class TQORNavigationSmallFrame;
class TCustomModel;
class TQVTaxBillParcelOwnerSearch;
class TQVTaxBillQuickSearchForm;
class TQVTaxBillParcelOwnerViewService;
class TQVTaxReceiptBatchFrame;
class TQVTaxReceiptPayments;

// "Tax Bill Payment List": found bills on the left, the program's pay list
// on the right; bills are added by parcel number or from the found bills,
// and the list is posted as receipts.
class TQVTaxReceiptBatchForm : public TQORChildForm {
 public:
  static constexpr const char* ClassName = "TQVTaxReceiptBatchForm";

  // Works on the program's pay list (a cashier's list made when there is none).
  explicit TQVTaxReceiptBatchForm(QWidget* owner = nullptr);
  ~TQVTaxReceiptBatchForm() override;

  // Clerks who take payments of bills or denials.
  static bool Permits();

  std::string QSFormClassName() const override { return "TQVTaxBillQuickSearchForm"; }

  // The parcel edit's Enter: adds the parcel's bill of the tax period.
  void ParcelNumberEntered();
  void AddToList();
  // Posts the selected entries and shows the receipts made.
  void PayBills();
  // "&CANCEL": asks first when the list holds two or more entries.
  void CancelClick();
  void EmptyListClick();
  void CloseForm();
  // Re-reads the found bills from the first page.
  void ReadFoundBills(const std::string& filter);
  // The pages of found bills, in the order of the sorted column.
  void FirstFoundPage();
  void PriorFoundPage();
  void NextFoundPage();
  void LastFoundPage();
  // A click on a column's caption sorts the found bills by it.
  void SortFoundBills(int column);
  // "Status:": the quick search takes the item's status and searches again.
  void FilterChanged();

  TQORMaskEdit* edtParcelNumber;
  QPushButton* btnContinueTaxBillPay;
  // "Pay Bills >>": "&Prepare Receipts" runs it; enabled with a selected entry.
  QAction* actPayBills;
  QPushButton* BtnEmptyList;
  QPushButton* btnCancelTaxBillPay;
  TQORListView* lvParcels;
  QComboBox* cbFilter;
  QPushButton* btnEditReport;
  QPushButton* btnAddToList;
  TQVTaxReceiptBatchFrame* framePayList;
  TQORNavigationSmallFrame* frameNavigation;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FirstEntryPending();
  enum class TFoundPage { First, Prior, Next, Last };
  // Reads a page and one row beyond it, which tells whether another page
  // follows (or, reading backwards, precedes), and shows the page.
  void ReadFoundPage(TFoundPage page, const std::function<void()>& read);
  void ShowFoundBills(int from, int to);
  TCustomModel* FoundBillModel(int row) const;
  void UpdateAddButton();
  // The tax-bill quick search beside the screen, when there is one.
  TQVTaxBillQuickSearchForm* BillSearch() const;
  // The found bills of the quick search's criteria.
  void SearchFoundBills();
  // The program's pay list.
  TQVTaxReceiptPayments& List() const;

  std::unique_ptr<TQVTaxBillParcelOwnerSearch> FSearch;
  std::unique_ptr<TQVTaxBillParcelOwnerViewService> FViewService;
  std::string FFilter = "taxbillid=-1";
  std::string FSortFields;
  std::string FSortProperties;
  bool FOnFirstPage = true;
  bool FOnLastPage = true;
  bool FPopupOnAdd = false;
  bool FFirstEntryPending = false;
  bool FFirstShow = true;
  // The program's pay list this screen opened on.
  const TQVTaxReceiptPayments* FOpenedList = nullptr;
  bool FOwnerNames = true;
  bool FReceiptUnpaidBills = true;
};
