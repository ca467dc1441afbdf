/*
 * Shows tax receipts as a list with one receipt in full below it, and lets the clerk filter, void
 * and print them. The quick search supplies the WHERE text, to which the receipt type is added.
 * The search reads the pages and the view service holds the rules of the current receipt, from
 * which the detail, the buttons and the print are served. The row selected in the list and the
 * service's current receipt are separate things, and voiding first brings them together. Leaving
 * for another screen replaces the form, so that step comes last.
 */
#include "cashiering/screens/tax_receipt_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cashiering/screens/period_search_controls.h"
#include "cashiering/screens/tax_receipt_frame.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "cashiering/screens/tax_receipt_quick_search_sql.h"
#include "cashiering/screens/tax_receipt_void_form.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/list_view.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "reportframework/rules/form_prints.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/layout_routines.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_cursor_display.h"
#include "ui/widgets/screen_lock.h"

namespace {

// The receipt list, with the selected receipt's taxpayer above it.
class TQVTaxReceiptListViewForm : public TVNSListViewForm {
 public:
  TQVTaxReceiptListViewForm() {
    setObjectName(QStringLiteral("QVTaxReceiptListViewForm"));
    lvDisplay->setHeaderLabels({QStringLiteral("Receipt #"), QStringLiteral("Parcel #"), QStringLiteral("Tax Period"),
                                QStringLiteral("Receipt Amount"), QStringLiteral("Date Paid")});
    // The columns share the list's width in these proportions.
    const int weights[] = {70, 110, 63, 100, 75};
    for (int column = 0; column < 5; ++column) SetListColumnWeight(lvDisplay, column, weights[column]);
    frameHeader = new TVNSTaxpayerHeaderframe(pnlTop);
    frameHeader->setObjectName(QStringLiteral("frameListHeader"));
    frameHeader->SetTaxPeriodVisible(true);
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(frameHeader);
  }

  TVNSTaxpayerHeaderframe* frameHeader;

 protected:
  // The header is read only; showing the form has given it the standard colours.
  void FormShow() override { EditModeSetter().SetControls(frameHeader, false); }
};

// The list form is created by this class name, which FormShow passes on; the two texts must stay
// equal.
const TFormClassRegistration receiptListRegistration("TQVTaxReceiptListViewForm",
                                                     [] { return std::make_unique<TQVTaxReceiptListViewForm>(); });

constexpr const char* ReceiptFormClass = "TQVTaxReceiptForm";

// Set while the list is emptied or filled: its items may then show rows
// already freed.
class TReceiptListRefill {
 public:
  // The former value is put back rather than false, so if ClearList runs inside FillList, the
  // inner guard leaves the flag set until the outer one ends.
  explicit TReceiptListRefill(bool& refilling) : FRefilling(refilling), FWas(refilling) { FRefilling = true; }
  ~TReceiptListRefill() { FRefilling = FWas; }
  TReceiptListRefill(const TReceiptListRefill&) = delete;
  TReceiptListRefill& operator=(const TReceiptListRefill&) = delete;

 private:
  bool& FRefilling;
  bool FWas;
};

const TFormClassRegistration receiptFormRegistration(
    ReceiptFormClass, [] { return std::make_unique<TQVTaxReceiptForm>(); }, &TQVTaxReceiptForm::Permits);

constexpr int ReceiptAmountColumn = 3;
constexpr int ReceiptDatePaidColumn = 4;

TQorPageFinders TaxReceiptFinders(TStorage& storage) {
  return StoragePageFinders(
      storage, &TStorage::TQvJxtaxreceipts_ByCreateFirstPage, &TStorage::TQvJxtaxreceipts_ByCreateLastPage,
      &TStorage::TQvJxtaxreceipts_ByCreateNextPage, &TStorage::TQvJxtaxreceipts_ByCreatePriorPage,
      [](const TCustomModel& row) -> int32_t {
        return static_cast<const TCustomQvJxtaxreceipt&>(row).GetTaxreceiptid();
      });
}

const TTaxReceipt* ItemReceipt(const TCustomModel* row) {
  // Gives null for a null row and for a row of another type; callers test for it.
  return dynamic_cast<const TTaxReceipt*>(row);
}

// The default filter parameters with the user's tax period where they name none.
class TReceiptFilterParams : public IQorDefaultFilterParams {
 public:
  // The given parameters are held by reference and must outlive this object. Here it is a
  // temporary that lasts for one SetFilterParameters call.
  TReceiptFilterParams(const IQorDefaultFilterParams& given, std::string defaultTaxPeriod)
      : FGiven(given), FDefaultTaxPeriod(std::move(defaultTaxPeriod)) {}
  int Count() const override { return FGiven.Count(); }
  std::string Name(int index) const override { return FGiven.Name(index); }
  std::string Value(int index) const override {
    std::string value = FGiven.Value(index);
    // The name matches in any letter case, and a value of blanks counts as missing.
    if (LowerCase(FGiven.Name(index)) == "taxperiod" && Trim(value).empty()) value = FDefaultTaxPeriod;
    return value;
  }

