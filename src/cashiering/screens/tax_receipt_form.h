#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/rules/keyed_search.h"
#include "framework/rules/view_service.h"
#include "framework/screens/business_rollup_form.h"
#include "framework/screens/vns_main_form_interfaces.h"

class QComboBox;
class QPushButton;
class TQVTaxReceiptFrame;
class TVNSTaxpayerHeaderframe;
class TStorage;
class TTaxReceipt;
class TTaxReceiptBusinessRules;

// Pages of receipts (QV_JXTAXRECEIPTS), keyed on the receipt id.
class TQVTaxReceiptSearch : public TQORKeyedSearch {
 public:
  explicit TQVTaxReceiptSearch(TStorage& storage);
};

// The rules of the current receipt.
class TQVTaxReceiptViewService : public TQORViewService {
 public:
  using TQORViewService::TQORViewService;
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override;
  // Null while the service is empty.
  TTaxReceiptBusinessRules* GetTaxReceiptBusinessRules() const;
};

// The sort of a receipt list column: number, parcel, or total due; the
// other columns sort by number.
void TaxReceiptColumnSort(int column, std::string& fields, std::string& propNames);

// "Property Tax Receipts": pages of receipts, one in full below, its void
// and its print.
class TQVTaxReceiptForm : public TQORBusinessRollupForm,
                          public IVNSMainFormClient,
                          public IVNSViewClickForm,
                          public IQORParamsForm {
 public:
  explicit TQVTaxReceiptForm(QWidget* owner = nullptr);
  ~TQVTaxReceiptForm() override;

  // Not for users who hold the public right only.
  static bool Permits();
  std::string QSFormClassName() const override { return "TQVTaxReceiptsQuickSearchForm"; }

  // With its quick search: the user's tax period and today's accounting
  // date, or the parameters the main window gave (the user's period when
  // they name none).
  void InitializeFilter() override;
  void ReloadDataIntoObjects() override { DoFilter(); }
  // The main window's parameters ("parcelnbr", "taxperiod", "BeginAcntDate",
  // "EndAcntDate"): the first page is read with them, or, once the list is
  // shown, the quick search takes them and the list is filtered again.
  void SetQORParams(const QORStringParams& params) override;
  void DisplayItemInList(QTreeWidgetItem* item) override;
  void DisplayDataBind() override;
  void DisplayDataEmpty() override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) override;
  int InferColumnOrder(const std::string& filter) override;
  // The selected receipt goes to the list form's taxpayer header, except
  // while the list is refilled.
  void ListOnSelectItem(QTreeWidgetItem* item, bool selected) override;
  void FillList() override;
  void ClearList() override;
  // A receipt opened from the list shows its "General" page first.
  void BeforeCollapseFromList() override;
  void BeforeCollapseByUser() override;
  // A reread starts after the top receipt's id less 1 (the current
  // receipt's while inserting).
  void SaveTopItemKeyValue(QTreeWidgetItem* item) override;
  // The list read again with the screen locked; the quick search renews its
  // parcel-number mask.
  void ReloadAfterToolWindowUpdate() override;
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}

  // 0 "General", 1 "Taxing Units" (the list rolled in); -1 the tax bills
  // of the receipt's parcel and period, -2 its parcel, -3 and -4 nothing
  // yet, any other negative index this screen afresh. A negative index
  // needs the main window, which replaces this form.
  void ViewClick(int index);
  IVNSMainForm* GetVNSMainForm() const override { return FVNSMainForm; }
  void SetVNSMainForm(IVNSMainForm* mainForm) override { FVNSMainForm = mainForm; }
  void DoViewClick(IVNSMainForm& mainForm, int viewIndex) override;
  // Opens the void dialog on the current receipt; afterwards the list is
  // reread and the reversing receipt selected.
  void btnVoidClick();
  void btnPrintClick();
  // The receipt type filter: "R", "B", "S", "M", or "A" for every receipt.
  void SetReceiptType(const std::string& type);
  // The WHERE text without the receipt type, kept for a type change.
  void SetSearchWhere(const std::string& whereWithoutType);
  void UpdateButtons();

  TVNSTaxpayerHeaderframe* frameHeader;
  TQVTaxReceiptFrame* frameReceipt;
  QComboBox* cbReceiptType;
  QPushButton* btnVoid;
  QPushButton* btnPrint;

 protected:
  void FormShow() override;
  void RolloutExpand() override;
  // Both levy lists in the colour map's row colours, their text black.
  void PaintLevyLists();

 private:
  TQVTaxReceiptViewService* ReceiptService() const;
  const TTaxReceipt* SelectedReceipt() const;
  const TTaxReceipt* CurrentReceipt() const;
  void OpenOtherScreen(IVNSMainForm& mainForm, int index);
  void ShowTaxingUnits();
  TVNSTaxpayerHeaderframe* ListHeader() const;
  void ShowInListHeader(const QTreeWidgetItem* item);
  bool FRefilling = false;
  IVNSMainForm* FVNSMainForm = nullptr;
  std::string FWhereWithoutType;
};
