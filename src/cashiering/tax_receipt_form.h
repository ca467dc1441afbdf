#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/keyed_search.h"
#include "framework/view_service.h"
#include "platform/ui/framework/business_rollup_form.h"

class QComboBox;
class QPushButton;
class TQVTaxReceiptFrame;
class TVNSTaxpayerHeaderframe;
class TStorage;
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
class TQVTaxReceiptForm : public TQORBusinessRollupForm {
 public:
  explicit TQVTaxReceiptForm(QWidget* owner = nullptr);
  ~TQVTaxReceiptForm() override;

  // Not for users who hold the public right only.
  static bool Permits();
  std::string QSFormClassName() const override { return "TQVTaxReceiptsQuickSearchForm"; }

  void InitializeFilter() override;
  void ReloadDataIntoObjects() override { DoFilter(); }
  void DisplayItemInList(QTreeWidgetItem* item) override;
  void DisplayDataBind() override;
  void DisplayDataEmpty() override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) override;
  int InferColumnOrder(const std::string& filter) override;
  void SavePosition() override;
  void GotoSavedPosition() override;
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}

  // 0 "General", 1 "Taxing Units".
  void ViewClick(int index);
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

 private:
  TQVTaxReceiptViewService* ReceiptService() const;
  int32_t FSavedReceiptID = -1;
  std::string FWhereWithoutType;
};