 private:
  const IQorDefaultFilterParams& FGiven;
  std::string FDefaultTaxPeriod;
};

}  // namespace

TQVTaxReceiptSearch::TQVTaxReceiptSearch(TStorage& storage) : TQORKeyedSearch(storage, TaxReceiptFinders(storage)) {}

std::unique_ptr<TQORBusinessRules> TQVTaxReceiptViewService::GenerateBusinessRules(TCustomModel* model) {
  auto* receipt = dynamic_cast<TTaxReceipt*>(model);
  // A null model, or one that is no receipt, still gets a rules object. That is why the form tests
  // Receipt() as well as the rules pointer.
  if (!receipt) return TTaxReceiptBusinessRules::CreateEmpty();
  return std::make_unique<TTaxReceiptBusinessRules>(receipt);
}

TTaxReceiptBusinessRules* TQVTaxReceiptViewService::GetTaxReceiptBusinessRules() const {
  return dynamic_cast<TTaxReceiptBusinessRules*>(GetBusinessRules());
}

// Both names must stand for the same value: SaveTopItemKeyValue reads the sort property from a
// receipt to save the place in the sorted list.
void TaxReceiptColumnSort(int column, std::string& fields, std::string& propNames) {
  switch (column) {
    case 1:
      fields = "parcelnbr";
      propNames = "Parcelnbr";
      break;
    case ReceiptAmountColumn:
      fields = "totaldue";
      propNames = "Totaldue";
      break;
    default:
      fields = "uireceiptnbr";
      propNames = "Uireceiptnbr";
  }
}

TQVTaxReceiptForm::TQVTaxReceiptForm(QWidget* owner) : TQORBusinessRollupForm(owner) {
  setObjectName(QStringLiteral("QVTaxReceiptForm"));
  setWindowTitle(QStringLiteral("Property Tax Receipts"));
  ListCaption = ListCaption.arg(QStringLiteral("Tax Receipt"), QStringLiteral("tax receipt"));

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("pnlReceiptCommands"));
  cbReceiptType = new QComboBox(bar);
  cbReceiptType->setObjectName(QStringLiteral("cbReceiptType"));
  const std::pair<const char*, const char*> types[] = {
      {"Regular", "R"}, {"Board-of-Review", "B"}, {"Split", "S"}, {"Other", "M"}, {"All Receipts", "A"}};
  for (const auto& [caption, key] : types)
    cbReceiptType->addItem(QString::fromLatin1(caption), QString::fromLatin1(key));
  // Starts on the last entry, "All Receipts"; an entry added after it would become the starting
  // type.
  cbReceiptType->setCurrentIndex(cbReceiptType->count() - 1);
  btnVoid = new QPushButton(QStringLiteral("Void Receip&t"), bar);
  btnVoid->setObjectName(QStringLiteral("btnVoid"));
  btnPrint = new QPushButton(QStringLiteral("Pri&nt"), bar);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnPrint->setVisible(Permits_ReceiptPrint());
  // Without a print service the button stays visible to those permitted to print, but is disabled
  // and says why.
  if (!FormPrints()) {
    btnPrint->setEnabled(false);
    btnPrint->setToolTip(QString::fromLatin1(ReceiptPrintingUnavailable));
  }
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->addWidget(btnVoid);
  barLayout->addWidget(btnPrint);
  barLayout->addStretch();
  barLayout->addWidget(new QLabel(QStringLiteral("Receipt Type:"), bar));
  barLayout->addWidget(cbReceiptType);

  frameHeader = new TVNSTaxpayerHeaderframe(this);
  frameHeader->SetTaxPeriodVisible(true);
  frameReceipt = new TQVTaxReceiptFrame(this);
  // The cast is unchecked: the base form must have given itself a QVBoxLayout with at least two
  // items. The bar, header and receipt then follow in this order, and the receipt takes the spare
  // height.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(2, bar);
  layout->insertWidget(3, frameHeader);
  layout->insertWidget(4, frameReceipt, 1);

  connect(btnVoid, &QPushButton::clicked, this, [this] { btnVoidClick(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  // This signal comes only from the clerk's choice, so the setCurrentIndex in SetReceiptType does
  // not call back into itself.
  connect(cbReceiptType, &QComboBox::activated, this,
          [this] { SetReceiptType(ToLatin1(cbReceiptType->currentData().toString())); });
  // The taxing units are filled when their page is opened, not with each receipt.
  connect(frameReceipt->pcReceipt, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1) ShowTaxingUnits();
  });

  auto search = std::make_unique<TQVTaxReceiptSearch>(*Storage());
  // The service is built on the search object before its pointer is moved. Moving the pointer
  // leaves the object where it is, so the reference stays good.
  auto service = std::make_unique<TQVTaxReceiptViewService>(*search);
  SetBusinessObjects(std::move(search), std::move(service));
  SortFields = "uireceiptnbr";
  SortProperties = "Uireceiptnbr";
  ProportionalColumns = true;
}

