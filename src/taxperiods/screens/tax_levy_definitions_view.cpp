/*
 * Lists the levies of one tax period and lets a clerk edit the chosen one on tabs for general
 * data, restrictions, parcel ranges and accounts. ShowRow sets the period, unit and village,
 * LoadTaxes lists the levies that apply, and choosing a line fills the controls through LoadTax.
 * An edit starts with BeginEdit or NewLevy, then EnableControls unlocks the controls, and SaveTax
 * writes the open page only. The controls hold the edited values: a blank edtTaxID marks a levy
 * not yet stored, and FCurrentMethod and FCurrentAuthority keep stored codes that the combos may
 * no longer offer.
 */
#include "taxperiods/screens/tax_levy_definitions_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <any>

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "data/models/prefixed_tables/qv_taxesdistricts.h"
#include "data/models/views/view_taxcalcmethods.h"
#include "data/models/views/view_taxes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ground/db/field.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/screens/tax_period_unit_header_frame.h"
#include "taxperiods/screens/tax_roll_combos.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/levies/tax.h"
#include "taxrules/rules/levies/tax_business_rules.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/reference/exemption_rows.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/latin1_text.h"

namespace {

const char* const AllAuthorities = "All Authorities";
const char* const NoDistrict = "None";
const char* const SpecialCategory = "SPECIAL";
// Hidden column with the key of a stored range. It is blank on a line the clerk added, and
// ReadRanges turns that into 0.
const int RangeKeyColumn = 2;

// The items a restriction category offers: the SQL after the selected code
// and text columns; TAXEXTYPE reads the active exemptions instead.
struct TCategorySource {
  const char* Key;
  // Blank for a category that is not read by SQL; CategoryItems tests this field, not the key, to
  // tell the two apart.
  const char* CodeColumn;
  // CategoryItems puts "select", the code column and UIDESCRIPTION in front, so a view named here
  // must have a UIDESCRIPTION column.
  const char* Tail;
};

// A new category needs a line here. Without one CategoryItems returns nothing, and the levy's
// stored restrictions of that category show by their bare codes. SCHOOL and DEBTSCHOOL read the
// same view but remain separate categories.
const TCategorySource CategorySources[] = {
    {"TAXUNIT", "TAXUNIT", "from View_TaxUnits WHERE TaxUnit <>  '000'  Order by TaxUnit"},
    {"SCHOOL", "SCHOOLDISTRICT", "from View_Schools WHERE SchoolDistrict <>  '00000'  Order by SchoolDistrict"},
    {"DEBTSCHOOL", "SCHOOLDISTRICT", "from View_Schools WHERE SchoolDistrict <>  '00000'  Order by SchoolDistrict"},
    {"ISD", "ISDISTRICT", "from View_IntermediateSchools WHERE IsDistrict <>  '00'  Order by IsDistrict"},
    {"VILLAGE", "VILLAGECODE", " from view_villages order by villagecode"},
    {"SPECIAL", "DISTRICTCODE", " from view_districtcodes order by districtcode"},
    {"PROPTYPE", "PROPERTYTYPE", " from view_propertytypes order by propertytype"},
    {"TAXEXTYPE", "", ""},
    {"TIFACODE", "TIFACODE", " from view_TIFAS order by tifacode"},
    {"PROPCLASS", "PROPERTYCLASS", "from VIEW_CLASSES WHERE PropertyClass <>  '000'  Order by PropertyClass"},
};

struct TCodeItem {
  std::string Code, Text;
};

// Returns the items in the order of their source. A category that is not in the table gives an
// empty vector, not an error.
std::vector<TCodeItem> CategoryItems(const std::string& category) {
  std::vector<TCodeItem> items;
  for (const TCategorySource& source : CategorySources) {
    if (category != source.Key) continue;
    if (!*source.CodeColumn) {
      TCachedTaxesExemptions exemptions;
      TCustomModels& active = exemptions.GetActiveExemptions();
      for (int i = 0; i < active.Count(); ++i) {
        const auto& row = static_cast<const TCustomTaxesexemption&>(*active.GetItem(i));
        // The numeric ID serves as the code, so an exemption with ID 12 is kept and matched as the
        // text "12", while the clerk sees its own code and description.
        items.push_back({std::to_string(row.GetTaxexemptionid()),
                         row.GetTaxexemptioncode() + " - " + row.GetDescription()});
      }
      return items;
    }
    std::unique_ptr<db::Statement> query = Storage()->GetNewQuery();
    // Each code column is renamed to CODE, so that one loop can read every view.
    query->SetSql(std::string("select ") + source.CodeColumn + " as CODE, UIDESCRIPTION " + source.Tail);
    // The code is trimmed because PopulateCategory compares it with a trimmed district code.
    // Padding would make a stored restriction look as if its code were gone from the table.
    for (query->Execute(); !query->Eof(); query->Next())
      items.push_back({Trim(query->FieldByName("CODE").AsString()), query->FieldByName("UIDESCRIPTION").AsString()});
    query->Close();
    return items;
  }
  return items;
}

// The caption gets the control's parent, so the control must have one already. The caption always
// lands in column 0, where the constructor later fetches two of them by position.
QWidget* Labelled(QGridLayout* grid, int row, const char* caption, QWidget* control, int span = 1) {
  grid->addWidget(new QLabel(QString::fromLatin1(caption), control->parentWidget()), row, 0);
  grid->addWidget(control, row, 1, 1, span);
  return control;
}

template <class TControl>
TControl* Named(TControl* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QLineEdit* TextEdit(QWidget* parent, const char* name, int maxLength, bool upper = false) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaxLength(maxLength);
  if (upper)
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
      // textEdited reports typing only, so this setText does not call the handler again. The
      // comparison skips text already in capitals, since setText would needlessly move the cursor
      // to the end.
      if (text != text.toUpper()) edit->setText(text.toUpper());
    });
  return edit;
}

QCheckBox* Flag(QWidget* parent, const char* name, const char* caption) {
  return Named(new QCheckBox(QString::fromLatin1(caption), parent), name);
}

QTableWidget* RangeGrid(QWidget* parent, const char* name) {
  auto* grid = Named(new QTableWidget(0, 3, parent), name);
  grid->setHorizontalHeaderLabels({QStringLiteral("Beginning"), QStringLiteral("Ending"), QStringLiteral("Key")});
  grid->setColumnHidden(RangeKeyColumn, true);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

// A cell that was never filled has no item at all, as on the new-row line, and counts as blank.
std::string CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? Trim(ToLatin1(item->text())) : std::string();
}

// A parcel number equal to the blank parcel number counts as blank.
std::string ParcelOrBlank(const std::string& text) {
  // CellText hands over trimmed text, so the system's blank number has to be trimmed too or the
  // two would not match.
  return text == Trim(gGlobalSysOption.GetBlankParcelNbr()) ? std::string() : text;
}

// The new-row line (the last row) reads its caption across both columns
// until the clerk is on it or it holds a value.
void ShowNewRowCaption(QTableWidget* grid) {
  // Old spans go first, so that a line that is no longer the last, or that now holds a value,
  // shows its two cells again.
  grid->clearSpans();
  const int row = grid->rowCount() - 1;
  if (row < 0 || grid->currentRow() == row) return;
  // The span of two columns is also the sign by which TParcelRangeDelegate knows that it has to
  // draw the caption.
  if (ParcelOrBlank(CellText(grid, row, 0)).empty() && ParcelOrBlank(CellText(grid, row, 1)).empty())
    grid->setSpan(row, 0, 1, 2);
}

