/*
 * Runs a report's filter dialog: tabbed pages, up to four sort orders and named filters that can
 * be saved, applied and deleted. On saving and on OK, DoScreenScrape collects the controls into
 * shScreenContents and encodes them as text; ApplyFilter goes the other way, decoding a stored
 * text into the same list and putting it back on the screen. Filters are looked up by name
 * together with the form's class name. Enabled states come from UpdateUI, so code that changes
 * sorts or names with signals blocked relies on a later call to it.
 */
#include "reportframework/screens/tabbed_filter_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/small_dialogs.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/filter_dialog_text.h"
#include "reportframework/rules/own_transaction.h"
#include "reportframework/rules/report_filter_business_rules.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/screen_contents.h"
#include "ui/widgets/latin1_text.h"

namespace {

const char* const SortCaptions[4] = {"Sort first by...", "and then by...", "and then by...", "and finally by..."};
// Stands for "nothing stored" as a result of GetFilterValues and is refused as a filter name. It
// is compared with lowered text, so it has to stay in lower case.
const char* const NoFilter = "no filter";

std::string LowerText(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = Latin1Lower(c);
  return result;
}

// Numbered("SortBy", 1, "IncCombo") gives SortBy1IncCombo. OrderByValuesAre finds the combos again
// by these names.
QString Numbered(const char* stem, int n, const char* tail) {
  return QString::fromLatin1(stem) + QString::number(n) + QString::fromLatin1(tail);
}

// The focusable controls of a container in the order they were added.
void CollectTabStops(QWidget* container, std::vector<QWidget*>& stops) {
  for (auto* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A child that is a window of its own has its own tab chain.
    if (child->isWindow()) continue;
    if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
      stops.push_back(tabs);
      // Pages are walked by tab index, not as children: the Order page is created first but stands
      // last, and the tab key should follow what the user sees.
      for (int i = 0; i < tabs->count(); ++i) CollectTabStops(tabs->widget(i), stops);
      continue;
    }
    // A control with a focus proxy hands the focus on and is no stop itself. Its children are
    // still searched below.
    if ((child->focusPolicy() & Qt::TabFocus) != 0 && child->focusProxy() == nullptr) stops.push_back(child);
    CollectTabStops(child, stops);
  }
}

}  // namespace