TQVTaxReceiptForm::~TQVTaxReceiptForm() = default;

bool TQVTaxReceiptForm::Permits() {
  return !Permits_OnlyPublic();
}

TQVTaxReceiptViewService* TQVTaxReceiptForm::ReceiptService() const {
  // The cast relies on the constructor having installed this service type. It passes a null
  // service through, which CurrentReceipt and UpdateButtons allow for.
  return static_cast<TQVTaxReceiptViewService*>(ViewService());
}

void TQVTaxReceiptForm::InitializeFilter() {
  FWhereWithoutType.clear();
  const std::string type = ToLatin1(cbReceiptType->currentData().toString());
  auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(QuickSearchForm());
  if (!search) {
    // Without a quick search the receipt type is the only condition.
    Filter = WithTaxReceiptType(FWhereWithoutType, type);
    return;
  }
  const std::string period = Trim(TQvUserOptions().GetDefaultTaxPeriod());
  const std::string today = DateToString(Storage()->CurrentDate());
  // The defaults go in first so that the given parameters can replace them. The type comes last,
  // from this form's own box, so the filter agrees with what the box shows.
  search->SetTaxPeriod(period);
  search->SetBeginAcntDate(today);
  search->SetEndAcntDate(today);
  if (const std::shared_ptr<IQorDefaultFilterParams> given = GetDefaultFilterParams())
    search->SetFilterParameters(TReceiptFilterParams(*given, period));
  search->SetReceiptType(type);
  search->CreateSQL(Filter);
  // Kept without the type, so that a later type change can combine it with another type instead of
  // adding a second type condition.
  FWhereWithoutType = search->LastWhereWithoutType();
}

void TQVTaxReceiptForm::SetQORParams(const QORStringParams& params) {
  auto given = std::make_shared<TQorParamListFilterParams>(params);
  auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(QuickSearchForm());
  if (!ListForm() || !search) {
    // The list reads its first page with them when the screen shows.
    SetDefaultFilterParams(std::move(given));
    return;
  }
  // Values left from an earlier search are cleared first, or they would narrow the new one.
  search->ClearFilterParameters();
  search->SetFilterParameters(TReceiptFilterParams(*given, Trim(TQvUserOptions().GetDefaultTaxPeriod())));
  std::string where;
  // This text is not used itself: CreateSQL is called so that LastWhereWithoutType is up to date,
  // and SetSearchWhere adds the type.
  search->CreateSQL(where);
  SetSearchWhere(search->LastWhereWithoutType());
}

void TQVTaxReceiptForm::SetSearchWhere(const std::string& whereWithoutType) {
  // "1=1" holds for every row, so it is kept as no condition at all.
  FWhereWithoutType = whereWithoutType == "1=1" ? std::string() : whereWithoutType;
  SetFilter(WithTaxReceiptType(FWhereWithoutType, ToLatin1(cbReceiptType->currentData().toString())));
}

void TQVTaxReceiptForm::SetReceiptType(const std::string& type) {
  const int index = cbReceiptType->findData(ToQString(type));
  // A type that is not in the box leaves the box as it is, but is still used for the filter below.
  if (index >= 0) cbReceiptType->setCurrentIndex(index);
  if (auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(QuickSearchForm())) {
    search->SetReceiptType(type);
    search->FilterWithoutFocus();
    return;
  }
  SetFilter(WithTaxReceiptType(FWhereWithoutType, type));
}

