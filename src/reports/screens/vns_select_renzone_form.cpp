/*
 * Lets the user choose renzone codes and whether active and inactive ones count, and returns that
 * as a zone choice. The list is filled once, in the constructor, by a shared configure object that
 * reads the codes from storage. The All box and the list selection exclude each other through two
 * small handlers. Saving reads the list alone, so choosing all is expressed by an empty set of
 * codes.
 */
#include "reports/screens/vns_select_renzone_form.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/read_only_buttons.h"
#include "data/dictionary/domain_renderers.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_levyxcodes.h"
#include "ui/widgets/latin1_text.h"
#include "reports/screens/filter_controls.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

void TVNSComboRenZoneMlistConfigure::Configure(QListWidget& listBox) {
  ResetRecordCount();
  TStringList codes;
  LoadAllLevyXs(codes);
  listBox.clear();
  for (int i = 0; i < codes.Count(); ++i) listBox.addItem(ToQString(codes[i]));
}

TVNSComboRenZoneMlistConfigure& ComboRenZoneMlistConfigure() {
  // One instance serves every caller and is created on the first call.
  static TVNSComboRenZoneMlistConfigure instance;
  return instance;
}

void TVNSComboRenZoneMlistConfigure::LoadAllLevyXs(TStringList& target) {
  target.Clear();
  TStorage* storage = Storage();
  // The target is already cleared, so without storage the caller gets an empty list rather than
  // old codes.
  if (storage == nullptr) return;
  // The page size is the largest 32-bit int, so the first page holds all matching rows, ordered by
  // code.
  TViewLevyxcodes* rows = storage->TViewLevyxcodes_ByCreateFirstPage(
      2147483647, "(LevyXMethod = " + TSysdistrictcodeDomain_AsSqlString("RENZN") + ") ", "LevyXCode");
  // The null test sits in the loop condition, so a missing result simply adds nothing.
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) target.Add(rows->GetItem(i)->GetLevyxcode());
}

TVNSSelectRenzoneForm::TVNSSelectRenzoneForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("TVNSSelectRenzoneForm"));
  setWindowTitle(QStringLiteral("RenZones to Print"));
  const auto box = [this](const char* caption, const char* name) {
    auto* check = new TTestQorCheckBoxv3(QString::fromLatin1(caption), this);
    check->setObjectName(QString::fromLatin1(name));
    check->setChecked(true);
    return check;
  };
  ckbActive = box("Active", "ckbActive");
  ckbInactive = box("Inactive", "ckbInactive");
  ckbAll = box("All RenZones", "ckbAll");
  lbItems = new QListWidget(this);
  lbItems->setObjectName(QStringLiteral("lbItems"));
  lbItems->setSelectionMode(QAbstractItemView::MultiSelection);
  QHBoxLayout* buttons = filter_controls::OKCancelButtons(*this, btnOK, btnCancel);

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(ckbActive);
  boxes->addWidget(ckbInactive);
  boxes->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addWidget(ckbAll);
  layout->addWidget(lbItems, 1);
  layout->addLayout(buttons);
  resize(280, 300);
  setTabOrder(ckbActive, ckbInactive);
  setTabOrder(ckbInactive, ckbAll);
  setTabOrder(ckbAll, lbItems);
  setTabOrder(lbItems, btnOK);
  setTabOrder(btnOK, btnCancel);

  ComboRenZoneMlistConfigure().Configure(*lbItems);
  // `clicked` ignores the setChecked(false) made by lbItemsClick, so unticking from there does not
  // come back here.
  connect(ckbAll, &QCheckBox::clicked, this, [this] { ckbAllClick(); });
  connect(lbItems, &QListWidget::itemSelectionChanged, this, [this] { lbItemsClick(); });
}

void TVNSSelectRenzoneForm::FormStartupActionExecute() {
  TVNSSecondaryForm::FormStartupActionExecute();
  ckbActive->setFocus();
}

// Adds the year to both captions, "2024" giving "Active for 2024"; a year of spaces counts as
// blank and leaves the plain words.
void TVNSSelectRenzoneForm::LoadData(const std::string& taxYear) {
  const bool year = !Trim(taxYear).empty();
  ckbActive->setText(ToQString(year ? "Active for " + taxYear : "Active"));
  ckbInactive->setText(ToQString(year ? "Inactive for " + taxYear : "Inactive"));
}

void TVNSSelectRenzoneForm::ckbAllClick() {
  // Clearing the selection triggers lbItemsClick, which finds nothing selected and leaves the All
  // box ticked.
  if (ckbAll->isChecked()) lbItems->clearSelection();
}

void TVNSSelectRenzoneForm::lbItemsClick() {
  if (!lbItems->selectedItems().isEmpty()) ckbAll->setChecked(false);
}

void TVNSSelectRenzoneForm::SaveFilterInformation(renzone::TZoneChoice& choice) const {
  choice.Active = ckbActive->isChecked();
  choice.Inactive = ckbInactive->isChecked();
  std::vector<std::string> codes;
  // Codes are collected in list order, whatever order they were clicked in.
  for (int i = 0; i < lbItems->count(); ++i)
    if (lbItems->item(i)->isSelected()) codes.push_back(ToLatin1(lbItems->item(i)->text()));
  choice.ZoneList = renzone::ZoneList(codes);
}

bool ShowRenZoneForm(const std::string& taxYear, renzone::TZoneChoice& choice) {
  TVNSSelectRenzoneForm dialog;
  dialog.LoadData(taxYear);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The choice is overwritten after Cancel as well, so callers must check the result before using
  // it.
  dialog.SaveFilterInformation(choice);
  return ok;
}