// The class name serves as object name and as the key under which this form's filters are stored,
// so changing it cuts the form off from filters already saved.
TVNSTabbedFilterForm::TVNSTabbedFilterForm(const std::string& className, QWidget* parent)
    : TVNSSecondaryForm(parent), FClassNameofForm(className) {
  FormCreate();
  setObjectName(ToQString(className));
  setWindowTitle(QStringLiteral("Report Filter"));

  lblSelectedFilter = new QLabel(QStringLiteral("Selected Filter:"), this);
  FilterComboBox = new TTestQORComboBox(this);
  FilterComboBox->setObjectName(QStringLiteral("FilterComboBox"));
  FilterComboBox->setEditable(true);
  // New names are typed here: the list opens only when asked.
  FilterComboBox->SetAutoDropDown(false);
  FilterComboBox->setMinimumWidth(260);
  lblSelectedFilter->setBuddy(FilterComboBox);
  SaveFilterButton = new QPushButton(QStringLiteral("&Save Filter"), this);
  SaveFilterButton->setObjectName(QStringLiteral("SaveFilterButton"));
  // Push buttons in a dialog are auto-default unless told otherwise and could take the Enter key
  // from OK. The same is done for Delete and Cancel.
  SaveFilterButton->setAutoDefault(false);
  DeleteFilterButton = new QPushButton(QStringLiteral("&Delete Filter"), this);
  DeleteFilterButton->setObjectName(QStringLiteral("DeleteFilterButton"));
  DeleteFilterButton->setAutoDefault(false);
  lblReportFilter = new QLabel(QStringLiteral("Report Filter"), this);
  QFont bold = lblReportFilter->font();
  bold.setBold(true);
  lblReportFilter->setFont(bold);

  FilterPageControl = new QTabWidget(this);
  FilterPageControl->setObjectName(QStringLiteral("FilterPageControl"));
  // Created without a parent; addTab below hands it to the tab widget, which then owns it.
  OrderTabSheet = new QWidget;
  OrderTabSheet->setObjectName(QStringLiteral("OrderTabSheet"));
  auto* orderLayout = new QVBoxLayout(OrderTabSheet);
  for (int i = 0; i < 4; ++i) {
    const int n = i + 1;
    SortByGroup[i] = new QGroupBox(QString::fromLatin1(SortCaptions[i]), OrderTabSheet);
    // The group box as parent keeps each pair of directions exclusive on its own. With a common
    // parent, checking one direction would clear those of the other sorts.
    AscendingRadioButton[i] = new TTestQorRadioButtonv3(QStringLiteral("Ascending"), SortByGroup[i]);
    AscendingRadioButton[i]->setObjectName(Numbered("Ascending", n, "RadioButton"));
    DescendingRadioButton[i] = new TTestQorRadioButtonv3(QStringLiteral("Descending"), SortByGroup[i]);
    DescendingRadioButton[i]->setObjectName(Numbered("Descending", n, "RadioButton"));
    SortByIncCombo[i] = new TTestQORComboBox(SortByGroup[i]);
    SortByIncCombo[i]->setObjectName(Numbered("SortBy", n, "IncCombo"));
    SortByIncCombo[i]->setMinimumWidth(220);
    auto* row = new QHBoxLayout(SortByGroup[i]);
    row->addWidget(SortByIncCombo[i], 1);
    row->addWidget(AscendingRadioButton[i]);
    row->addWidget(DescendingRadioButton[i]);
    orderLayout->addWidget(SortByGroup[i]);
    // UpdateUI uses OKButton and DeleteFilterButton, so the sort combos must stay empty until the
    // constructor has built both.
    QObject::connect(SortByIncCombo[i], &QComboBox::currentIndexChanged, this, [this] { UpdateUI(); });
  }
  orderLayout->addStretch(1);
  FilterPageControl->addTab(OrderTabSheet, QStringLiteral("O&rder"));

  ckbToPrinter = new TTestQorCheckBoxv3(QStringLiteral("Print Directly to Printer"), this);
  ckbToPrinter->setObjectName(QStringLiteral("ckbToPrinter"));
  QHBoxLayout* buttons = NewOKCancelRow(*this, OKButton, CancelButton, "OKButton", "CancelButton");
  buttons->insertWidget(0, ckbToPrinter);
  CancelButton->setAutoDefault(false);

  auto* filterBar = new QHBoxLayout;
  filterBar->addWidget(lblSelectedFilter);
  filterBar->addWidget(FilterComboBox, 1);
  filterBar->addWidget(SaveFilterButton);
  filterBar->addWidget(DeleteFilterButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filterBar);
  layout->addWidget(lblReportFilter);
  layout->addWidget(FilterPageControl, 1);
  layout->addLayout(buttons);

  QObject::connect(SaveFilterButton, &QPushButton::clicked, this, [this] { SaveFilterButtonClick(); });
  QObject::connect(DeleteFilterButton, &QPushButton::clicked, this, [this] { DeleteFilterButtonClick(); });
  QObject::connect(FilterComboBox, &TQorKeyValueComboBase::OnCloseUp, this, [this] { FilterComboBoxCloseUp(); });
  // Typing a name also triggers this, so Delete is enabled or disabled with each change of the
  // text.
  QObject::connect(FilterComboBox, &QComboBox::editTextChanged, this, [this] { UpdateUI(); });
}

TVNSTabbedFilterForm::~TVNSTabbedFilterForm() = default;

// The rules object is made on first use and kept for later calls.
TVNSReportFilterBusinessRules& TVNSTabbedFilterForm::Filters() {
  if (!FFilters) FFilters = std::make_unique<TVNSReportFilterBusinessRules>();
  return *FFilters;
}

// Inserts in front of the Order tab: pages keep the order of the calls and Order stays last. The
// tab widget takes over the page.
void TVNSTabbedFilterForm::AddFilterPage(QWidget* page, const std::string& caption) {
  FilterPageControl->insertTab(FilterPageControl->indexOf(OrderTabSheet), page, ToQString(caption));
}