void TQVTaxReceiptForm::DisplayItemInList(QTreeWidgetItem* item) {
  const TTaxReceipt* receipt = ItemReceipt(ItemRow(item));
  // An item without a receipt row keeps the texts it has.
  if (!receipt) return;
  item->setText(0, ToQString(receipt->GetUireceiptnbr()));
  item->setText(1, ToQString(receipt->GetParcelnbr()));
  item->setText(2, ToQString(receipt->GetTaxperiod()));
  item->setText(ReceiptAmountColumn, ToQString(CurToString(receipt->GetTaxbillpaid())));
  item->setText(ReceiptDatePaidColumn, ToQString(DateandTimeToString(receipt->GetPayoffdate())));
  item->setTextAlignment(ReceiptAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(ReceiptDatePaidColumn, Qt::AlignRight | Qt::AlignVCenter);
}

void TQVTaxReceiptForm::DisplayDataBind() {
  TTaxReceiptBusinessRules* rules = ReceiptService()->GetTaxReceiptBusinessRules();
  frameHeader->DisplayData(rules ? rules->Receipt() : nullptr);
  if (rules && rules->Receipt()) {
    frameReceipt->DisplayData(*rules->Receipt());
    // The taxing units are refreshed here only while their page is open. Otherwise they would show
    // the previous receipt's units; when the page is closed, opening it fills them.
    if (frameReceipt->pcReceipt->currentWidget() == frameReceipt->tsTaxingUnits)
      frameReceipt->DisplayPaymentLevyInfo(*rules->Receipt());
  }
  UpdateButtons();
}

void TQVTaxReceiptForm::DisplayDataEmpty() {
  frameHeader->ClearFields();
  if (TVNSTaxpayerHeaderframe* header = ListHeader()) header->ClearFields();
  frameReceipt->DisplayDataEmpty();
  UpdateButtons();
}

void TQVTaxReceiptForm::FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) {
  TaxReceiptColumnSort(column, sortFields, sortProperties);
}

int TQVTaxReceiptForm::InferColumnOrder(const std::string& filter) {
  // A filter such as "PARCELNBR = 5" gives 1, the "Parcel #" column; one that does not name the
  // parcel number gives -1, which is no column.
  return LowerCase(filter).find("parcelnbr") != std::string::npos ? 1 : -1;
}

// This is the row selected in the list, while CurrentReceipt is the receipt the service holds; the
// two can differ until the position is saved.
const TTaxReceipt* TQVTaxReceiptForm::SelectedReceipt() const {
  QTreeWidget* list = ListView();
  return list && SelectedIndex() >= 0 ? ItemReceipt(ItemRow(list->currentItem())) : nullptr;
}

const TTaxReceipt* TQVTaxReceiptForm::CurrentReceipt() const {
  TTaxReceiptBusinessRules* rules = ReceiptService() ? ReceiptService()->GetTaxReceiptBusinessRules() : nullptr;
  return rules ? rules->Receipt() : nullptr;
}

void TQVTaxReceiptForm::SaveTopItemKeyValue(QTreeWidgetItem* item) {
  TQORBusinessRollupForm::SaveTopItemKeyValue(item);
  const TTaxReceipt* current = CurrentReceipt();
  // The top item's receipt ID as the item keeps it: its row is not read.
  const Variant top =
      Mode() == ModeInsert ? (current ? Variant(current->GetTaxreceiptid()) : Variant()) : ItemKey(item);
  // With no key to go by, the values saved by the base call stand.
  if (top.IsEmpty()) return;
  // With receipt 501 on top the saved key is 500, so a page read from the keys after 500 begins
  // with 501 again.
  SavedTopKey = Variant(static_cast<int32_t>(top.AsInteger() - 1));
  if (current) SavedTopSortValue = GetPropValue(*current, SortProperties);
}

TVNSTaxpayerHeaderframe* TQVTaxReceiptForm::ListHeader() const {
  // Found by the object name set in the list form's constructor; renaming it there alone would
  // leave the list header unfilled. Null until there is a list form.
  return ListForm() ? ListForm()->findChild<TVNSTaxpayerHeaderframe*>(QStringLiteral("frameListHeader")) : nullptr;
}

