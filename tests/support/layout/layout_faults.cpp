#include "layout_faults.h"

#include "ui/widgets/forms/custom_form.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Room a frame and its padding take around the text of an edit or combo box,
// and the padding alone of an edit drawn without a frame (a spin box's own).
constexpr int EditChrome = 6;
constexpr int FramelessEditChrome = 2;
constexpr int RowsChecked = 40;
// The least a title bar takes beside its title: an icon, a close button and
// their margins.
constexpr int TitleBarChrome = 100;

std::string NameOf(const QWidget* control) {
  const QString name = control->objectName();
  return (name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name).toStdString();
}

QString TextOf(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  return {};
}

bool IsTextControl(const QWidget* control) {
  return qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control) ||
         qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control);
}

// Shown on screen: visible, of some size, and not scrolled away inside a
// scroll area (whose own edges clip it on purpose).
bool Shown(const QWidget* control) {
  if (!control->isVisible() || control->width() <= 0 || control->height() <= 0) return false;
  for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(parent)) return false;
  return true;
}

bool Clipped(const QWidget* control, const QString& text) {
  if (text.isEmpty()) return false;
  if (auto* label = qobject_cast<const QLabel*>(control)) {
    if (!label->pixmap().isNull()) return false;
    // A caption over several lines needs the height of them all.
    if (label->wordWrap()) return label->height() < label->heightForWidth(label->width());
    const QSize needed = label->sizeHint();
    return label->width() < needed.width() || label->height() < label->fontMetrics().height();
  }
  if (control->height() < control->fontMetrics().height()) return true;
  // A tool button (a calculator's "=", a drop-down's arrow) is as small as its text.
  if (qobject_cast<const QToolButton*>(control))
    return control->width() < control->fontMetrics().horizontalAdvance(text);
  // A push button shows its caption whole when it is as wide as the caption
  // and its bevel (a style's wider minimum for buttons is looks, not text).
  if (qobject_cast<const QAbstractButton*>(control))
    return control->width() < control->fontMetrics().horizontalAdvance(QString(text).remove('&')) + EditChrome;
  // An edit's own buttons (a calculator, a drop-down) take their room from the text.
  auto* edit = qobject_cast<const QLineEdit*>(control);
  const int chrome = edit && !edit->hasFrame() ? FramelessEditChrome : EditChrome;
  int room = control->width() - 2 * chrome - (qobject_cast<const QComboBox*>(control) ? 16 : 0);
  for (const QAbstractButton* button : control->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    if (button->isVisible()) room -= button->width();
  return room < control->fontMetrics().horizontalAdvance(text);
}

// Whether the cell's text shows whole: on one line, or in a list that wraps
// words, over the lines its row is high.
bool CellFits(const QTreeWidget* list, QTreeWidgetItem* item, int column, int width) {
  const QString cell = item->text(column);
  const QFontMetrics metrics = list->fontMetrics();
  if (!list->wordWrap()) return metrics.horizontalAdvance(cell) + 2 * EditChrome <= width;
  const QRect room(0, 0, width - 2 * EditChrome, 1 << 20);
  const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap, cell);
  return needed.width() <= room.width() && needed.height() <= list->visualItemRect(item).height();
}

// Whether the caption shows whole: each of its lines on one line, or in a
// header that wraps words, each word, over the lines the header is high.
bool CaptionFits(const QHeaderView* header, const QString& caption, int width) {
  const QFontMetrics metrics = header->fontMetrics();
  if (!(header->defaultAlignment() & Qt::TextWordWrap)) {
    int captionWidth = 0;
    for (const QString& line : caption.split('\n'))
      captionWidth = std::max(captionWidth, metrics.horizontalAdvance(line));
    return captionWidth + 2 * EditChrome <= width;
  }
  const QRect room(0, 0, width - 2 * EditChrome, 1 << 20);
  const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap, caption);
  return needed.width() <= room.width() && needed.height() <= header->height();
}

void CheckColumns(const QTreeWidget* list, std::vector<std::string>& faults) {
  const QHeaderView* header = list->header();
  for (int column = 0; column < list->columnCount(); ++column) {
    if (header->isSectionHidden(column) || list->columnWidth(column) <= 0) continue;
    const int width = list->columnWidth(column);
    const QString caption = list->headerItem()->text(column);
    if (!CaptionFits(header, caption, width))
      faults.push_back("column: " + NameOf(list) + " \"" + caption.toStdString() + "\" caption");
    if (header->sectionPosition(column) + width > list->viewport()->width())
      faults.push_back("column: " + NameOf(list) + " \"" + caption.toStdString() + "\" past the list's edge");
    for (int row = 0; row < list->topLevelItemCount() && row < RowsChecked; ++row) {
      const QString cell = list->topLevelItem(row)->text(column);
      if (!CellFits(list, list->topLevelItem(row), column, width)) {
        faults.push_back("column: " + NameOf(list) + " \"" + caption.toStdString() + "\" cell \"" + cell.toStdString() +
                         "\"");
        break;
      }
    }
  }
}

}  // namespace

std::vector<std::string> LayoutFaults(QWidget* window) {
  std::vector<std::string> faults;
  const QRect inside = window->rect();
  std::vector<std::pair<const QWidget*, QRect>> placed;
  for (const QWidget* control : window->findChildren<QWidget*>()) {
    if (!Shown(control)) continue;
    if (auto* list = qobject_cast<const QTreeWidget*>(control)) CheckColumns(list, faults);
    if (!IsTextControl(control)) continue;
    const QString text = TextOf(control);
    const std::string described = NameOf(control) + " \"" + text.toStdString() + "\"";
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    // A combo box's own edit is checked as the combo box.
    const bool part = control->parentWidget() && IsTextControl(control->parentWidget());
    if (!part && Clipped(control, text)) faults.push_back("clipped: " + described);
    if (!inside.contains(place)) faults.push_back("off the window: " + described);
    if (part) continue;
    for (const auto& [other, otherPlace] : placed)
      if (place.intersects(otherPlace))
        faults.push_back("overlaps: " + described + " and " + NameOf(other) + " \"" + TextOf(other).toStdString() +
                         "\"");
    placed.emplace_back(control, place);
  }
  return faults;
}

std::string TitleFault(QWidget* window) {
  const QString title = TitleBarText(window);
  if (title.isEmpty()) return {};
  QFont bold = window->font();
  bold.setBold(true);
  if (window->width() >= QFontMetrics(bold).horizontalAdvance(title) + TitleBarChrome) return {};
  return "title cut: " + title.toStdString();
}