// Hides the tab without removing it, so the page keeps its index and its entries.
void TVNSTabbedFilterForm::ShowPage(QWidget* page, bool shown) {
  FilterPageControl->setTabVisible(FilterPageControl->indexOf(page), shown);
}

bool TVNSTabbedFilterForm::PageShown(QWidget* page) const {
  return FilterPageControl->isTabVisible(FilterPageControl->indexOf(page));
}

// Captions and keys are paired by index; a caption without a key gets an empty one. Signals are
// blocked while the lists are rebuilt, so UpdateUI has to run afterwards, as it does in
// SetSpecificControlsInitialStates.
void TVNSTabbedFilterForm::SetSortByItems(const TStringList& captions, const TStringList& keys) {
  for (int i = 0; i < 4; ++i) {
    TQORTestCustomComboBox* combo = SortByIncCombo[i];
    const QSignalBlocker blocker(combo);
    combo->Clear();
    // The first combo has no "none" entry, since a report needs at least one sort. In the other
    // three this entry takes index 0 with an empty key and moves the rest by one: the second
    // caption is at index 1 in the first combo and at 2 in the others.
    if (i > 0) combo->AddItemValuePair(NoSortItem, "");
    for (int k = 0; k < captions.Count(); ++k) combo->AddItemValuePair(captions[k], k < keys.Count() ? keys[k] : "");
  }
}

// Call it once the pages and sort items are in place: the initial states pick from the items
// present, and the tab order covers the pages found at that moment.
void TVNSTabbedFilterForm::PrepareDialog() {
  LoadFilters();
  SetSpecificControlsInitialStates();
  ArrangeTabOrder();
  FilterPageControl->setCurrentIndex(0);
}

void TVNSTabbedFilterForm::FormStartupActionExecute() {
  TVNSSecondaryForm::FormStartupActionExecute();
  OKButton->setDefault(true);
  FilterComboBox->setFocus();
}

