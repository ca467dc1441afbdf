/*
 * Pushes a form's colour map into the palettes of its controls. SetStandardColors paints the
 * background through SetScreenColor, then handles edits, lists and labels by type. The searches
 * reach nested controls but find only those that exist at the call, so controls added later need
 * another call.
 */
#include "ui/widgets/forms/control_colors.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "ui/widgets/display_info.h"
#include "ui/widgets/forms/gradients.h"

namespace {

// Changes one role in a copy of the widget's palette and sets it back, so the other roles keep
// their colours.
void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

}  // namespace

void TQorSetControlColors::SetScreenColor(QWidget* control) const {
  for (TQorGradient* gradient : control->findChildren<TQorGradient*>()) gradient->SetColors(GradientBegin, GradientEnd);
  const bool fewColours = BitsPerPixel() <= 8;
  for (TQorGradientCaption* caption : control->findChildren<TQorGradientCaption*>())
    caption->SetColors(fewColours ? QColor(Qt::gray) : CaptionBegin, fewColours ? QColor(Qt::gray) : CaptionEnd);
  SetBackground(control, QPalette::Window, PanelColor);
}

void TQorSetControlColors::SetStandardColors(QWidget* control) const {
  SetScreenColor(control);
  for (QLineEdit* edit : control->findChildren<QLineEdit*>()) SetBackground(edit, QPalette::Base, EditColor);
  for (QListWidget* list : control->findChildren<QListWidget*>()) SetBackground(list, QPalette::Base, EditColor);
  for (QLabel* label : control->findChildren<QLabel*>()) SetBackground(label, QPalette::WindowText, LabelTextColor);
}

// A change outranks the enabled state: a disabled control with a changed value still gets
// ChangedColor.
QColor TQorSetControlColors::ConditionalDiffColor(bool changed, bool enabled) const {
  if (changed) return ChangedColor;
  return enabled ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button);
}

void TQorSetControlColors::SetGridRowColors(QTreeWidgetItem* item) const {
  QTreeWidget* list = item->treeWidget();
  if (list != nullptr && list->currentItem() == item) return;
  const int index = list != nullptr ? list->indexOfTopLevelItem(item) : 0;
  for (int column = 0; column < item->columnCount(); ++column) {
    item->setForeground(column, TextColor);
    // Rows count from 0, so the first row takes EvenRowColor and the second OddRowColor. An item
    // outside a list counts as row 0.
    item->setBackground(column, index % 2 != 0 ? OddRowColor : EvenRowColor);
  }
}
