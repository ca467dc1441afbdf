/*
 * Small builders and wiring shared by the panels: captions, check boxes, radio buttons, combos,
 * list navigation and scrolling pages. Widgets are created under the parent passed in, which owns
 * them by Qt's rules, and the object names given here let them be found later. Caption text is
 * read as Latin-1, not UTF-8.
 */
#include "admin/screens/panel_helpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include "ui/controls/key_value_combo.h"

QLabel* NewPanelCaption(QWidget* parent, const char* title) {
  auto* label = new QLabel(QString::fromLatin1(title), parent);
  label->setObjectName("lblPanelCaption");
  QFont font = label->font();
  font.setBold(true);
  // The title is two points larger than the label's own font, so 9 becomes 11 and it follows the
  // application's font.
  font.setPointSize(font.pointSize() + 2);
  label->setFont(font);
  return label;
}

// The current row is looked up at each click, and is -1 when no item is current, so Next then goes
// to row 0. On an empty list First and Prior pass 0 while Next and Last pass -1, so moveTo must
// accept both. The list is the context object, so the connections end with it; moveTo is copied,
// and whatever it captures must live as long.
void ConnectListNavigation(QTreeWidget* list, QPushButton* first, QPushButton* prior, QPushButton* next,
                           QPushButton* last, const std::function<void(int row)>& moveTo) {
  const auto row = [list] { return list->indexOfTopLevelItem(list->currentItem()); };
  QObject::connect(first, &QPushButton::clicked, list, [moveTo] { moveTo(0); });
  QObject::connect(prior, &QPushButton::clicked, list, [moveTo, row] { moveTo(std::max(0, row() - 1)); });
  QObject::connect(next, &QPushButton::clicked, list,
                   [list, moveTo, row] { moveTo(std::min(list->topLevelItemCount() - 1, row() + 1)); });
  QObject::connect(last, &QPushButton::clicked, list, [list, moveTo] { moveTo(list->topLevelItemCount() - 1); });
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(name);
  return box;
}

QRadioButton* NewRadioButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
  button->setObjectName(name);
  return button;
}

TQORTestCustomComboBox* NewListCombo(QWidget* parent, const char* name) {
  auto* combo = new TQORTestCustomComboBox(parent);
  combo->setObjectName(name);
  combo->SetStyle(csDropDownList);
  combo->setMinimumWidth(220);
  return combo;
}

// The index is tested first, so GetKeyValue is asked only when an item is chosen.
std::string ChosenKey(const TQorKeyValueComboBase* combo) {
  return combo->ItemIndex() < 0 ? std::string() : combo->GetKeyValue();
}

// The page must not have a layout yet, since one is installed here. Callers put their own layout
// on the returned widget, not on the page.
QWidget* ScrolledPageContent(QWidget* page) {
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(page);
  scroll->setObjectName("sbPage");
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content grow with the visible area; scroll bars appear only once it is smaller than
  // the content's minimum size.
  scroll->setWidgetResizable(true);
  auto* content = new QWidget(scroll);
  content->setObjectName("pnlPageContent");
  scroll->setWidget(content);
  outer->addWidget(scroll);
  // The size a form first shows at becomes its least size: a small one, the content scrolls.
  page->resize(360, 240);
  return content;
}

// The label is built by hand because QFormLayout sets a buddy itself only when the field is a
// single widget, and here it is a layout.
void AddLabelledRow(QFormLayout* form, const char* caption, QLayout* row, QWidget* buddy) {
  auto* label = new QLabel(QString::fromLatin1(caption), form->parentWidget());
  label->setBuddy(buddy);
  form->addRow(label, row);
}