void TVNSTabbedFilterForm::ArrangeTabOrder() {
  std::vector<QWidget*> stops;
  CollectTabStops(this, stops);
  // The buttons close the chain, as they close the dialog.
  for (QWidget* last : std::initializer_list<QWidget*>{ckbToPrinter, OKButton, CancelButton}) {
    // Each button is taken out of its place and put at the end, so the three finish in the order
    // of this list wherever they were found.
    stops.erase(std::remove(stops.begin(), stops.end(), last), stops.end());
    stops.push_back(last);
  }
  // Links neighbours from front to back. Each call places a control behind one that already has
  // its place, so the direction of the loop matters.
  for (size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

// True for a listed entry other than blank or "<None>", in upper or lower case. Text typed without
// a matching index does not count.
bool TVNSTabbedFilterForm::HoldsChoice(int sort) const {
  const std::string text = UpperCase(Trim(SortByIncCombo[sort]->Text()));
  return SortByIncCombo[sort]->currentIndex() >= 0 && !text.empty() && text != "<NONE>";
}

void TVNSTabbedFilterForm::UpdateUI() {
  OKButton->setEnabled(SortByIncCombo[0]->currentIndex() >= 0);
  // Each sort opens only behind a chosen one; its directions only with a choice of its own.
  bool open = true;
  // With sorts 1 and 2 chosen and 3 at "<None>", combo 3 stays enabled but its directions do not,
  // and combo 4 is disabled with its directions. The first combo is not switched, so the user can
  // start a sort again.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) SortByIncCombo[i]->setEnabled(open);
    const bool chosen = open && HoldsChoice(i);
    AscendingRadioButton[i]->setEnabled(chosen);
    DescendingRadioButton[i]->setEnabled(chosen);
    open = chosen;
  }
  // Only the exact name of a saved filter can be deleted.
  const std::string name = ToLatin1(FilterComboBox->currentText());
  bool saved = false;
  // Looks in shFilter and not in the combo, whose extra entry for a new filter is not a saved one.
  for (int i = 0; i < shFilter.Count() && !saved; ++i) saved = shFilter[i] == name;
  DeleteFilterButton->setEnabled(!name.empty() && saved);
}

void TVNSTabbedFilterForm::accept() {
  // The scrape comes before the base accept so that shScreenContents holds the final entries once
  // the dialog has closed. The encoded text is not needed here.
  DoScreenScrape();
  TVNSSecondaryForm::accept();
}

// Lasts until the next UpdateUI, which works out the same controls again from the chosen sorts.
// The first combo is left enabled.
void TVNSTabbedFilterForm::DisableSortByValues() {
  for (int i = 0; i < 4; ++i) {
    AscendingRadioButton[i]->setEnabled(false);
    DescendingRadioButton[i]->setEnabled(false);
    if (i > 0) SortByIncCombo[i]->setEnabled(false);
  }
}

void TVNSTabbedFilterForm::SetSpecificControlsInitialStates() {
  for (int i = 0; i < 4; ++i) {
    // The first sort takes its first item, or -1 with an empty list, which keeps OK disabled in
    // UpdateUI. The others go back to "none".
    if (i == 0)
      SortByIncCombo[i]->setCurrentIndex(SortByIncCombo[i]->count() > 0 ? 0 : -1);
    else
      SortByIncCombo[i]->setCurrentIndex(SortByIncCombo[i]->IndexOfText(NoSortItem));
    AscendingRadioButton[i]->setChecked(true);
  }
  // The default order is laid over the plain reset, so sorts it does not name keep the state set
  // above.
  if (!FDefaultSortOrder.empty()) SetDefaultSortOrder(FDefaultSortOrder);
  // Needed even though the combos have signals: setting an index that is already current emits
  // nothing.
  UpdateUI();
  ckbToPrinter->setChecked(false);
}

// The text is remembered, so later resets apply it again. Pieces go to the sorts by position,
// ignoring blanks around them and case: "name; zip" selects key NAME in sort 1 and ZIP in sort 2.
// An unknown key leaves its sort as it was.
void TVNSTabbedFilterForm::SetDefaultSortOrder(const std::string& text) {
  FDefaultSortOrder = text;
  TStringList pieces;
  Split(text, ";", pieces);
  for (int i = 0; i < 4 && i < pieces.Count(); ++i) {
    const std::string key = UpperCase(Trim(pieces[i]));
    const TStringList& keys = SortByIncCombo[i]->KeyValues();
    for (int k = 0; k < keys.Count(); ++k)
      if (UpperCase(keys[k]) == key && !key.empty()) {
        SortByIncCombo[i]->setCurrentIndex(k);
        break;
      }
  }
  UpdateUI();
}

// Keys NAME and ZIP in the first two sorts give the text "NAME, ZIP". Sorts without a choice are
// passed over, and when none is chosen the text is empty and no line is added. Pass null for lines
// to get the text alone.
void TVNSTabbedFilterForm::OrderByValuesAre(std::string& text, TStringList* lines) const {
  text.clear();
  for (int i = 0; i < 4; ++i) {
    const auto* combo = findChild<TQORTestCustomComboBox*>(Numbered("SortBy", i + 1, "IncCombo"));
    if (combo == nullptr) continue;
    const std::string caption = Trim(combo->Text());
    const std::string upper = UpperCase(caption);
    if (upper.empty() || upper == "<NONE>") continue;
    // Typed text has no current index, so its caption is looked up. What is not in the list has no
    // key and is dropped by the next test.
    const int index = combo->currentIndex() >= 0 ? combo->currentIndex() : combo->IndexOfText(caption);
    if (index < 0 || index >= combo->KeyValues().Count()) continue;
    const std::string key = combo->KeyValues()[index];
    if (!text.empty()) text += ", ";
    text += key;
    if (lines) {
      // The number is the combo's place, not a running count: sorts 1 and 3 alone give ORDERBY1
      // and ORDERBY3. UIORDERBY without a number is repeated for each chosen sort, while ORDERBY
      // without one is added once after the loop.
      const std::string n = std::to_string(i + 1);
      lines->Add("ORDERBY" + n + "=" + key);
      lines->Add("UIORDERBY=" + caption);
      lines->Add("UIORDERBY" + n + "=" + caption);
    }
  }
  if (!text.empty() && lines) lines->Add("ORDERBY=" + text);
}

// A part of an item is enough and case matters: "Roll" is found in "Tax Roll", "roll" is not.
// Empty text, or a combo that is not of the key-value kind, gives false.
bool TVNSTabbedFilterForm::ItemInList(const QComboBox* combo, const std::string& text) {
  if (text.empty() || qobject_cast<const TQorKeyValueComboBase*>(combo) == nullptr) return false;
  for (int i = 0; i < combo->count(); ++i)
    if (ToLatin1(combo->itemText(i)).find(text) != std::string::npos) return true;
  return false;
}

int32_t TVNSTabbedFilterForm::FilterIDIs(const std::string& name) {
  return Filters().FilterIDIs(name, FClassNameofForm);
}

// An empty context lists the filter names of all forms, sorted by name. That branch dereferences
// Storage(), so it needs one to be present.
void TVNSTabbedFilterForm::GetFilters(const std::string& context, TStringList& names) {
  names.Clear();
  if (!context.empty()) {
    Filters().LoadFilters(context, names);
    return;
  }
  InOwnTransaction(*Storage(), [&](db::Statement& query) {
    query.SetSql("select FILTER_NAME from VNS_REPORTFILTERS order by FILTER_NAME");
    for (query.Execute(); !query.Eof(); query.Next()) names.Add(query.Fields(0).AsString());
  });
}

// Rebuilds the list from storage but keeps the name in the edit, because clearing the combo would
// lose what the user had typed. With signals blocked, UpdateUI is left to the caller.
void TVNSTabbedFilterForm::LoadFilters() {
  GetFilters(FClassNameofForm, shFilter);
  const QSignalBlocker blocker(FilterComboBox);
  const std::string text = ToLatin1(FilterComboBox->currentText());
  FilterComboBox->Clear();
  FilterComboBox->AddItemValuePair(NewFilterItem, NewFilterItem);
  for (int i = 0; i < shFilter.Count(); ++i) FilterComboBox->AddItemValuePair(shFilter[i], shFilter[i]);
  FilterComboBox->setCurrentIndex(-1);
  FilterComboBox->setEditText(ToQString(text));
}

std::string TVNSTabbedFilterForm::GetFilterValues(const std::string& name) {
  TStringList lines;
  Filters().FilterValuesAre(name, FClassNameofForm, lines);
  // The stored text comes back as pieces and is joined without a separator, as a character between
  // them would end up in the text to decode.
  return lines.Count() == 0 ? NoFilter : Join(lines, "");
}

// The list is cleared first, then filled from the general controls, the form's own values and the
// sort lines. It stays filled after the call, which accept relies on.
std::string TVNSTabbedFilterForm::DoScreenScrape() {
  shScreenContents.Clear();
  TQorGetScreenContents().GetScreenContents(shScreenContents, this);
  GetSpecificControlsValues(shScreenContents);
  AddOrderLines(shScreenContents);
  return EncodeFilterDialogText(shScreenContents);
}

void TVNSTabbedFilterForm::AddOrderLines(TStringList& lines) const {
  std::string order;
  OrderByValuesAre(order, &lines);
}

// The general controls are restored before the form's own values, so the latter have the last
// word. UpdateUI then fits the enabled states to the restored sorts.
void TVNSTabbedFilterForm::RestoreScreenValues() {
  TQorSetScreenContents().SetScreenContents(shScreenContents, this);
  SetSpecificControlsValues(shScreenContents);
  UpdateUI();
}

void TVNSTabbedFilterForm::ClearSpecificControls() {
  shScreenContents.Clear();
}

// Clears the tab pages, not the bar above them, so the filter name stays in its combo while
// ApplyFilter runs. The scraped lines are dropped too, and the initial states then bring back the
// default sort.
void TVNSTabbedFilterForm::ClearForm() {
  TQorSetControlEditMode().ClearControls(FilterPageControl);
  ClearSpecificControls();
  SetSpecificControlsInitialStates();
  UpdateUI();
}

void TVNSTabbedFilterForm::SaveFilter(const std::string& name) {
  const std::string text = DoScreenScrape();
  if (LowerText(name) == NoFilter) return;
  Filters().SaveFilterText(name, FClassNameofForm, text);
  // The ID is looked up after the save, because a new filter has none before it.
  InternalSaveFilter(FilterIDIs(name));
  MsgDlg("Filter was successfully saved.", mtInformation, TMsgDlgButtons{mbOK}, 0);
}

void TVNSTabbedFilterForm::ApplyFilter(const std::string& name) {
  const std::string values = GetFilterValues(name);
  // Runs even when the filter has no stored text, so data kept under its ID is still applied. The
  // name is resolved to its ID just as in SaveFilter.
  InternalApplyFilter(FilterIDIs(name));
  if (LowerText(values) == NoFilter) return;
  // The flag is on while the controls change and is reset on both ways out; the catch block does
  // so before passing the error on.
  SetRestoringFilter(true);
  try {
    ClearForm();
    // Must follow ClearForm, which empties shScreenContents and would wipe the decoded lines.
    DecodeFilterDialogText(values, shScreenContents);
    RestoreScreenValues();
  } catch (...) {
    SetRestoringFilter(false);
    throw;
  }
  SetRestoringFilter(false);
}

void TVNSTabbedFilterForm::DeleteFilter(const std::string& name) {
  // An ID of -1 means there is no such filter: nothing is changed and no message appears.
  if (FilterIDIs(name) == -1) return;
  Filters().DeleteFilter(name, FClassNameofForm);
  const int at = shFilter.IndexOf(name);
  if (at >= 0) shFilter.Delete(at);
  // The name is blanked before LoadFilters, which otherwise would put the deleted name back into
  // the edit.
  FilterComboBox->setEditText(QString());
  LoadFilters();
  ClearForm();
  MsgDlg("Filter was successfully deleted.", mtInformation, TMsgDlgButtons{mbOK}, 0);
}

void TVNSTabbedFilterForm::SaveFilterButtonClick() {
  // The destructor calls UpdateUI on all ways out of the method, the early returns included.
  struct TUpdateAfter {
    TVNSTabbedFilterForm* Form;
    ~TUpdateAfter() { Form->UpdateUI(); }
  } updateAfter{this};
  std::string name = Trim(ToLatin1(FilterComboBox->currentText()));
  // The prompt appears when the edit is blank. Cancelling it ends the save without a message,
  // while confirming a blank name leads to the error below.
  if (name.empty() && !QorInputQuery("Save Filter", "Enter a Name for your New Filter", name)) return;
  name = Trim(name);
  FilterComboBox->setEditText(ToQString(name));
  if (name.empty()) {
    MsgDlg("You have not specified a filter name, please enter one.", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  if (name == NewFilterItem) {
    MsgDlg("You cannot save a filter with the name \"< New >.\"  Please enter a new one.", mtError,
           TMsgDlgButtons{mbOK}, 0);
    return;
  }
  SaveFilter(name);
  // SaveFilter stores nothing under this name, so it must not enter the lists either.
  if (LowerText(name) == NoFilter) return;
  // Saving over a listed filter adds no second entry. Case counts, so "Farm" and "farm" are two
  // entries. A new name goes into shFilter as well, or UpdateUI would not enable Delete for it.
  if (FilterComboBox->findText(ToQString(name), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
    shFilter.Add(name);
    FilterComboBox->AddItemValuePair(name, name);
  }
  FilterComboBox->setEditText(ToQString(name));
}

void TVNSTabbedFilterForm::DeleteFilterButtonClick() {
  // Not trimmed, unlike in the save: UpdateUI enabled the button for this exact text, and the same
  // text has to reach DeleteFilter.
  const std::string name = ToLatin1(FilterComboBox->currentText());
  if (MsgDlg("Are you sure you wish to delete the selected filter \"" + name + "\"?", mtConfirmation,
             TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes)
    DeleteFilter(name);
  UpdateUI();
}

// Acts when the list closes, not while the user moves through it. Picking a saved filter applies
// it; picking the new-filter entry clears the pages and the name. With no current index the text
// is empty, ItemInList returns false and the form keeps its entries.
void TVNSTabbedFilterForm::FilterComboBoxCloseUp() {
  const int index = FilterComboBox->currentIndex();
  const std::string text = index >= 0 ? ToLatin1(FilterComboBox->itemText(index)) : std::string();
  if (ItemInList(FilterComboBox, text)) {
    if (text != NewFilterItem) {
      ApplyFilter(text);
    } else {
      ClearForm();
      FilterComboBox->setEditText(QString());
    }
  }
  UpdateUI();
}
