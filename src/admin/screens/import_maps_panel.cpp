/*
 * Edits the import maps, each a section of name and value lines in an ini object, through one grid
 * that shows a single map at a time. SetupAsPreferenceForm creates the ini object and loads the
 * first map. Choosing another map first writes the grid back to the old map's section and then
 * loads the new one, so edits to several maps gather in the ini object. ApplyUpdates writes the
 * last grid, updates the file and drops the object, after which setup starts afresh. FMapping
 * names the section the grid belongs to and is null while there is none.
 */
#include "admin/screens/import_maps_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/screens/panel_helpers.h"
#include "admin/screens/sys_option_panel.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "ground/values/qor_constants.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/codemaps/import_mapping.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/sysoptions/sys_options_ini_file.h"

namespace {

const TFormClassRegistration VNSImportMapsRegistration =
    PanelRegistration<TVNSImportMapsPanelForm>("TVNSImportMapsPanelForm");
const TFormClassRegistration JXImportMapsRegistration =
    PanelRegistration<TJXImportMapsPanelForm>("TJXImportMapsPanelForm");

// The cell editor of a grid whose entries are upper case.
class TUpperCaseDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The cast gives null for an editor that is not a line edit, which is then left as it is.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) MakeUpperCaseInput(edit);
    return editor;
  }
};

// A cell never filled has no item, as in a row just inserted, and reads as empty. Text is trimmed,
// so a cell of spaces counts as empty too.
std::string CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item == nullptr ? std::string() : Trim(ToLatin1(item->text()));
}

// The pointer still belongs to the list of mappings and is valid only as long as the list keeps
// it. Null means no mapping has that name.
TVNSImportMapping* MappingNamed(const std::string& name) {
  for (const auto& mapping : ImpMappings())
    if (mapping->MappingName == name) return mapping.get();
  return nullptr;
}

}  // namespace