// The beginning and ending of a parcel range are typed under the partial
// parcel-number mask; Tab from a blank ending may leave the grid.
class TParcelRangeDelegate : public QStyledItemDelegate {
 public:
  // The grid owns the delegate, so FGrid stays valid for as long as the delegate is in use. The
  // two callbacks come from the view: one tells whether Tab may leave the grid, the other moves
  // the focus on.
  TParcelRangeDelegate(QTableWidget* grid, QString newRowCaption, std::function<bool()> onBlankEnding,
                       std::function<void()> leave)
      : QStyledItemDelegate(grid),
        FGrid(grid),
        FNewRowCaption(std::move(newRowCaption)),
        FOnBlankEnding(std::move(onBlankEnding)),
        FLeave(std::move(leave)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    TQORMaskEdit* edit = NewPartialParcelNbrEdit(parent, index.column() == 0 ? "edtBeginParcelNbr" : "edtEndParcelNbr");
    edit->setFrame(false);
    // The column is sized for the mask; the edit takes the cell.
    edit->setMinimumWidth(0);
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The cast here and the one in setModelData rely on createEditor making a TQORMaskEdit for
    // each cell; a different editor type has to be changed in all three.
    ShowParcelNbr(*static_cast<TQORMaskEdit*>(editor), ToLatin1(index.data().toString()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, ToQString(TypedParcelNbr(*static_cast<TQORMaskEdit*>(editor))));
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Draws the caption only while ShowNewRowCaption has spanned the last row. The caption is
    // never stored in a cell, so ReadRanges cannot take it for a parcel number.
    if (index.column() != 0 || index.row() != FGrid->rowCount() - 1 || FGrid->columnSpan(index.row(), 0) != 2) return;
    option->text = FNewRowCaption;
    // An empty cell comes without this feature, and the style would then leave the text out.
    option->features |= QStyleOptionViewItem::HasDisplay;
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Plain Tab only; with a modifier held, the key goes on to the base class.
      if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
        // The typed text must reach the cell first, because FOnBlankEnding reads the cells and not
        // the open editor.
        emit commitData(editor);
        if (FOnBlankEnding()) {
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          FLeave();
          // Returning true ends the key here; the base class would close the editor and move on to
          // the next cell.
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

 private:
  QTableWidget* FGrid;
  QString FNewRowCaption;
  std::function<bool()> FOnBlankEnding;
  std::function<void()> FLeave;
};

// Shows five decimals, as edtMillageRate is set up for: a rate of 6.5 reads 6.50000.
std::string MillageText(double rate) {
  return QString::number(rate, 'f', 5).toStdString();
}

// Empty when no item is chosen, even if an editable combo shows typed text. MethodCode and SaveTax
// add their own fall-back for that case.
std::string ComboKey(const QComboBox* combo) {
  return combo->currentIndex() >= 0 ? KeyValueForComboBox(combo) : std::string();
}

}  // namespace

TQVTaxLevyDefinitionsView::TQVTaxLevyDefinitionsView(QWidget* parent)
    : QWidget(parent), FRules(std::make_unique<TTaxBusinessRules>()), FMethods(std::make_unique<TStringList>()) {
  setObjectName(QStringLiteral("QVTaxLevyDefinitionsView"));
  // A failed rule names its database column, and FocusColumn takes the clerk to the matching
  // control.
  FRules->OnSetFocusCntrlOnError = [this](TTaxBusinessRules&, const std::string& column) { FocusColumn(column); };
  frameHeader = new TVNSTaxPeriodUnitHeaderFrame(this);
  pgcLevies = Named(new QTabWidget(this), "pgcLevies");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frameHeader);
  layout->addWidget(pgcLevies, 1);

  auto* listPage = new QWidget(pgcLevies);
  cbAuthorityFilter = NewTaxRollCombo(listPage, "cbAuthorityFilter", 0, false);
  lvLevies = Named(new QTreeWidget(listPage), "lvLevies");
  lvLevies->setRootIsDecorated(false);
  lvLevies->setHeaderLabels({QStringLiteral("Tax Code"), QStringLiteral("Tax Description"),
                             QStringLiteral("Calculation Method"), QStringLiteral("Rate")});
  auto* listLayout = new QGridLayout(listPage);
  Labelled(listLayout, 0, "Authority:", cbAuthorityFilter);
  listLayout->addWidget(lvLevies, 1, 0, 1, 3);
  listLayout->setColumnStretch(2, 1);
  // Alt+L opens the roll-out list from its header.
  pgcLevies->addTab(listPage, QStringLiteral(" Lev&y List          "));

  auto* general = new QWidget(pgcLevies);
  auto* grid = new QGridLayout(general);
  edtTaxID = TextEdit(general, "edtTaxID", 12);
  // Never shown: it holds the ID of the loaded levy as text, which SaveTax, PopulateCategory and
  // CheckTaxCodeUnique read back. Blank means a levy without an ID yet.
  edtTaxID->hide();
  edtTaxCode = TextEdit(general, "edtTaxCode", 8, true);
  edtDescription = TextEdit(general, "edtLevyDescription", 25);
  edtReportTitle = TextEdit(general, "edtReportTitle", 13);
  edtAltCode = TextEdit(general, "edtAltCode", 10);
  cbMethod = NewTaxRollCombo(general, "cbMethod", 40, true);
  lblRate = new QLabel(QStringLiteral("Millage Rate:"), general);
  edtMillageRate = NewRateEdit(general, "edtMillageRate", 5, false);
  edtFlatRate = Named(new TQORTestCurrencyEditv3(general), "edtFlatRate");
  cbAuthority = NewTaxRollCombo(general, "cbAuthority", 10, true);
  cbDisburseTo = NewTaxRollCombo(general, "cbDisburseTo", 0, false);
  cbDistrict = NewTaxRollCombo(general, "cbDistrict", 0, false);
  cbAdminFee = Flag(general, "cbAdminFee", "Admin Fee");
  cbTIFA = Flag(general, "cbTIFA", "TIFA Distribution");
  cbIFTCFT = Flag(general, "cbIFTCFT", "IFT/CFT Full Rate");
  cbPenalty = Flag(general, "cbPenalty", "Penalty");
  cbInterest = Flag(general, "cbInterest", "Interest");
  cbRenZone = Flag(general, "cbRenZone", "RenZone Exemption");
  cbDiscount = Flag(general, "cbDiscount", "Discount");
  // Hidden, but still filled by LoadTax and read by SaveTax, so a stored discount flag survives an
  // edit.
  cbDiscount->hide();
  // Kept on the page, never shown: no levy field behind it.
  cbDevelopmentalExemption = Flag(general, "cbDevelopmentalExemption", "Developmental Exemption");
  cbDevelopmentalExemption->hide();
  memoNotes = Named(new QPlainTextEdit(general), "memoNotes");
  memoNotes->setMaximumHeight(70);
  memoNotes->setTabChangesFocus(true);
  Labelled(grid, 0, "Tax Code:", edtTaxCode);
  Labelled(grid, 1, "Tax Desc:", edtDescription);
  Labelled(grid, 2, "Report Title:", edtReportTitle);
  Labelled(grid, 3, "Alt. Code:", edtAltCode);
  Labelled(grid, 4, "Calculation Method:", cbMethod);
  grid->addWidget(lblRate, 5, 0);
  // Both rate edits share one grid cell, since SetMethodRestrictions shows at most one of them at
  // a time.
  auto* rates = new QHBoxLayout;
  rates->addWidget(edtMillageRate);
  rates->addWidget(edtFlatRate);
  grid->addLayout(rates, 5, 1);
  Labelled(grid, 6, "Authority:", cbAuthority);
  Labelled(grid, 7, "Disburse to:", cbDisburseTo);
  Labelled(grid, 8, "District Multiplier:", cbDistrict);
  // Labelled returns the control and not its caption, so the caption is fetched from its cell. Row
  // 8 must match the call above if the rows are moved.
  lblDistrict = static_cast<QLabel*>(grid->itemAtPosition(8, 0)->widget());
  auto* flags = new QVBoxLayout;
  for (QCheckBox* box : {cbAdminFee, cbTIFA, cbIFTCFT}) flags->addWidget(box);
  flags->addWidget(new QLabel(QStringLiteral("Subject To"), general));
  for (QCheckBox* box : {cbPenalty, cbInterest, cbRenZone}) flags->addWidget(box);
  flags->addStretch(1);
  grid->addLayout(flags, 0, 2, 9, 1);
  Labelled(grid, 9, "   Notes:", memoNotes, 2);
  grid->setRowStretch(10, 1);
  pgcLevies->addTab(general, QStringLiteral("&General"));

  auto* restrictions = new QWidget(pgcLevies);
  grid = new QGridLayout(restrictions);
  cbCategory = NewTaxRollCombo(restrictions, "cbCategory", 0, false);
  lbAvailable = Named(new QListWidget(restrictions), "lbAvailable");
  lbInclude = Named(new QListWidget(restrictions), "lbInclude");
  lbExclude = Named(new QListWidget(restrictions), "lbExclude");
  btnInclude = Named(new QPushButton(QStringLiteral("Include >"), restrictions), "btnInclude");
  btnExclude = Named(new QPushButton(QStringLiteral("Exclude >"), restrictions), "btnExclude");
  btnRemove = Named(new QPushButton(QStringLiteral("< Remove"), restrictions), "btnRemove");
  cbAllRequired = Flag(restrictions, "cbAllRequired", "All Required");
  memoSummary = Named(new QPlainTextEdit(restrictions), "memoSummary");
  memoSummary->setReadOnly(true);
  grid->addWidget(new QLabel(QStringLiteral("Category:"), restrictions), 0, 0);
  grid->addWidget(cbCategory, 0, 1);
  grid->addWidget(cbAllRequired, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Available Items:"), restrictions), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Include:"), restrictions), 1, 3);
  grid->addWidget(lbAvailable, 2, 0, 4, 2);
  grid->addWidget(btnInclude, 2, 2);
  grid->addWidget(btnExclude, 3, 2);
  grid->addWidget(btnRemove, 4, 2);
  grid->addWidget(lbInclude, 2, 3, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Exclude:"), restrictions), 4, 3);
  grid->addWidget(lbExclude, 5, 3);
  grid->addWidget(new QLabel(QStringLiteral("Summary of Restrictions:"), restrictions), 6, 0);
  grid->addWidget(memoSummary, 7, 0, 1, 4);
  // Alt+C is Cancel's and Alt+R the Reports tab's.
  pgcLevies->addTab(restrictions, QStringLiteral("Res&trictions"));

  auto* parcels = new QWidget(pgcLevies);
  grid = new QGridLayout(parcels);
  grdInclude = RangeGrid(parcels, "grdInclude");
  grdExclude = RangeGrid(parcels, "grdExclude");
  {
    // Each parcel column is wide enough for the whole mask.
    std::unique_ptr<TQORMaskEdit> sample(NewPartialParcelNbrEdit(nullptr, "edtSampleParcelNbr"));
    const int width = sample->minimumWidth();
    const std::pair<QTableWidget*, const char*> grids[] = {
        {grdInclude, "Click here to add a new parcel range to include"},
        {grdExclude, "Click here to add a new parcel range to exclude"}};
    for (const auto& [ranges, caption] : grids) {
      ranges->setItemDelegate(new TParcelRangeDelegate(
          ranges, QString::fromLatin1(caption), [this, ranges] { return OnBlankEnding(ranges); },
          [this, ranges] { LeaveRanges(ranges); }));
      for (int column = 0; column < 2; ++column)
        ranges->setColumnWidth(column, std::max(ranges->columnWidth(column), width));
      // The delegate sees Tab only while a cell editor is open; this filter catches it when the
      // grid itself has the focus.
      ranges->installEventFilter(this);
      // Stepping onto the last line must remove its caption so that both cells can be used, and
      // stepping off a blank one brings it back.
      connect(ranges, &QTableWidget::currentCellChanged, this, [ranges] { ShowNewRowCaption(ranges); });
    }
  }
  grid->addWidget(new QLabel(QStringLiteral("Parcel Ranges to Include:"), parcels), 0, 0);
  grid->addWidget(grdInclude, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Parcel Ranges to Exclude:"), parcels), 0, 1);
  grid->addWidget(grdExclude, 1, 1);
  pgcLevies->addTab(parcels, QStringLiteral("&Parcels Incl./Excl."));

  auto* accounts = new QWidget(pgcLevies);
  grid = new QGridLayout(accounts);
  // Read once per view, so a changed account format shows up only in a view built later. Without a
  // format the edits stay unmasked.
  const std::string mask = TCachedSysOption().ReadOption("JX.GL.ExportAcctNbrFormat", "");
  // Holds the addresses of the member pointers, so that the loop can create each edit and store it
  // in its member. The order has to agree with the captions and with the grid rows, as row 3 is
  // hidden below.
  TQORMaskEdit** edits[] = {&edtTaxAccount, &edtPenaltyAccount, &edtInterestAccount, &edtDiscountAccount};
  const char* captions[] = {"Tax Payment:", "Penalty:", "Interest:", "Discount:"};
  for (int i = 0; i < 4; ++i) {
    *edits[i] = new TQORMaskEdit(accounts);
    (*edits[i])->setObjectName(QStringLiteral("edtLevyAccount%1").arg(i));
    if (!mask.empty()) (*edits[i])->SetEditMask(mask);
    Labelled(grid, i, captions[i], *edits[i]);
  }
  // The discount account is kept but not shown.
  edtDiscountAccount->hide();
  grid->itemAtPosition(3, 0)->widget()->hide();
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(2, 1);
  pgcLevies->addTab(accounts, QStringLiteral("GL Acco&unts"));

  connect(lvLevies, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!current) return;
    // LoadTax copies the values into the controls and keeps no pointer to the levy, so the object
    // read here need not outlive this statement.
    LoadTax(ReadLevy(current->data(0, Qt::UserRole).toInt()).get());
  });
  // Reacts to the clerk's choice only; LoadComboBoxes can refill the filter and set its index
  // without reloading the levies.
  connect(cbAuthorityFilter, &QComboBox::activated, this, [this] {
    LoadTaxes();
    if (OnListChanged) OnListChanged();
  });
  // Unlike activated, this signal also fires for changes made by code, which is why LoadTax and
  // LoadComboBoxes block it while they set the method.
  connect(cbMethod, &QComboBox::currentIndexChanged, this, [this] { SetMethodRestrictions(FEditing); });
  connect(cbCategory, &QComboBox::currentIndexChanged, this, [this] { PopulateCategory(); });
  connect(pgcLevies, &QTabWidget::currentChanged, this, [this](int index) {
    // A refused change leaves FShownPage at the old page. If the old tab is then set again, that
    // signal stops here instead of asking CanChangePage a second time.
    if (index == FShownPage) return;
    if (CanChangePage && !CanChangePage()) return;
    FShownPage = index;
    // LoadTax fills the restriction lists only while their page is open, so they are read for the
    // current levy when the clerk arrives.
    if (index == PageRestrictions) PopulateCategory();
  });
  connect(btnInclude, &QPushButton::clicked, this, [this] { MoveItem(lbAvailable, lbInclude); });
  connect(btnExclude, &QPushButton::clicked, this, [this] { MoveItem(lbAvailable, lbExclude); });
  // FTrackedList is the include or exclude list last clicked or last moved into, and Remove takes
  // the current item of that list.
  connect(btnRemove, &QPushButton::clicked, this, [this] {
    if (FTrackedList) MoveItem(FTrackedList, lbAvailable);
  });
  connect(lbAvailable, &QListWidget::itemDoubleClicked, this, [this] {
    // Sends the item to the list in use, so that several codes can be excluded in a row by
    // double-clicks. Until a list is tracked, the item is included.
    if (FEditing) MoveItem(lbAvailable, FTrackedList ? FTrackedList : lbInclude);
  });
  for (QListWidget* list : {lbInclude, lbExclude}) {
    connect(list, &QListWidget::itemClicked, this, [this, list] { FTrackedList = list; });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list] {
      FTrackedList = list;
      if (FEditing) MoveItem(list, lbAvailable);
    });
  }
  connect(cbMethod, &TQORTestCustomComboBox::OnExit, this, [this] {
    CheckComboExit(cbMethod, "This is not a valid calculation method. Please enter a valid record from the drop down.");
  });
  connect(cbAuthority, &TQORTestCustomComboBox::OnExit, this, [this] {
    CheckComboExit(cbAuthority, "This is not a valid authority code. Please enter a valid record from the drop down.");
  });
  connect(edtTaxCode, &QLineEdit::editingFinished, this, [this] { CheckTaxCodeUnique(); });
  for (QTableWidget* ranges : {grdInclude, grdExclude})
    connect(ranges, &QTableWidget::cellChanged, this, [ranges](int row, int column) {
      // A beginning alone is a range of one parcel.
      if (column == 0 && ParcelOrBlank(CellText(ranges, row, 1)).empty() &&
          !ParcelOrBlank(CellText(ranges, row, 0)).empty()) {
        // Keeps setItem from raising cellChanged inside this handler. Typing 100 as the beginning
        // gives the range 100 to 100, while an ending that is already there is kept.
        const QSignalBlocker blocker(ranges);
        ranges->setItem(row, 1, new QTableWidgetItem(ranges->item(row, 0)->text()));
      }
      // A value typed in the last line makes it a real range, so another blank line is added. The
      // other code counts on the last row being the new-row line.
      if (row == ranges->rowCount() - 1 && !ParcelOrBlank(CellText(ranges, row, column)).empty()) {
        const QSignalBlocker blocker(ranges);
        ranges->insertRow(ranges->rowCount());
      }
      ShowNewRowCaption(ranges);
    });
}

