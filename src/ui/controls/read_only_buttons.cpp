/*
 * Gives check boxes and radio buttons a read-only state in two ways. TQorReadOnlyButton stays
 * enabled and paints its own box and caption while read-only; TQorCaptionPanelButton disables
 * itself and lays a label over its caption. Both drop input in event() and exchange their focus
 * policy through the same helper, which relies on SetReadOnly ignoring an unchanged value.
 * SetRadioChecked stands apart and can clear a radio button that its group would keep checked.
 */
#include "ui/controls/read_only_buttons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPainter>

#include "ui/controls/read_only_input.h"

namespace {

TQorReadOnlyColours DefaultReadOnlyColours(const QPalette& palette) {
  const QColor face = palette.color(QPalette::Button);
  const QColor text = palette.color(QPalette::WindowText);
  return {face, text, face, text, text};
}

// The box (or circle) of the read-only paint: at the left with the caption
// to its right, else at the right edge.
QRect ReadOnlyBoxRect(int width, TQorCaptionAlignment alignment, int boxWidth) {
  // At width 100 a box 14 wide on the right covers columns 86 to 99.
  return alignment == taRightJustify ? QRect(0, 2, 13, 13) : QRect(width - boxWidth, 2, boxWidth, 13);
}

void PaintReadOnlyCaption(QPainter& painter, const QWidget& control, const QString& caption,
                          const TQorReadOnlyColours& colours, TQorCaptionAlignment alignment, int boxWidth) {
  painter.setFont(QApplication::font());
  painter.setPen(colours.Text);
  // The caption starts 3 pixels after a left box, which ends at column 12. Before a right box it
  // stops 2 pixels short: at width 100 with a box of 14 it fills columns 0 to 83.
  const QRect area = alignment == taRightJustify
                         ? QRect(16, 2, control.width() - 16, control.height() - 2)
                         : QRect(0, 2, control.width() - boxWidth - 2, control.height() - 2);
  painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
}

// A caption as a plain text shows it: "&&" gives "&", a lone "&" goes.
QString WithoutMnemonic(const QString& caption) {
  QString text;
  for (int i = 0; i < caption.size(); ++i) {
    // "Save && &Exit" becomes "Save & Exit". The length test keeps the next read in range, so an
    // "&" at the very end stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

// Read-only on: no focus; off: the focus policy it had.
void SwitchReadOnlyFocus(QWidget& control, bool readOnly, Qt::FocusPolicy& editablePolicy) {
  // Must run once per change: a second call with true would store NoFocus as the policy to
  // restore.
  if (readOnly) {
    editablePolicy = control.focusPolicy();
    control.setFocusPolicy(Qt::NoFocus);
  } else {
    control.setFocusPolicy(editablePolicy);
  }
  control.update();
}

}  // namespace

void SetRadioChecked(QRadioButton* button, bool checked) {
  // Checking, or clearing a button that is already clear, meets no resistance from a group.
  if (checked || !button->isChecked()) {
    button->setChecked(checked);
    return;
  }
  // An exclusive group (its parent's or a button group) keeps its checked button checked.
  QButtonGroup* group = button->group();
  const bool groupExclusive = group && group->exclusive();
  const bool autoExclusive = button->autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

// The colours are read from the palette once, here; a later palette change does not alter them,
// SetColours does.
template <class TButton>
TQorReadOnlyButton<TButton>::TQorReadOnlyButton(const QString& caption, QWidget* parent)
    : TButton(caption, parent), FColours(DefaultReadOnlyColours(this->palette())) {}

template <class TButton>
void TQorReadOnlyButton<TButton>::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  SwitchReadOnlyFocus(*this, value, FEditableFocusPolicy);
}

template <class TButton>
void TQorReadOnlyButton<TButton>::SetColours(const TQorReadOnlyColours& colours) {
  FColours = colours;
  this->update();
}

template <class TButton>
void TQorReadOnlyButton<TButton>::SetAlignment(TQorCaptionAlignment value) {
  FAlignment = value;
  // Puts the box of the normal, editable paint on the same side as the read-only one.
  this->setLayoutDirection(value == taRightJustify ? Qt::LeftToRight : Qt::RightToLeft);
  this->update();
}

template <class TButton>
bool TQorReadOnlyButton<TButton>::event(QEvent* event) {
  // Returning true reports the event as handled before the base class can act on it. Other events,
  // painting among them, pass on.
  if (FReadOnly && IsReadOnlyDroppedInput(event->type())) return true;
  return TButton::event(event);
}

template <class TButton>
void TQorReadOnlyButton<TButton>::paintEvent(QPaintEvent* event) {
  if (!FReadOnly) {
    TButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(this->rect(), FColours.Background);
  PaintReadOnlyBox(painter);
  PaintReadOnlyCaption(painter, *this, this->text(), FColours, FAlignment, BoxWidth);
}

// The specialisations for each button type must stand before the explicit instantiations further
// down, which use them.
template <>
const int TQorReadOnlyButton<QCheckBox>::BoxWidth = 14;

template <>
void TQorReadOnlyButton<QCheckBox>::PaintReadOnlyBox(QPainter& painter) {
  const QRect box = ReadOnlyBoxRect(width(), FAlignment, BoxWidth);
  painter.fillRect(box, FColours.Button);
  if (isChecked()) {
    // Clipping and smoothing are for the tick alone. Restoring the painter before the border keeps
    // its lines sharp.
    painter.save();
    painter.setClipRect(box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FColours.ButtonChecked, 2));
    const QPointF corner = box.topLeft();
    const QPointF mark[] = {corner + QPointF(3, 6.5), corner + QPointF(5.5, 9.5), corner + QPointF(10.5, 3)};
    painter.drawPolyline(mark, 3);
    painter.restore();
  }
  painter.setPen(FColours.ButtonBorder);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
}

template <>
const int TQorReadOnlyButton<QRadioButton>::BoxWidth = 13;

template <>
void TQorReadOnlyButton<QRadioButton>::PaintReadOnlyBox(QPainter& painter) {
  const QRect circle = ReadOnlyBoxRect(width(), FAlignment, BoxWidth);
  painter.setBrush(FColours.Button);
  painter.setPen(FColours.ButtonBorder);
  painter.drawEllipse(circle.adjusted(0, 0, -1, -1));
  // The dot is centred: a left circle covers columns 0 to 12 and rows 2 to 14, the dot 4 to 8 and
  // 6 to 10. On the right, width - 9 is the circle's left edge, width - 13, plus the same 4.
  if (isChecked()) {
    // A round dot of 5 x 5 pixels: its corners left out, row by row.
    const QPoint dot = FAlignment == taRightJustify ? QPoint(4, 6) : QPoint(width() - 9, 6);
    for (int row = 0; row < 5; ++row) {
      // The first and last rows are 3 pixels wide, the three between them 5.
      const int inset = row == 0 || row == 4 ? 1 : 0;
      painter.fillRect(dot.x() + inset, dot.y() + row, 5 - 2 * inset, 1, FColours.ButtonChecked);
    }
  }
}

// The member bodies are in this source file, so other units can link only to the button types
// instantiated here.
template class TQorReadOnlyButton<QCheckBox>;
template class TQorReadOnlyButton<QRadioButton>;

// --- first versions ---

template <class TButton>
TQorCaptionPanelButton<TButton>::TQorCaptionPanelButton(const QString& caption, QWidget* parent)
    : TButton(caption, parent), FReadOnlyColor(this->palette().color(QPalette::Button)) {}

template <class TButton>
TQorCaptionPanelButton<TButton>::~TQorCaptionPanelButton() {
  // The label is a child of the button's parent, not of the button, and would otherwise outlive
  // it.
  delete FPanel;
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  SwitchReadOnlyFocus(*this, value, FEditableFocusPolicy);
  // The label is a sibling, so it is not disabled along with the button and its text keeps the
  // normal colour.
  this->setEnabled(!value);
  if (!value) {
    if (FPanel != nullptr) FPanel->hide();
    return;
  }
  // Without a parent the label would become a window of its own. The button is still read-only and
  // disabled.
  if (this->parentWidget() == nullptr) return;
  if (FPanel == nullptr) {
    FPanel = new QLabel(this->parentWidget());
    FPanel->setAutoFillBackground(true);
    FPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The button may have changed parents since the label was made. Qt hides a widget that gets a
  // new parent, so showing it comes later.
  FPanel->setParent(this->parentWidget());
  FPanel->setFont(this->font());
  FPanel->setText(WithoutMnemonic(this->text()));
  PlaceCaptionPanel();
  ColourCaptionPanel();
  // A check box's label follows the visibility of its control, here and in the show and hide
  // events; a radio button's is shown regardless.
  FPanel->setVisible(IsCheckBox ? this->isVisible() : true);
  FPanel->raise();
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::SetReadOnlyColor(const QColor& value) {
  FReadOnlyColor = value;
  // A check box recolours its label at once. A radio button keeps the colour until it is next made
  // read-only.
  if (IsCheckBox) ColourCaptionPanel();
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::ColourCaptionPanel() {
  if (FPanel == nullptr) return;
  QPalette colours = FPanel->palette();
  colours.setColor(QPalette::Window, FReadOnlyColor);
  FPanel->setPalette(colours);
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::SetAlignment(TQorCaptionAlignment value) {
  FAlignment = value;
  this->setLayoutDirection(value == taRightJustify ? Qt::LeftToRight : Qt::RightToLeft);
  // While editable the label is hidden, and SetReadOnly places it anew when it is needed.
  if (FReadOnly) PlaceCaptionPanel();
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::PlaceCaptionPanel() {
  if (FPanel == nullptr) return;
  // Over the caption: right of the box, or from the left edge up to the box.
  const QRect bounds = this->geometry();
  // In the parent's coordinates, as the label is a sibling. A button at x 10 with width 100 gets a
  // label at 28, 82 wide, ending at the same right edge. With the box on the right it is 85 wide,
  // from 10 for a check box or 12 for a radio button.
  if (FAlignment == taRightJustify)
    FPanel->setGeometry(bounds.left() + 18, bounds.top() - 1, bounds.width() - 18, bounds.height() + 1);
  else
    FPanel->setGeometry(bounds.left() + (IsCheckBox ? 0 : 2), bounds.top() - 1, bounds.width() - 15,
                        bounds.height() + 1);
}

template <class TButton>
bool TQorCaptionPanelButton<TButton>::event(QEvent* event) {
  if (FReadOnly && IsReadOnlyDroppedInput(event->type())) return true;
  return TButton::event(event);
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::moveEvent(QMoveEvent* event) {
  // The label does not move with the button by itself, so it is placed again after each move or
  // resize.
  TButton::moveEvent(event);
  if (FReadOnly) PlaceCaptionPanel();
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::resizeEvent(QResizeEvent* event) {
  TButton::resizeEvent(event);
  if (FReadOnly) PlaceCaptionPanel();
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::showEvent(QShowEvent* event) {
  TButton::showEvent(event);
  if (IsCheckBox && FReadOnly && FPanel != nullptr) FPanel->show();
}

template <class TButton>
void TQorCaptionPanelButton<TButton>::hideEvent(QHideEvent* event) {
  TButton::hideEvent(event);
  // Only the control's own hiding, not its window's.
  if (IsCheckBox && FReadOnly && FPanel != nullptr && this->isHidden()) FPanel->hide();
}

template class TQorCaptionPanelButton<QCheckBox>;
template class TQorCaptionPanelButton<QRadioButton>;
