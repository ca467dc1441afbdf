#include "importexport/screens/list_box_filter_frame.h"

#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "framework/screens/control_routines.h"
#include "ui/widgets/latin1_text.h"

namespace {

std::string Unquoted(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '\'') result += c;
  return result;
}

}  // namespace

TQorListBoxFilterFrame::TQorListBoxFilterFrame(QWidget* parent) : TQORFrame(parent) {
  rbSelected = new QRadioButton(QStringLiteral("Selected"), this);
  rbSelected->setObjectName(QStringLiteral("rbSelected"));
  lbItems = new QListWidget(this);
  lbItems->setObjectName(QStringLiteral("lbItems"));
  lbItems->setSelectionMode(QAbstractItemView::MultiSelection);
  rbSelAll = new QRadioButton(QStringLiteral("All"), this);
  rbSelAll->setObjectName(QStringLiteral("rbSelAll"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(rbSelected);
  layout->addWidget(lbItems, 1);
  layout->addWidget(rbSelAll);
  rbSelAll->setChecked(true);
  lbItems->setEnabled(false);
  connect(rbSelected, &QRadioButton::toggled, this, [this](bool on) {
    if (on) rbSelAllClick();
  });
  connect(rbSelAll, &QRadioButton::toggled, this, [this](bool on) {
    if (on) rbSelAllClick();
  });
  connect(lbItems, &QListWidget::itemClicked, this, [this] { lbItemsClick(); });
}

void TQorListBoxFilterFrame::Clear() {
  lbItems->clear();
  FKeys.Clear();
}

void TQorListBoxFilterFrame::AddItemValuePair(const std::string& caption, const std::string& key) {
  lbItems->addItem(ToQString(caption));
  FKeys.Add(key);
}

void TQorListBoxFilterFrame::SetInitialStates() {
  rbSelAll->setChecked(true);
  rbSelAllClick();
}

std::string TQorListBoxFilterFrame::GetSelectedKeyValues() const {
  std::string text;
  int count = 0;
  GetListBoxItems(lbItems, Separator, QuoteKeys ? "'" : "", text, count, &FKeys);
  return text;
}

void TQorListBoxFilterFrame::SetSelectedKeyValues(const std::string& text) {
  if (Trim(text).empty()) {
    SetInitialStates();
    return;
  }
  TStringList pieces;
  Split(text, Separator, pieces);
  for (int k = 0; k < FKeys.Count() && k < lbItems->count(); ++k) {
    const std::string key = QuoteKeys ? Unquoted(FKeys[k]) : FKeys[k];
    for (int p = 0; p < pieces.Count(); ++p) {
      if (Trim(QuoteKeys ? Unquoted(pieces[p]) : pieces[p]) != key) continue;
      lbItems->item(k)->setSelected(true);
      FSelecting = true;
      rbSelected->setChecked(true);
      FSelecting = false;
    }
  }
}

void TQorListBoxFilterFrame::rbSelAllClick() {
  if (OnChange) OnChange();
  lbItems->setEnabled(rbSelected->isChecked());
  if (rbSelAll->isChecked() && !FSelecting) UnSelectListBox(lbItems);
}

void TQorListBoxFilterFrame::lbItemsClick() {
  if (OnChange) OnChange();
}