TQVTaxLevyDefinitionsView::~TQVTaxLevyDefinitionsView() = default;

// Refills every combo and the method texts in FMethods. LoadTaxes and LoadTax take their method
// texts from there, so this has to run before levies are shown.
void TQVTaxLevyDefinitionsView::LoadComboBoxes() {
  const std::string authorityFilter = ComboText(cbAuthorityFilter);
  FMethods->Clear();
  {
    const QSignalBlocker blocker(cbMethod);
    cbMethod->Clear();
    TViewTaxcalcmethods* methods = Storage()->TViewTaxcalcmethods_ByCreateAll();
    for (int i = 0; methods && i < methods->Count(); ++i) {
      const TCustomViewTaxcalcmethod& method = *methods->GetItem(i);
      const std::string text = method.GetCalculationmethod() + " - " + method.GetDescription();
      FMethods->SetValue(method.GetCalculationmethod(), text);
      // The combo does not offer method A, and LoadTaxes leaves such levies out, but its text is
      // still kept in FMethods.
      if (method.GetCalculationmethod() != "A") cbMethod->AddItemValuePair(text, method.GetCalculationmethod());
    }
  }
  TStringList display, codes, descriptions;
  LoadTaxAuthorities(&display, &codes, false);
  cbAuthority->Clear();
  cbAuthorityFilter->Clear();
  // The empty key means no filter: LoadTaxes adds an authority condition only when there is a key.
  cbAuthorityFilter->AddItemValuePair(AllAuthorities, "");
  for (int i = 0; i < codes.Count(); ++i) {
    cbAuthority->AddItemValuePair(codes[i], codes[i]);
    cbAuthorityFilter->AddItemValuePair(codes[i], codes[i]);
  }
  // The filter's choice was saved by its text, because clearing the combo loses the index. If that
  // authority is no longer listed, the filter returns to the first item, all authorities.
  const int kept = cbAuthorityFilter->IndexOfText(authorityFilter);
  cbAuthorityFilter->setCurrentIndex(kept >= 0 ? kept : 0);
  LoadDisbursesTo(&descriptions, &codes);
  cbDisburseTo->Clear();
  for (int i = 0; i < codes.Count(); ++i) cbDisburseTo->AddItemValuePair(descriptions[i], codes[i]);
  LoadTaxDistrictCodes(&descriptions, &codes);
  cbDistrict->Clear();
  // This item's empty key is what makes SaveTax store the levy without a district multiplier.
  cbDistrict->AddItemValuePair(NoDistrict, "");
  for (int i = 0; i < codes.Count(); ++i) cbDistrict->AddItemValuePair(codes[i], codes[i]);
  LoadTaxDistrictCategories(&display, &codes, &descriptions);
  // Blocked because each index change would run PopulateCategory, which reads the database and
  // fills the lists.
  const QSignalBlocker blocker(cbCategory);
  cbCategory->Clear();
  for (int i = 0; i < codes.Count(); ++i) cbCategory->AddItemValuePair(descriptions[i], codes[i]);
  cbCategory->setCurrentIndex(-1);
}

