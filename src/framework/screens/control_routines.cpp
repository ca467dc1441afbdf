/*
 * Joins, searches and loads the entries of list boxes, combos, menu bars and grids, and adjusts
 * the Tab order. No state is kept between calls. Joining a list passes each value through
 * DoubledQuotes before enclosing it, and loading a combo pairs text and key through
 * AddItemValuePair, so that the combo routines can read the key back.
 */
#include "framework/screens/control_routines.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <vector>

#include "ui/controls/edit_grid_list_view.h"
#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "framework/screens/combo_routines.h"
#include "ui/widgets/latin1_text.h"

namespace {

std::string DoubledQuotes(const std::string& item, const std::string& quote) {
  // An empty quote would match at every position without moving on, and the loop below would not
  // end.
  if (quote.empty()) return item;
  std::string result;
  for (size_t at = 0; at < item.size();) {
    // With ' as the quote, O'Neil becomes O''Neil. A quote of several characters is matched and
    // skipped as a whole.
    if (item.compare(at, quote.size(), quote) == 0) {
      result += quote + quote;
      at += quote.size();
    } else {
      result += item[at++];
    }
  }
  return result;
}

}  // namespace

void UnSelectListBox(QListWidget* listBox) {
  if (listBox->selectionMode() == QAbstractItemView::MultiSelection ||
      listBox->selectionMode() == QAbstractItemView::ExtendedSelection)
    listBox->clearSelection();
}

void GetListBoxItems(const QListWidget* listBox, const std::string& separator, const std::string& quote,
                     std::string& text, int& count, const TStringList* keys, bool all) {
  text.clear();
  count = 0;
  for (int i = 0; i < listBox->count(); ++i) {
    const QListWidgetItem* item = listBox->item(i);
    if (!all && !item->isSelected()) continue;
    const std::string value = keys != nullptr ? keys->Strings(i) : ToLatin1(item->text());
    text += quote + DoubledQuotes(value, quote) + quote + separator;
    ++count;
  }
  text = Trim(text);
  if (!separator.empty() && text.size() >= separator.size() &&
      text.compare(text.size() - separator.size(), separator.size(), separator) == 0)
    text.erase(text.size() - separator.size());
}

void TabStopBefore(QWidget* control, QWidget* target) {
  if (control == nullptr || target == nullptr || control == target) return;
  QWidget* before = target->previousInFocusChain();
  // Steps back over widgets that take no focus, over control itself and over its children, since
  // none of them can serve as the predecessor. The focus chain is a ring, so the walk must also
  // end on meeting target again.
  while (before != target && before != target->window() &&
         (before->focusPolicy() == Qt::NoFocus || before == control || control->isAncestorOf(before)))
    before = before->previousInFocusChain();
  // Nothing takes the focus before target in its window: left where it is.
  if (before == target || before == target->window()) return;
  QWidget::setTabOrder(before, control);
}

bool ControlWithin(const QWidget* control, const QWidget* container) {
  // isAncestorOf also accepts the widget itself, hence the last test. It stops at a window, so a
  // control in a dialog is not within the dialog's parent.
  return control != nullptr && container != nullptr && container->isAncestorOf(control) && control != container;
}

void LoadComboFromCollection(QComboBox* combo, const TCustomModels& models, const std::string& textProp,
                             const std::string& keyProp) {
  combo->clear();
  for (int i = 0; i < models.Count(); ++i) {
    const TCustomModel* row = models.GetItem(i);
    AddItemValuePair(combo, GetPropAsString(row, GetPropInfo(*row, textProp), false),
                     GetPropAsString(row, GetPropInfo(*row, keyProp), false));
  }
}

QAction* ActionBarMenuItemIs(const QMenuBar* menuBar, const std::string& caption) {
  QAction* found = nullptr;
  // text() gives a copy, so removing the ampersand leaves the menu's own caption and its shortcut
  // alone.
  for (QAction* item : menuBar->actions())
    if (SameText(ToLatin1(item->text().remove('&')), caption)) found = item;
  return found;
}

bool IsValidDate(const std::string& input, std::string& output, std::string& errorMessage) {
  return NormalizeTypedDate(input, CurrentYear(), output, errorMessage);
}

int IsValueinQORGrid(const std::string& value, const TQORTestGridListViewv3* grid, bool ignoreCase) {
  if (value.empty() || !grid) return -1;
  const auto comparable = [ignoreCase](const std::string& text) { return ignoreCase ? UpperCase(text) : text; };
  const std::string wanted = comparable(value);
  // The selected row is left out so that a code being edited is not found as its own duplicate.
  // Without a current item the pointer is null and no row is skipped.
  const QTreeWidgetItem* selected = grid->currentItem();
  for (int row = 0; row < grid->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = grid->topLevelItem(row);
    if (item != selected && comparable(ToLatin1(item->text(0))) == wanted) return row;
  }
  return -1;
}
