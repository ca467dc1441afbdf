/*
 * Sets the fixed looks of the grid's live editors and keeps the text colour of the two combo boxes
 * in step with their selection. Each combo connects its change signals to its Recolour, which
 * tests the current index and writes light grey for no item or black for an item into the widget's
 * palette.
 */
#include "ui/controls/edit_grid_editors.h"

#include <QPalette>

namespace {

// The palette is copied, changed in its Text role only and set back, so the editor's other colours
// stay.
void SetEditorTextColour(QWidget* editor, const QColor& colour) {
  QPalette palette = editor->palette();
  palette.setColor(QPalette::Text, colour);
  editor->setPalette(palette);
}

constexpr int kGridTextMaxLength = 50;

}  // namespace

TQORTestEditGridAmountEditv3::TQORTestEditGridAmountEditv3(QWidget* parent) : TQORTestCurrencyEditv3(parent) {
  setFrame(false);
}

TQORTestEditGridButtonv3::TQORTestEditGridButtonv3(QWidget* parent) : TQorButton("...", parent) {
  setObjectName("EditGridCommentsButton");
}

TQORTestEditGridComboBoxv3::TQORTestEditGridComboBoxv3(QWidget* parent) : TIncCombo(parent) {
  // Dropping the list down turns the text black whatever the index; the next change brings back
  // grey if there is still no item.
  connect(this, &TIncCombo::OnDropDown, this, [this] { SetEditorTextColour(this, Qt::black); });
  connect(this, &TIncCombo::OnChange, this, &TQORTestEditGridComboBoxv3::Recolour);
}

void TQORTestEditGridComboBoxv3::Recolour() {
  SetEditorTextColour(this, ItemIndex() < 0 ? QColor(Qt::lightGray) : QColor(Qt::black));
}

TQORTestEditGridDateEditv3::TQORTestEditGridDateEditv3(QWidget* parent) : TQORCalendarEdit(parent) {}

TQORTestEditGridTextEditv3::TQORTestEditGridTextEditv3(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kGridTextMaxLength);
}

TQORTestEditGridMaskEditv3::TQORTestEditGridMaskEditv3(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kGridTextMaxLength);
}

TQORTestEditGridAmountEdit::TQORTestEditGridAmountEdit(QWidget* parent) : TQORCurrencyEdit(parent) {}

TQORTestEditGridComboBox::TQORTestEditGridComboBox(QWidget* parent) : TQORComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, &TQORTestEditGridComboBox::Recolour);
  // Typing can change the text while the index stays the same, so the index signal alone would
  // miss it.
  connect(this, &QComboBox::editTextChanged, this, &TQORTestEditGridComboBox::Recolour);
}

void TQORTestEditGridComboBox::Recolour() {
  // A valid read-only colour wins over grey and black. SetReadOnlyTextColour only stores it, so it
  // shows from the next change or direct call on.
  if (FReadOnlyTextColour.isValid())
    SetEditorTextColour(this, FReadOnlyTextColour);
  else
    SetEditorTextColour(this, currentIndex() < 0 ? QColor(Qt::lightGray) : QColor(Qt::black));
}