// If a category was chosen, the change of index runs PopulateCategory, which empties the lists and
// the summary and then stops at the missing key.
void TQVTaxLevyDefinitionsView::ClearCategory() {
  cbCategory->setCurrentIndex(-1);
}

// A null row blanks the period, upon which LoadTaxes clears both the list and the levy. Unit and
// village are trimmed because LoadTaxes tests them for being empty; a code of blanks only would
// add a condition that is not wanted.
void TQVTaxLevyDefinitionsView::ShowRow(const TTaxPeriodUnit* row) {
  FTaxPeriod = row ? row->GetTaxperiod() : "";
  FTaxUnit = row ? Trim(row->GetTaxunit()) : "";
  FVillageCode = row ? Trim(row->GetVillagecode()) : "";
  frameHeader->DisplayData(row);
  if (cbAuthorityFilter->currentIndex() < 0) cbAuthorityFilter->setCurrentIndex(0);
  LoadTaxes();
}

void TQVTaxLevyDefinitionsView::LoadTaxes() {
  {
    // Keeps lines that are about to go from becoming current and being loaded while the list is
    // cleared.
    const QSignalBlocker blocker(lvLevies);
    lvLevies->clear();
  }
  if (FTaxPeriod.empty()) {
    ClearLevy();
    return;
  }
  // The condition grows in steps: the period, the authority if one is chosen, then the reach. A
  // row with neither unit nor village gets no reach condition, so the period's levies are listed
  // without regard to restrictions.
  std::string where = "taxperiod=" + TSystaxperiodDomain_AsSqlString(FTaxPeriod) + " and (CALCULATIONMETHOD <> 'A')";
  const std::string authority = ComboKey(cbAuthorityFilter);
  if (!authority.empty()) where += " and (authoritycode = " + QuotedSqlText(authority, 10) + ")";
  // DOIT is "N" for a levy whose unit or village restrictions leave the row out.
  const std::string applies = " and ('N' not in (select doit from TAX_LEVY_REACH.JX_TBILL_TAX_CODES(view_taxes.taxid, ";
  // The database routine takes a unit or a village, with null for the other one. When the row has
  // both, the unit decides.
  if (!FTaxUnit.empty())
    where += applies + TSystaxunitcodeDomain_AsSqlString(FTaxUnit) + ", null)))";
  else if (!FVillageCode.empty())
    where += applies + "null, " + TSysvillagecodeDomain_AsSqlString(FVillageCode) + ")))";
  TViewTaxes* levies = Storage()->TViewTaxes_ByCreateSQL(" from VIEW_TAXES where " + where + " order by uitaxcode");
  {
    // Nothing is loaded while lines are being added; the choice of the first line at the end does
    // that once.
    const QSignalBlocker blocker(lvLevies);
    for (int i = 0; levies && i < levies->Count(); ++i) {
      const TCustomViewTax& levy = *levies->GetItem(i);
      auto* item = new QTreeWidgetItem(lvLevies);
      // The selection handler reads this ID to find the levy, so it does not depend on the texts
      // shown.
      item->setData(0, Qt::UserRole, levy.GetTaxid());
      item->setText(0, ToQString(levy.GetUitaxcode()));
      item->setText(1, ToQString(levy.GetDescription()));
      item->setText(2, ToQString(FMethods->Values(levy.GetCalculationmethod())));
      const std::string method = levy.GetCalculationmethod();
      std::string rate;
      // Methods F and C show an amount, such as $12.50, S shows nothing, and the others show the
      // millage rate.
      if (method == "F" || method == "C")
        rate = "$" + levy.GetFlatrate().ToFixed(2);
      else if (method != "S")
        rate = MillageText(levy.GetMillagerate());
      item->setText(3, ToQString(rate));
    }
  }
  if (lvLevies->topLevelItemCount() == 0) {
    ClearLevy();
    return;
  }
  for (int column = 0; column < 4; ++column) lvLevies->resizeColumnToContents(column);
  // Choosing the first line fires currentItemChanged, which loads that levy, so the signal blocker
  // above must have ended by now.
  lvLevies->setCurrentItem(lvLevies->topLevelItem(0));
}