void TQVTaxReceiptForm::ShowInListHeader(const QTreeWidgetItem* item) {
  if (TVNSTaxpayerHeaderframe* header = ListHeader()) header->DisplayData(item ? ItemReceipt(ItemRow(item)) : nullptr);
}

void TQVTaxReceiptForm::FormShow() {
  // Named before the base call and only while no list form exists, so a list already made is kept.
  if (!ListForm()) SetListFormClassName("TQVTaxReceiptListViewForm");
  TQORBusinessRollupForm::FormShow();
  // Showing the screen gave every edit, the list's header too, the standard colours.
  if (TVNSTaxpayerHeaderframe* header = ListHeader()) EditModeSetter().SetControls(header, false);
  PaintLevyLists();
}

void TQVTaxReceiptForm::PaintLevyLists() {
  PaintRowsInColourMap(frameReceipt->lvLevies);
  PaintRowsInColourMap(frameReceipt->lvAuthorities);
}

void TQVTaxReceiptForm::ReloadAfterToolWindowUpdate() {
  // The lock lasts until the method returns, so it covers the new parcel-number mask as well as
  // the reload.
  TScreenLockScope lock;
  TQORBusinessRollupForm::ReloadAfterToolWindowUpdate();
  if (auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(QuickSearchForm())) search->UpdateParcelNbrEditMask();
}

void TQVTaxReceiptForm::ListOnSelectItem(QTreeWidgetItem* item, bool selected) {
  TQORBusinessRollupForm::ListOnSelectItem(item, selected);
  // The event for the row being left is ignored, so it cannot overwrite the header of the row just
  // chosen.
  if (!FRefilling && selected) ShowInListHeader(item);
}

void TQVTaxReceiptForm::FillList() {
  {
    TReceiptListRefill refill(FRefilling);
    TQORBusinessRollupForm::FillList();
  }
  // Selections during the refill were not shown, so the header is brought up to date here, once
  // the guard has ended and the rows are valid again.
  if (ListView()) ShowInListHeader(ListView()->currentItem());
}

void TQVTaxReceiptForm::ClearList() {
  TReceiptListRefill refill(FRefilling);
  TQORBusinessRollupForm::ClearList();
}

void TQVTaxReceiptForm::ShowTaxingUnits() {
  if (const TTaxReceipt* receipt = CurrentReceipt()) frameReceipt->DisplayPaymentLevyInfo(*receipt);
}

void TQVTaxReceiptForm::ViewClick(int index) {
  if (index < 0) {
    // Without a main window a negative index does nothing.
    if (FVNSMainForm) OpenOtherScreen(*FVNSMainForm, index);
    return;
  }
  if (!ListView() || ListView()->topLevelItemCount() == 0) return;
  // Taken before the list rolls in and selected again afterwards, so the clerk's row survives the
  // collapse. The page is chosen last, so a reset to the first page on collapsing cannot undo it.
  const int selected = SelectedIndex();
  if (!Rollout->Collapsed()) Rollout->SetCollapsed(true);
  if (selected >= 0) SelectListViewItemByIndex(selected);
  // Only index 1 opens the taxing units; 0 and anything above 1 open the "General" page.
  const int page = index == 1 ? 1 : 0;
  // A page change shows the taxing units itself.
  if (frameReceipt->pcReceipt->currentIndex() != page)
    frameReceipt->pcReceipt->setCurrentIndex(page);
  else if (page == 1)
    ShowTaxingUnits();
}

void TQVTaxReceiptForm::DoViewClick(IVNSMainForm& mainForm, int viewIndex) {
  // Uses the main window passed in, so this works even when none was set on the form.
  if (viewIndex < 0)
    OpenOtherScreen(mainForm, viewIndex);
  else
    ViewClick(viewIndex);
}

