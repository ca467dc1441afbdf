/*
 * Couples two radio buttons with a multi-select list and a parallel list of keys, and converts the
 * selection to and from delimited text. Clicks, toggling keys and radio changes all end in
 * OnSelectionChange. Choosing a radio button also enables or disables the list and clears its
 * selection, except while SetSelectedKeyValues is restoring one. Captions and keys match by
 * position, so a host that fills them separately must keep both in the same order.
 */
#include "reportframework/screens/list_box_filter_top_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/controls/qor_panel.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "framework/screens/control_routines.h"
#include "ui/widgets/latin1_text.h"

TQorListBoxFilterTopFrame::TQorListBoxFilterTopFrame(QWidget* parent) : TQORFrame(parent) {
  pnlItems = new TQorPanel(this);
  pnlItems->setObjectName(QStringLiteral("pnlItems"));
  pnlItems->setFrameShape(QFrame::NoFrame);
  rbAll = new TTestQorRadioButtonv3(QStringLiteral("All"), pnlItems);
  rbAll->setObjectName(QStringLiteral("rbAll"));
  rbSelected = new TTestQorRadioButtonv3(QStringLiteral("Selected"), pnlItems);
  rbSelected->setObjectName(QStringLiteral("rbSelected"));
  lbItems = new QListWidget(pnlItems);
  lbItems->setObjectName(QStringLiteral("lbItems"));
  lbItems->setSelectionMode(QAbstractItemView::MultiSelection);
  // Checked before the signals are connected, so the handler doesn't run here; the list is
  // therefore disabled by hand at the end.
  rbAll->setChecked(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(rbAll);
  buttons->addWidget(rbSelected);
  buttons->addStretch(1);
  auto* panelLayout = new QVBoxLayout(pnlItems);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addLayout(buttons);
  panelLayout->addWidget(lbItems, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnlItems);

  QObject::connect(lbItems, &QListWidget::itemClicked, lbItems, [this] { lbItemsClick(); });
  // Keyboard toggles raise no itemClicked, so they are caught as selection changes. Changes made
  // by the mouse or by code find the flag off and are ignored here, which keeps a mouse click from
  // being reported twice.
  QObject::connect(lbItems, &QListWidget::itemSelectionChanged, lbItems, [this] {
    if (!FKeyToggle) return;
    // Cleared before the host is called, so selection changes the host makes itself don't report
    // again.
    FKeyToggle = false;
    lbItemsClick();
  });
  lbItems->installEventFilter(this);
  // Checking by code fires the handler too, as the clicks do.
  QObject::connect(rbAll, &QRadioButton::toggled, rbAll, [this](bool on) {
    // Switching toggles both buttons, one off and one on; reacting to the one turned on runs the
    // handler once.
    if (on) rbSelAllClick(rbAll);
  });
  QObject::connect(rbSelected, &QRadioButton::toggled, rbSelected, [this](bool on) {
    if (on) rbSelAllClick(rbSelected);
  });
  lbItems->setEnabled(false);
}

void TQorListBoxFilterTopFrame::Clear() {
  lbItems->clear();
  FKeys.Clear();
  FSelectedItems.Clear();
  FSelectedKeys.Clear();
}

void TQorListBoxFilterTopFrame::AddItemValuePair(const std::string& caption, const std::string& key) {
  lbItems->addItem(ToQString(caption));
  FKeys.Add(key);
}

void TQorListBoxFilterTopFrame::SetInitialStates() {
  rbAll->setChecked(true);
  // When "All" is already checked, setChecked raises no signal, so the handler is called directly
  // to clear and disable the list. After a real switch it runs a second time.
  rbSelAllClick(this);
}

bool TQorListBoxFilterTopFrame::GetDoSelected() const {
  return rbSelected->isChecked();
}

void TQorListBoxFilterTopFrame::SetDoSelected(bool value) {
  (value ? rbSelected : rbAll)->setChecked(true);
  // The host's callback receives a null sender from this call.
  rbSelAllClick(nullptr);
}

std::string TQorListBoxFilterTopFrame::SelectedText(bool keys) const {
  std::string text;
  int count = 0;
  GetListBoxItems(lbItems, Delimiter, QuoteKeys ? "'" : "", text, count, keys ? &FKeys : nullptr);
  return text;
}

std::string TQorListBoxFilterTopFrame::GetSelectedItems() const {
  return SelectedText(false);
}

std::string TQorListBoxFilterTopFrame::GetSelectedKeyValues() const {
  return SelectedText(true);
}

// Switches the public QuoteKeys off for one reading and then restores it, which is why this getter
// isn't const.
std::string TQorListBoxFilterTopFrame::GetSelectedKeyValuesNoQuote() {
  const bool quoted = QuoteKeys;
  QuoteKeys = false;
  const std::string text = GetSelectedKeyValues();
  QuoteKeys = quoted;
  return text;
}

const TStringList& TQorListBoxFilterTopFrame::GetSelectedItemsList() {
  FSelectedItems.Clear();
  for (int i = 0; i < lbItems->count(); ++i)
    if (lbItems->item(i)->isSelected()) FSelectedItems.Add(ToLatin1(lbItems->item(i)->text()));
  return FSelectedItems;
}

const TStringList& TQorListBoxFilterTopFrame::GetSelectedKeysList() {
  FSelectedKeys.Clear();
  // Bounded by both counts, since captions added directly to the list may have no key yet.
  for (int i = 0; i < lbItems->count() && i < FKeys.Count(); ++i)
    if (lbItems->item(i)->isSelected()) FSelectedKeys.Add(FKeys[i]);
  return FSelectedKeys;
}

void TQorListBoxFilterTopFrame::SetSelectedKeyValues(const std::string& text) {
  if (Trim(text).empty()) {
    SetInitialStates();
    return;
  }
  TStringList pieces;
  Split(text, Delimiter, pieces);
  // A text that names no known key changes neither the list nor the radio buttons.
  for (int k = 0; k < FKeys.Count() && k < lbItems->count(); ++k) {
    // With QuoteKeys on, key A01 matches the piece 'A01' from the text 'A01','B02', as both sides
    // lose their quotes.
    const std::string key = QuoteKeys ? WithoutQuotes(FKeys[k]) : FKeys[k];
    for (int p = 0; p < pieces.Count(); ++p) {
      const std::string piece = Trim(QuoteKeys ? WithoutQuotes(pieces[p]) : pieces[p]);
      if (key != piece) continue;
      lbItems->item(k)->setSelected(true);
      // Checking "Selected" runs rbSelAllClick, which would clear the item just selected. The flag
      // prevents that; for later matches the button is already checked and no signal comes.
      FSelecting = true;
      rbSelected->setChecked(true);
      FSelecting = false;
    }
  }
}

void TQorListBoxFilterTopFrame::SetSingleSelection(bool single) {
  lbItems->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection);
  // Several items may still be selected from the multi-select mode, so the selection is emptied
  // with the change.
  lbItems->clearSelection();
  lbItems->setCurrentRow(-1);
}

bool TQorListBoxFilterTopFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbItems && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The filter sees the key before the list does, so the flag is ready when the selection
    // changes. Any other key turns it off, so arrow keys moving a single selection aren't reported
    // as toggles.
    FKeyToggle = key == Qt::Key_Space || key == Qt::Key_Select;
  } else if (watched == lbItems && (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)) {
    // Drops a flag left over when the key changed no selection.
    FKeyToggle = false;
  }
  return TQORFrame::eventFilter(watched, event);
}

void TQorListBoxFilterTopFrame::lbItemsClick() {
  if (OnSelectionChange) OnSelectionChange(lbItems);
}

void TQorListBoxFilterTopFrame::rbSelAllClick(QObject* sender) {
  // The host is told before the list is cleared, so a callback that reads the selection still sees
  // the previous one.
  if (OnSelectionChange) OnSelectionChange(sender);
  lbItems->setEnabled(rbSelected->isChecked());
  if (!FSelecting) UnSelectListBox(lbItems);
}

// Quotes inside the text go too: O'NEIL becomes ONEIL.
std::string TQorListBoxFilterTopFrame::WithoutQuotes(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '\'') result += c;
  return result;
}