int TQVTaxLevyDefinitionsView::LevyCount() const {
  return lvLevies->topLevelItemCount();
}

std::string TQVTaxLevyDefinitionsView::SelectedTaxCode() const {
  const QTreeWidgetItem* item = lvLevies->currentItem();
  return item ? ToLatin1(item->text(0)) : std::string();
}

// The code has to match exactly. Setting the current line also loads the levy; when no line
// matches, the levy shown before stays.
void TQVTaxLevyDefinitionsView::SelectLevy(const std::string& taxCode) {
  for (int i = 0; i < lvLevies->topLevelItemCount(); ++i)
    if (ToLatin1(lvLevies->topLevelItem(i)->text(0)) == taxCode) {
      lvLevies->setCurrentItem(lvLevies->topLevelItem(i));
      lvLevies->scrollToItem(lvLevies->topLevelItem(i));
      return;
    }
}

// Steps of -2 and 2 mean the first and the last levy, other values count from the current line,
// and the target is held within the list. With five levies and index 4 chosen, a step of 1 gives 5
// and is cut back to 4.
void TQVTaxLevyDefinitionsView::MoveLevy(int step) {
  const int count = LevyCount();
  if (count == 0) return;
  const int index = lvLevies->currentIndex().row();
  int target = step == -2 ? 0 : step == 2 ? count - 1 : index + step;
  target = std::max(0, std::min(count - 1, target));
  lvLevies->setCurrentItem(lvLevies->topLevelItem(target));
}

void TQVTaxLevyDefinitionsView::ClearLevy() {
  LoadTax(nullptr);
}

// Clears first and then fills, so nothing of the previous levy stays in a text field or grid. With
// null it stops after clearing and leaves the check boxes and the authority and disburse-to combos
// alone; NewLevy sets those through SetNewLevyValues.
void TQVTaxLevyDefinitionsView::LoadTax(const TTax* levy) {
  edtMillageRate->clear();
  edtFlatRate->clear();
  for (QLineEdit* edit : {edtTaxID, edtTaxCode, edtDescription, edtReportTitle, edtAltCode,
                          static_cast<QLineEdit*>(edtTaxAccount), static_cast<QLineEdit*>(edtPenaltyAccount),
                          static_cast<QLineEdit*>(edtInterestAccount), static_cast<QLineEdit*>(edtDiscountAccount)})
    edit->clear();
  memoNotes->clear();
  for (QTableWidget* ranges : {grdInclude, grdExclude}) ShowRanges(ranges, TStringList());
  FCurrentMethod.clear();
  {
    // The controls are only half changed at this point, so SetMethodRestrictions is held back and
    // run once at the end.
    const QSignalBlocker blocker(cbMethod);
    cbMethod->setCurrentIndex(-1);
  }
  if (levy) {
    edtTaxID->setText(QString::number(levy->GetTaxid()));
    edtTaxCode->setText(ToQString(levy->GetUitaxcode()));
    edtDescription->setText(ToQString(levy->GetDescription()));
    edtReportTitle->setText(ToQString(levy->GetReporttitle()));
    edtAltCode->setText(ToQString(levy->GetAlternateuitaxcode()));
    FCurrentMethod = levy->GetCalculationmethod();
    {
      const QSignalBlocker blocker(cbMethod);
      SetComboKeyValue(cbMethod, FCurrentMethod);
      // A method the list does not offer (one no longer used) still shows.
      if (cbMethod->currentIndex() < 0) cbMethod->setEditText(ToQString(FMethods->Values(FCurrentMethod)));
    }
    edtMillageRate->SetFloatValue(levy->GetMillagerate());
    edtFlatRate->SetCurrencyValue(levy->GetFlatrate());
    FCurrentAuthority = levy->GetAuthoritycode();
    SetComboKeyValue(cbAuthority, levy->GetAuthoritycode());
    // An authority that the combo no longer offers is shown as plain text, and SaveTax sends that
    // text when no item is chosen.
    if (cbAuthority->currentIndex() < 0) cbAuthority->setEditText(ToQString(levy->GetAuthoritycode()));
    SetComboKeyValue(cbDisburseTo, levy->GetDisburseto());
    cbAdminFee->setChecked(levy->GetSubjectToAdminFee());
    cbIFTCFT->setChecked(levy->GetIftCftFullRate());
    cbTIFA->setChecked(levy->GetSubjectToTIFA());
    cbDiscount->setChecked(levy->GetSubjectToDiscountBool());
    cbRenZone->setChecked(levy->GetSubjectToRenzoneX());
    cbPenalty->setChecked(levy->GetSubjectToPenalty());
    cbInterest->setChecked(levy->GetSubjectToInterest());
    TStringList ranges;
    levy->IncludedParcelRanges(ranges);
    ShowRanges(grdInclude, ranges);
    levy->ExcludedParcelRanges(ranges);
    ShowRanges(grdExclude, ranges);
    SetComboKeyValue(cbDistrict, levy->GetDistrictformultiplier());
    // A blank or unlisted district shows as "None". SetMethodRestrictions, called below, clears
    // the combo again unless the method is F.
    if (cbDistrict->currentIndex() < 0) cbDistrict->setCurrentIndex(0);
    memoNotes->setPlainText(ToQString(levy->GetLevynotes()));
    edtTaxAccount->setText(ToQString(levy->GetTaxaccountnbr()));
    edtPenaltyAccount->setText(ToQString(levy->GetPenaltyaccountnbr()));
    edtInterestAccount->setText(ToQString(levy->GetInterestaccountnbr()));
    edtDiscountAccount->setText(ToQString(levy->GetDiscountaccountnbr()));
  }
  // Comes after edtTaxID is filled, because PopulateCategory reads the levy's ID from it. When
  // another tab is open, the lists wait until the page is shown.
  if (pgcLevies->currentIndex() == PageRestrictions) PopulateCategory();
  frameHeader->lblTitle->setText(ToQString("Levy: " + ToLatin1(edtTaxCode->text())));
  // Runs last, since it takes the method and the tax code from the controls just filled.
  SetMethodRestrictions(false);
}