void TQVTaxReceiptForm::OpenOtherScreen(IVNSMainForm& mainForm, int index) {
  std::string parcel;
  std::string season;
  std::string year;
  // A selected receipt decides where to go; without one, the values typed in the quick search do.
  // They are copied into local strings because the switch may destroy their source.
  if (const TTaxReceipt* receipt = SelectedReceipt()) {
    parcel = receipt->GetParcelnbr();
    const std::string period = receipt->GetTaxperiod();
    // "F24" gives season "F" and year "24"; a period of fewer than three characters leaves both
    // empty.
    if (period.size() > 2) {
      season = period.substr(0, 1);
      year = period.substr(1, 2);
    }
  } else if (auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(QuickSearchForm())) {
    parcel = search->GetParcelNbr();
    season = Trim(ToLatin1(search->cbSeason->currentText()));
    year = TaxPeriodYearOf(search->cbYear);
  }
  // Each switch replaces this form in the main window: nothing of it is
  // touched afterwards.
  switch (index) {
    case -1:
      mainForm.SwitchToTaxBillViewFormWithPeriod(parcel, season, year);
      return;
    case -2:
      mainForm.SwitchToMasterParcelForm(parcel);
      return;
    case -3:
    case -4:
      return;
    default:
      // Reached with any other negative index; ViewClick and DoViewClick send no others here.
      mainForm.LoadFormClassName(ReceiptFormClass, false, false);
  }
}

void TQVTaxReceiptForm::UpdateButtons() {
  TTaxReceiptBusinessRules* rules = ReceiptService() ? ReceiptService()->GetTaxReceiptBusinessRules() : nullptr;
  // With no current receipt the button stays enabled, so btnVoidClick makes its own checks before
  // it opens the dialog.
  btnVoid->setEnabled(!rules || !rules->Receipt() || rules->CanVoidReceipt());
  // A receipt is voided from its detail; over the list "Pri&nt" takes the place of "Void Receip&t".
  btnVoid->setVisible(Rollout->Collapsed());
}

void TQVTaxReceiptForm::BeforeCollapseFromList() {
  // While this page is open, DisplayDataBind leaves the taxing units alone, so they are worked out
  // only when asked for.
  frameReceipt->pcReceipt->setCurrentIndex(0);
}

void TQVTaxReceiptForm::BeforeCollapseByUser() {
  frameReceipt->pcReceipt->setCurrentIndex(0);
}

void TQVTaxReceiptForm::RolloutExpand() {
  TQORBusinessRollupForm::RolloutExpand();
  // After the base call, so that the void button follows the state in which that call leaves the
  // rollout.
  UpdateButtons();
}

void TQVTaxReceiptForm::btnVoidClick() {
  if (SelectedIndex() < 0) return;
  // The page and row are saved before the dialog opens, because the reload at the end goes back to
  // them.
  SaveTopOfPage();
  // Saving the position moves the service onto the selected receipt.
  SavePosition();
  TTaxReceiptBusinessRules* rules = ReceiptService()->GetTaxReceiptBusinessRules();
  // Asked again here, since the service may now hold another receipt than the one the button was
  // last set for.
  if (!rules || !rules->Receipt() || !rules->CanVoidReceipt()) return;
  THourglassScope busy;
  TQVTaxReceiptVoidForm dialog(this);
  dialog.DisplayData(*rules);
  int answer = QDialog::Rejected;
  {
    // The clerk types the comment and reason under the ordinary cursor.
    TModalCursorScope modal;
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) {
    // Any answer but acceptance ends here, a plain cancel included, and the list is not read
    // again.
    dialog.RaiseVoidError();
    return;
  }
  // -1 means that no receipt was returned; the row saved by SavePosition then stays the one to
  // select.
  if (dialog.frameVoid->ReturnedReceiptID() != -1) SavedRowKey = Variant(dialog.frameVoid->ReturnedReceiptID());
  // Copied before the reload, which may replace the rules object; the rules pointer must not be
  // used after it.
  const std::vector<std::string> reversals = rules->Reversals();
  // The saved page read again, with the reversing receipt selected when it is on it.
  ReloadAfterToolWindowUpdate();
  // The reversing receipt may be on another page: its number is said whatever the page.
  if (!reversals.empty()) {
    std::string text;
    // One reversal per line, with no line break before the first.
    for (const std::string& reversal : reversals) text += (text.empty() ? "" : "\n") + reversal;
    TModalCursorScope modal;
    MsgDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0);
  }
}

void TQVTaxReceiptForm::btnPrintClick() {
  // Prints the receipt the service holds, which is the one shown in the detail. The conditions are
  // checked here too, so a call that does not come from the button ends quietly when there is
  // nothing to print.
  TTaxReceiptBusinessRules* rules = ReceiptService()->GetTaxReceiptBusinessRules();
  if (!FormPrints() || !rules || !rules->Receipt()) return;
  FormPrints()->PrintReceiptFormForIDs(std::to_string(rules->Receipt()->GetTaxreceiptid()), 0);
}