TVNSImportMapsPanelForm::TVNSImportMapsPanelForm() {
  setObjectName("TVNSImportMapsPanelForm");
  cbExternalMappings = NewListCombo(this, "cbExternalMappings");
  // Locked here, so the page stays on the first map; the derived page unlocks it.
  cbExternalMappings->setEnabled(false);
  lbMappingHelp = new QLabel(this);
  lbMappingHelp->setObjectName("lbMappingHelp");
  lbMappingHelp->setWordWrap(true);
  cxgWebSites = new QTableWidget(0, 2, this);
  cxgWebSites->setObjectName("cxgWebSites");
  cxgWebSites->setProperty("columnNames", QStringList{"cxgWebSites_URL", "cxgWebSites_Title"});
  cxgWebSites->setSortingEnabled(false);
  cxgWebSites->horizontalHeader()->setStretchLastSection(true);
  cxgWebSites->setColumnWidth(0, 260);
  cxgWebSites->setTabKeyNavigation(true);
  btnDelete = new QPushButton("&Delete", this);
  btnDelete->setObjectName("btnDelete");

  auto* mappingLabel = new QLabel("&Mapping Type:", this);
  mappingLabel->setBuddy(cbExternalMappings);
  auto* top = new QHBoxLayout;
  top->addWidget(mappingLabel);
  top->addWidget(cbExternalMappings);
  top->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnDelete);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewPanelCaption(this, "Import Maps"));
  layout->addLayout(top);
  layout->addWidget(lbMappingHelp);
  // The grid takes the spare height and scrolls by itself, so this page needs no scrolled content.
  layout->addWidget(cxgWebSites, 1);
  layout->addLayout(buttons);

  connect(cbExternalMappings, &QComboBox::currentIndexChanged, this, [this] { MappingChosen(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(cxgWebSites, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // setText raises itemChanged again, but the nested call finds the text already in upper case
    // and stops there: abc becomes ABC, and ABC is left alone.
    if (FUpperCase && item->text() != item->text().toUpper()) item->setText(item->text().toUpper());
    KeepOneRow();
  });
}

TVNSImportMapsPanelForm::~TVNSImportMapsPanelForm() = default;

void TVNSImportMapsPanelForm::SetupAsPreferenceForm() {
  // An ini object means the page is set up, and running on would lose its unsaved edits.
  // ApplyUpdates resets it, so the next call loads again.
  if (FIniFile) return;
  FIniFile = TQORMemIniFile::Create<TSysOptionsINIFile>();
  // FUpperCase is read here, so it must be set before setup, as the derived constructor does. The
  // grid is the delegate's parent and frees it.
  if (FUpperCase) cxgWebSites->setItemDelegate(new TUpperCaseDelegate(cxgWebSites));
  // Clearing and filling the box would raise currentIndexChanged on the way. The signals are held
  // back and MappingChosen is called once at the end.
  const QSignalBlocker block(cbExternalMappings);
  cbExternalMappings->Clear();
  for (const auto& mapping : ImpMappings())
    cbExternalMappings->AddItemValuePair(mapping->MappingName, mapping->MappingName);
  cbExternalMappings->SetItemIndex(ImpMappings().empty() ? -1 : 0);
  MappingChosen();
}

bool TVNSImportMapsPanelForm::SetFocustoFirstControl() {
  // The map is chosen first where it may be chosen; Tab goes on to its grid.
  if (cbExternalMappings->isEnabled()) {
    cbExternalMappings->setFocus(Qt::TabFocusReason);
    return true;
  }
  cxgWebSites->setFocus();
  // Without a current cell the keyboard would have no place to start typing.
  if (cxgWebSites->currentRow() < 0 && cxgWebSites->rowCount() > 0) cxgWebSites->setCurrentCell(0, 0);
  return true;
}

void TVNSImportMapsPanelForm::MappingChosen() {
  // Must come before the load, which replaces both the grid and FMapping; the old map's edits
  // would otherwise be lost. On the first call FMapping is null and nothing is written.
  SaveMapping();
  TVNSImportMapping* mapping = MappingNamed(ChosenKey(cbExternalMappings));
  if (mapping != nullptr) LoadMapping(mapping);
}

void TVNSImportMapsPanelForm::LoadMapping(TVNSImportMapping* mapping) {
  FMapping = mapping;
  cxgWebSites->setHorizontalHeaderLabels({ToQString(mapping->NameDesc), ToQString(mapping->ValueDesc)});
  std::string help;
  mapping->GetMapHelp(help);
  lbMappingHelp->setText(ToQString(help));
  TStringList entries;
  FIniFile->ReadSectionValues(mapping->INISectionName, entries);
  // Filling cells raises itemChanged. With signals held back, stored entries appear exactly as
  // stored, lower case included, and KeepOneRow runs once, after the grid is complete.
  const QSignalBlocker block(cxgWebSites);
  // Two stored entries give rows 0 and 1, and KeepOneRow adds row 2 for typing. An empty section
  // gives just the one empty row.
  cxgWebSites->setRowCount(entries.Count());
  for (int i = 0; i < entries.Count(); ++i) {
    cxgWebSites->setItem(i, 0, new QTableWidgetItem(ToQString(entries.Names(i))));
    cxgWebSites->setItem(i, 1, new QTableWidgetItem(ToQString(entries.ValueFromIndex(i))));
  }
  KeepOneRow();
}

void TVNSImportMapsPanelForm::GetCustomWebSites(TStringList& entries) const {
  for (int row = 0; row < cxgWebSites->rowCount(); ++row) {
    const std::string key = CellText(cxgWebSites, row, 0);
    const std::string value = CellText(cxgWebSites, row, 1);
    // A row counts if either cell has text, so the empty typing row and blank rows in between are
    // left out. Entries are added to the list without clearing it.
    if (!key.empty() || !value.empty()) entries.Add(key + "=" + value);
  }
}

void TVNSImportMapsPanelForm::SaveMapping() {
  if (FMapping == nullptr || !FIniFile) return;
  // The section is emptied first; otherwise a deleted row, or the old name of a renamed one, would
  // stay beside the new lines.
  FIniFile->EraseSection(FMapping->INISectionName);
  TStringList entries;
  GetCustomWebSites(entries);
  for (int i = 0; i < entries.Count(); ++i)
    FIniFile->WriteString(FMapping->INISectionName, entries.Names(i), entries.ValueFromIndex(i));
  QApplication::processEvents();
}

// A new entry is typed into the empty row at the end.
void TVNSImportMapsPanelForm::KeepOneRow() {
  const int rows = cxgWebSites->rowCount();
  // Only the last row is looked at. A grid without rows goes on to get its first one.
  if (rows > 0 && CellText(cxgWebSites, rows - 1, 0).empty() && CellText(cxgWebSites, rows - 1, 1).empty()) return;
  const QSignalBlocker block(cxgWebSites);
  cxgWebSites->insertRow(rows);
}

void TVNSImportMapsPanelForm::DeleteClick() {
  const int row = cxgWebSites->currentRow();
  if (row < 0) return;
  if (MsgDlg(SSystemPreferencesDeleteWarning, mtInformation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  // Changes the grid only; the ini object follows at the next SaveMapping.
  cxgWebSites->removeRow(row);
  // Puts the typing row back if that was the row deleted.
  KeepOneRow();
}

void TVNSImportMapsPanelForm::ApplyUpdates() {
  if (!FIniFile) return;
  // The map on screen has not been written yet; the others were when the user left them.
  SaveMapping();
  StoreSysOptionsInOneWork([this] { FIniFile->UpdateFile(); });
  FIniFile.reset();
  // Were this kept, the next setup would write the old grid into the new ini object before loading
  // from it.
  FMapping = nullptr;
}

TJXImportMapsPanelForm::TJXImportMapsPanelForm() {
  setObjectName("TJXImportMapsPanelForm");
  cbExternalMappings->setEnabled(true);
  // Safe to set in the constructor's body, because the flag is first read in setup and in the
  // grid's change handler.
  SetUpperCaseEntries(true);
}

bool TJXImportMapsPanelForm::Permits() {
  return Permits_Setup();
}