// Each line has the form beginning=ending with the range's key as its object: "100=200" with key 7
// fills 100 and 200 and puts 7 in the hidden column. The object must hold an int, or any_cast
// throws.
void TQVTaxLevyDefinitionsView::ShowRanges(QTableWidget* grid, const TStringList& ranges) {
  // Without this, the cellChanged handler would copy beginnings and add new-row lines while the
  // stored ranges are being filled in.
  const QSignalBlocker blocker(grid);
  grid->setRowCount(0);
  for (int i = 0; i < ranges.Count(); ++i) {
    grid->insertRow(i);
    grid->setItem(i, 0, new QTableWidgetItem(ToQString(ranges.Names(i))));
    grid->setItem(i, 1, new QTableWidgetItem(ToQString(ranges.ValueFromIndex(i))));
    grid->setItem(i, RangeKeyColumn, new QTableWidgetItem(QString::number(std::any_cast<int>(ranges.Objects(i)))));
  }
  // The new-row line.
  grid->insertRow(grid->rowCount());
  ShowNewRowCaption(grid);
}

// True only in the Ending column of a row whose two cells are both blank. The delegate asks it
// while an editor is open and eventFilter asks it otherwise, so both ways out of the grid follow
// one rule.
bool TQVTaxLevyDefinitionsView::OnBlankEnding(const QTableWidget* grid) const {
  const int row = grid->currentRow();
  return row >= 0 && grid->currentColumn() == 1 && ParcelOrBlank(CellText(grid, row, 0)).empty() &&
         ParcelOrBlank(CellText(grid, row, 1)).empty();
}

// The focus goes from the include grid to the exclude grid, and from there to the Save button if
// there is one and it is enabled, or else to the next control.
void TQVTaxLevyDefinitionsView::LeaveRanges(QTableWidget* grid) {
  if (grid == grdInclude) {
    grdExclude->setFocus(Qt::TabFocusReason);
    return;
  }
  if (FSaveButton && FSaveButton->isEnabled())
    FSaveButton->setFocus(Qt::TabFocusReason);
  else
    focusNextChild();
}

bool TQVTaxLevyDefinitionsView::eventFilter(QObject* watched, QEvent* event) {
  auto* grid = qobject_cast<QTableWidget*>(watched);
  if (grid && (grid == grdInclude || grid == grdExclude) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning true swallows the key, which the table would otherwise use to move to its next
    // cell.
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && OnBlankEnding(grid)) {
      LeaveRanges(grid);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Gives the chosen key or, when the combo shows a text without a chosen item, the stored code.
// That keeps a method no longer offered through an edit, while a blank combo gives an empty code.
std::string TQVTaxLevyDefinitionsView::MethodCode() const {
  const std::string key = ComboKey(cbMethod);
  if (!key.empty()) return key;
  return ComboText(cbMethod).empty() ? std::string() : FCurrentMethod;
}

// Fits the controls to the method: E, H, M and U use the millage rate, C and F the flat rate, and
// any other method shows no rate. It runs when a levy is loaded, when editing starts or ends, and
// when the method changes.
void TQVTaxLevyDefinitionsView::SetMethodRestrictions(bool editable) {
  lblRate->hide();
  edtMillageRate->hide();
  edtFlatRate->hide();
  cbDistrict->hide();
  lblDistrict->hide();
  const std::string method = MethodCode();
  const bool millage = method == "E" || method == "H" || method == "M" || method == "U";
  const bool flat = method == "C" || method == "F";
  if (millage || flat) {
    lblRate->setText(millage ? QStringLiteral("Millage Rate:") : QStringLiteral("Flat Rate:"));
    lblRate->show();
    (millage ? edtMillageRate : edtFlatRate)->show();
    if (editable) {
      edtMillageRate->setReadOnly(!millage);
      edtFlatRate->setReadOnly(!flat);
    }
  }
  // Only method F can have a district multiplier; without a chosen district it starts at "None".
  if (method == "F") {
    cbDistrict->show();
    lblDistrict->show();
    cbDistrict->setEnabled(editable);
    if (cbDistrict->currentIndex() < 0) cbDistrict->setCurrentIndex(0);
  } else {
    cbDistrict->setEnabled(false);
    // Clears the choice as well as locking it, so that SaveTax sends a blank district when the
    // method was changed away from F.
    cbDistrict->setCurrentIndex(-1);
  }
  if (method == "F" || method == "S") {
    // For F and S the flag is unchecked and not merely locked, because SaveTax reads the box
    // whether it is enabled or not.
    cbRenZone->setChecked(false);
    cbRenZone->setEnabled(false);
  } else {
    cbRenZone->setEnabled(editable);
  }
  frameHeader->lblTitle->setText(ToQString("Levy: " + ToLatin1(edtTaxCode->text())));
}

// Lets a blank combo and any listed text pass. For other text it returns the focus and reports the
// message through the application's handler, so nothing is thrown out of the exit event.
void TQVTaxLevyDefinitionsView::CheckComboExit(TQORTestCustomComboBox* combo, const std::string& message) {
  // Leaving for Cancel checks nothing: the edit is dropped.
  if (!FEditing || (LeavingForCancel && LeavingForCancel())) return;
  const std::string text = ComboText(combo);
  if (text.empty() || combo->IndexOfText(text) >= 0) return;
  // The levy's stored method or authority stands, though the list no longer offers it.
  if (combo == cbMethod && text == FMethods->Values(FCurrentMethod)) return;
  if (combo == cbAuthority && !FCurrentAuthority.empty() && text == FCurrentAuthority) return;
  combo->setFocus();
  HandleApplicationException(std::runtime_error(message));
}

void TQVTaxLevyDefinitionsView::CheckTaxCodeUnique() {
  // The code can be changed only on a new levy, because EnableControls keeps it read-only
  // otherwise.
  if (!FEditing || edtTaxCode->isReadOnly()) return;
  bool unique = true;
  std::string message;
  // -1 stands for a levy that has no ID yet, as in SaveTax.
  const int taxID = edtTaxID->text().isEmpty() ? -1 : edtTaxID->text().toInt();
  FRules->IsUITaxCodeUnique(unique, message, Trim(ToLatin1(edtTaxCode->text())), FTaxPeriod, taxID);
  if (unique) return;
  edtTaxCode->clear();
  edtTaxCode->setFocus();
  HandleApplicationException(std::runtime_error(message));
}

// The controls listed are all on the General page, so that page is opened before one of them gets
// the focus. A column that is not listed changes nothing.
void TQVTaxLevyDefinitionsView::FocusColumn(const std::string& column) {
  const std::pair<const char*, QWidget*> controls[] = {{"UITAXCODE", edtTaxCode},       {"DESCRIPTION", edtDescription},
                                                       {"REPORTTITLE", edtReportTitle}, {"AUTHORITYCODE", cbAuthority},
                                                       {"CALCULATIONMETHOD", cbMethod}, {"MILLAGERATE", edtMillageRate},
                                                       {"FLATRATE", edtFlatRate}};
  for (const auto& [name, control] : controls)
    if (column == name) {
      pgcLevies->setCurrentIndex(PageGeneral);
      control->setFocus();
    }
}

// Sorts the category's items into three lists by the levy's stored rows: items without a row are
// available, the rest are included or excluded. Without a levy ID everything is available, and
// without a category the lists stay empty.
void TQVTaxLevyDefinitionsView::PopulateCategory() {
  lbAvailable->clear();
  lbInclude->clear();
  lbExclude->clear();
  memoSummary->clear();
  const std::string category = ComboKey(cbCategory);
  cbAllRequired->setVisible(category == SpecialCategory);
  const std::string taxID = Trim(ToLatin1(edtTaxID->text()));
  if (category.empty()) return;
  std::vector<const TCustomQvTaxesdistrict*> rows;
  TQvTaxesdistricts* found = nullptr;
  if (!taxID.empty()) {
    // The way through stoi puts a plain number into the SQL and not the text as it stands; text
    // that does not start with a number throws.
    found = Storage()->TQvTaxesdistricts_ByCreateSQL(" from QV_TAXESDISTRICTS where TaxID=" + std::to_string(std::stoi(taxID)) +
                                                     " and Category=" + QuotedSqlText(category, 10));
    for (int i = 0; found && i < found->Count(); ++i) rows.push_back(found->GetItem(i));
  }
  // One setting covers the whole category, so the first row's operation speaks for all rows.
  // SaveTax likewise sends a single flag.
  cbAllRequired->setChecked(category == SpecialCategory && !rows.empty() && rows.front()->GetOperation() == "A");
  const auto add = [](QListWidget* list, const std::string& text, const std::string& code) {
    auto* item = new QListWidgetItem(ToQString(text), list);
    item->setData(Qt::UserRole, ToQString(code));
  };
  const auto target = [this](const TCustomQvTaxesdistrict& row) {
    // Whatever is not marked I, in either case, counts as excluded; the summary below follows the
    // same rule.
    return UpperCase(row.GetIncludeorexclude()) == "I" ? lbInclude : lbExclude;
  };
  for (const TCodeItem& item : CategoryItems(category)) {
    auto match = std::find_if(rows.begin(), rows.end(),
                              [&](const TCustomQvTaxesdistrict* row) { return Trim(row->GetDistrictcode()) == item.Code; });
    if (match == rows.end()) {
      add(lbAvailable, item.Text, item.Code);
      continue;
    }
    add(target(**match), item.Text, item.Code);
    // Matched rows are taken out, so that the rows left after the loop are those without an item.
    // With rows 01 and 99 and items 01 and 02, 01 goes to its list, 02 is available and 99
    // remains.
    rows.erase(match);
  }
  // Codes gone from their table still show, by code.
  for (const TCustomQvTaxesdistrict* row : rows) add(target(*row), Trim(row->GetDistrictcode()), Trim(row->GetDistrictcode()));

  std::string summary = "All Restrictions for Levy " + ToLatin1(edtTaxCode->text());
  if (!taxID.empty()) {
    // The summary covers all categories of the levy, so the rows are read again without the
    // category condition.
    TQvTaxesdistricts* all = Storage()->TQvTaxesdistricts_ByCreateSQL(" from QV_TAXESDISTRICTS where TaxID=" +
                                                                       std::to_string(std::stoi(taxID)));
    for (int i = 0; all && i < all->Count(); ++i) {
      const TCustomQvTaxesdistrict& row = *all->GetItem(i);
      // One line per stored row, such as "Include   TAXUNIT=010".
      summary += std::string("\n") + (UpperCase(row.GetIncludeorexclude()) == "I" ? "Include" : "Exclude") + "   " +
                 row.GetCategory() + "=" + row.GetDistrictcode();
    }
  }
  memoSummary->setPlainText(ToQString(summary));
}

// Moves the item itself: takeItem releases it and addItem hands it to the other list, so the code
// in its user data goes along. Nothing is stored until SaveTax, and outside an edit the call does
// nothing.
void TQVTaxLevyDefinitionsView::MoveItem(QListWidget* from, QListWidget* to) {
  if (!FEditing || !from || !to) return;
  QListWidgetItem* item = from->currentItem();
  if (!item) return;
  to->addItem(from->takeItem(from->row(item)));
  // The available list is never tracked, since Remove would then move an item from that list into
  // itself.
  if (to != lbAvailable) FTrackedList = to;
}

// Prepares the edit but unlocks nothing; that is left to EnableControls. On false no edit may
// start. The list page has no fields to edit, so the General page takes its place.
bool TQVTaxLevyDefinitionsView::BeginEdit() {
  if (pgcLevies->currentIndex() == PageList) pgcLevies->setCurrentIndex(PageGeneral);
  if (pgcLevies->currentIndex() == PageRestrictions) {
    // Restrictions are saved one category at a time, and EnableControls locks the category, so it
    // has to be chosen beforehand.
    if (cbCategory->currentIndex() < 0) {
      cbCategory->setFocus();
      MsgDlg("You must select a category before you may edit restrictions.", mtError, {mbOK}, 0);
      return false;
    }
    memoSummary->clear();
  }
  FNewLevy = false;
  FEditedTaxCode = ToLatin1(edtTaxCode->text());
  return true;
}

// The order matters: LoadTax blanks the fields before the defaults go in. FNewLevy has to be set
// before EnableControls, which unlocks the tax code for a new levy only.
void TQVTaxLevyDefinitionsView::NewLevy() {
  pgcLevies->setCurrentIndex(PageGeneral);
  LoadTax(nullptr);
  FNewLevy = true;
  FEditedTaxCode.clear();
  SetNewLevyValues();
}

void TQVTaxLevyDefinitionsView::SetNewLevyValues() {
  edtTaxID->clear();
  // The signal is not blocked here, so a change to M also brings up the millage rate through
  // SetMethodRestrictions.
  SetComboKeyValue(cbMethod, "M");
  FCurrentMethod = "M";
  // Otherwise CheckComboExit would go on accepting the authority of the levy shown before.
  FCurrentAuthority.clear();
  edtMillageRate->SetFloatValue(0);
  edtFlatRate->SetCurrencyValue(Currency());
  cbDistrict->setCurrentIndex(-1);
  cbAuthority->setCurrentIndex(-1);
  cbDisburseTo->setCurrentIndex(-1);
  for (QCheckBox* box : {cbAdminFee, cbPenalty, cbInterest, cbTIFA, cbRenZone}) box->setChecked(true);
  for (QCheckBox* box : {cbIFTCFT, cbDiscount}) box->setChecked(false);
}

// Reverses ShowRanges. Blank rows, the new-row line among them, are skipped, and a missing ending
// takes the beginning. A new row with only 100 becomes "100=100" with key 0, while a stored row
// keeps its key.
void TQVTaxLevyDefinitionsView::ReadRanges(QTableWidget* grid, TStringList& lines) const {
  lines.Clear();
  for (int row = 0; row < grid->rowCount(); ++row) {
    std::string begin = ParcelOrBlank(CellText(grid, row, 0));
    std::string end = ParcelOrBlank(CellText(grid, row, 1));
    if (begin.empty() && end.empty()) continue;
    if (end.empty()) end = begin;
    const std::string key = CellText(grid, row, RangeKeyColumn);
    lines.AddObject(begin + "=" + end, key.empty() ? 0 : std::stoi(key));
  }
}

// Writes the open page only, so changes on another tab are not part of the save. Exceptions from
// the rules are not caught here and reach the caller.
void TQVTaxLevyDefinitionsView::SaveTax() {
  const int taxID = Trim(ToLatin1(edtTaxID->text())).empty() ? -1 : std::stoi(ToLatin1(edtTaxID->text()));
  FEditedTaxCode = Trim(ToLatin1(edtTaxCode->text()));
  switch (pgcLevies->currentIndex()) {
    case PageGeneral: {
      // A rate that the method does not use is emptied before it is sent. isHidden tells whether
      // SetMethodRestrictions hid the edit itself; isVisible would also be false whenever the page
      // or window is not showing.
      if (edtMillageRate->isHidden()) edtMillageRate->clear();
      if (edtFlatRate->isHidden()) edtFlatRate->clear();
      TLevyDefinition levy;
      levy.TaxID = taxID;
      levy.UITaxCode = FEditedTaxCode;
      levy.TaxPeriod = FTaxPeriod;
      levy.AlternateUITaxCode = ToLatin1(edtAltCode->text());
      levy.Description = ToLatin1(edtDescription->text());
      levy.ReportTitle = ToLatin1(edtReportTitle->text());
      levy.CalculationMethod = MethodCode();
      // A rate left as loaded is sent as stored, whatever decimals it shows.
      for (TQORTestCurrencyEditv3* rate : {edtMillageRate, edtFlatRate}) rate->CheckText();
      levy.MillageRate = edtMillageRate->FloatValue();
      levy.FlatRate = edtFlatRate->CurrencyValue();
      levy.SubjectToAdminFeeYN = BooleanToStrYN(cbAdminFee->isChecked());
      // Takes the shown text when no item is chosen, so that a stored authority missing from the
      // list is kept.
      levy.AuthorityCode = cbAuthority->currentIndex() >= 0 ? ComboKey(cbAuthority) : ComboText(cbAuthority);
      levy.IFTCFTFullRateYN = BooleanToStrYN(cbIFTCFT->isChecked());
      levy.SubjectToTIFAYN = BooleanToStrYN(cbTIFA->isChecked());
      levy.DisburseTo = ComboKey(cbDisburseTo);
      levy.DistrictForMultiplier = ComboKey(cbDistrict);
      // Follows from the district and has no control of its own: "None" has an empty key and so
      // switches the multiplier off.
      levy.UseDistrictMultiplierYN = BooleanToStrYN(!levy.DistrictForMultiplier.empty());
      levy.SubjectToDiscountYN = BooleanToStrYN(cbDiscount->isChecked());
      levy.SubjectToRenZoneYN = BooleanToStrYN(cbRenZone->isChecked());
      levy.SubjectToPenalty = BooleanToStrYN(cbPenalty->isChecked());
      levy.SubjectToInterest = BooleanToStrYN(cbInterest->isChecked());
      levy.LevyNotes = ToLatin1(memoNotes->toPlainText());
      FRules->ValidateAndSave(levy);
      return;
    }
    case PageRestrictions: {
      const std::string category = ComboKey(cbCategory);
      // Without a category there is nothing to file the codes under, so nothing is written.
      if (category.empty()) return;
      TStringList includes, excludes;
      // Both lists are sent in full, not just the moved items, and by the code in the user data,
      // as the shown text holds a description.
      for (int i = 0; i < lbInclude->count(); ++i) includes.Add(ToLatin1(lbInclude->item(i)->data(Qt::UserRole).toString()));
      for (int i = 0; i < lbExclude->count(); ++i) excludes.Add(ToLatin1(lbExclude->item(i)->data(Qt::UserRole).toString()));
      FRules->SaveCategoryRestrictions(taxID, category, includes, excludes,
                                       category == SpecialCategory && cbAllRequired->isChecked());
      return;
    }
    case PageParcels: {
      TStringList includes, excludes;
      // The hidden keys go along with the ranges, so a stored range can be told from a new one
      // with key 0.
      ReadRanges(grdInclude, includes);
      ReadRanges(grdExclude, excludes);
      FRules->SaveParcelRanges(taxID, includes, excludes);
      return;
    }
    case PageGLAccounts:
      FRules->SaveTaxGLAccts(taxID, ToLatin1(edtTaxAccount->text()), ToLatin1(edtPenaltyAccount->text()),
                             ToLatin1(edtInterestAccount->text()), ToLatin1(edtDiscountAccount->text()));
      return;
    default:
      return;
  }
}

// True only after the levy was deleted; false when none is loaded or the clerk did not answer yes.
// The list is not refreshed here, so the caller has to reload it.
bool TQVTaxLevyDefinitionsView::DeleteLevy() {
  const std::string taxID = Trim(ToLatin1(edtTaxID->text()));
  if (taxID.empty()) return false;
  if (MsgDlg("WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?", mtWarning,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return false;
  FRules->DeleteLevy(std::stoi(taxID));
  Storage()->ApplyProcedures(false);
  return true;
}

// Switches between browsing and editing. The levy list and the authority filter are locked during
// an edit, because choosing another levy would overwrite the controls that hold the unsaved
// values.
void TQVTaxLevyDefinitionsView::EnableControls(bool editing) {
  FEditing = editing;
  lvLevies->setEnabled(!editing);
  cbAuthorityFilter->setEnabled(!editing);
  // Works the other way round from the other combos: the category is open for browsing and locked
  // while editing, since a change would refill the lists and lose the moves made so far.
  cbCategory->SetReadOnly(editing);
  cbCategory->setEnabled(!editing);
  for (QWidget* control : std::initializer_list<QWidget*>{btnInclude, btnExclude, btnRemove, cbAllRequired, cbAdminFee,
                                                          cbTIFA, cbIFTCFT, cbPenalty, cbInterest})
    control->setEnabled(editing);
  for (TQORTestCustomComboBox* combo : {cbMethod, cbAuthority, cbDisburseTo}) {
    combo->SetReadOnly(!editing);
    combo->setEnabled(editing);
  }
  memoSummary->setVisible(!editing);
  // The ranges can be changed only if the edit began on their own page, as SaveTax writes no other
  // page than the open one.
  const bool ranges = editing && pgcLevies->currentIndex() == PageParcels;
  for (QTableWidget* grid : {grdInclude, grdExclude})
    grid->setEditTriggers(ranges ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  // A stored levy keeps its tax code; only a new one can be given a code.
  edtTaxCode->setReadOnly(!(editing && FNewLevy));
  edtTaxID->setReadOnly(true);
  // Sets the enabled state of the district and RenZone controls, which are missing from the loops
  // above because it depends on the method.
  SetMethodRestrictions(editing);
  if (editing && !FNewLevy) {
    // Starts at the description, since the tax code of a stored levy is read-only.
    if (pgcLevies->currentIndex() == PageGeneral) edtDescription->setFocus();
    if (pgcLevies->currentIndex() == PageParcels) grdInclude->setFocus();
  }
  // The mark lasts for one edit, so the next one starts as an edit of a stored levy unless NewLevy
  // sets it again.
  if (!editing) FNewLevy = false;
}
