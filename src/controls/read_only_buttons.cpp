/*
 * Switches check boxes and radio buttons to read-only in two ways. The v3 classes drop input in
 * event(), give up the focus and paint themselves from FColours and FAlignment while FReadOnly is
 * set; otherwise the Qt base class handles and paints them. The first versions are disabled
 * instead, and a label is laid over the caption. That label is a sibling of the control, not a
 * child, so its place and lifetime are managed by hand through FPanel, from the first switch to
 * read-only on.
 */
#include "controls/read_only_buttons.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include "controls/read_only_input.h"

namespace {

TQorReadOnlyColours DefaultReadOnlyColours(const QPalette& palette) {
  const QColor face = palette.color(QPalette::Button);
  const QColor text = palette.color(QPalette::WindowText);
  // In the struct's order: box and background share the button face, so only the text-coloured
  // border sets the box off.
  return {face, text, face, text, text};
}

// The box (or circle) of the read-only paint: at the left with the caption
// to its right, else at the right edge.
QRect ReadOnlyBoxRect(int width, TQorCaptionAlignment alignment, int boxWidth) {
  // On the left the box is 13 wide whatever boxWidth says. On the right, a control 100 wide with
  // boxWidth 14 gets x 86 to 99.
  return alignment == taRightJustify ? QRect(0, 2, 13, 13) : QRect(width - boxWidth, 2, boxWidth, 13);
}

void PaintReadOnlyCaption(QPainter& painter, const QWidget& control, const QString& caption,
                          const TQorReadOnlyColours& colours, TQorCaptionAlignment alignment, int boxWidth) {
  painter.setFont(QApplication::font());
  painter.setPen(colours.Text);
  // The caption starts 3 pixels after the 13-pixel box, or ends 2 pixels before a box on the
  // right.
  const QRect area = alignment == taRightJustify
                         ? QRect(16, 2, control.width() - 16, control.height() - 2)
                         : QRect(0, 2, control.width() - boxWidth - 2, control.height() - 2);
  painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
}

// Read-only on: no focus; off: the focus policy it had.
void SwitchReadOnlyFocus(QWidget& control, bool readOnly, Qt::FocusPolicy& editablePolicy) {
  if (readOnly) {
    // Both callers return early when the value is unchanged. A second switch to read-only would
    // otherwise save NoFocus here and lose the real policy.
    editablePolicy = control.focusPolicy();
    control.setFocusPolicy(Qt::NoFocus);
  } else {
    control.setFocusPolicy(editablePolicy);
  }
  control.update();
}

// Pixels at the control's left that the panel leaves uncovered, so the box or circle stays
// visible.
constexpr int CaptionPanelOffset = 18;

void PlaceCaptionPanel(const QWidget& control, QLabel* panel, int leftOffset) {
  // Moves and resizes also arrive for a read-only control without a parent, which never got a
  // panel.
  if (panel == nullptr) return;
  const QRect bounds = control.geometry();
  // Both rectangles are in the parent's coordinates: a control at (10, 20) sized 100 x 17 gives a
  // panel at (28, 19) sized 82 x 18 for an offset of 18.
  panel->setGeometry(bounds.left() + leftOffset, bounds.top() - 1, bounds.width() - leftOffset, bounds.height() + 1);
}

// The caption panel of the first versions, laid over the control's text.
QLabel* ShowCaptionPanel(QWidget& control, QPointer<QLabel>& panel, const QColor& colour, int leftOffset) {
  if (panel == nullptr) {
    // As a child of the control, the label would be disabled along with it and drawn greyed.
    panel = new QLabel(control.parentWidget());
    panel->setAutoFillBackground(true);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  PlaceCaptionPanel(control, panel, leftOffset);
  // QWidget has no text(), so the caption is read through the property both button classes inherit
  // from QAbstractButton.
  panel->setText(control.property("text").toString());
  QPalette colours = panel->palette();
  colours.setColor(QPalette::Window, colour);
  panel->setPalette(colours);
  panel->raise();
  return panel;
}

}  // namespace

// --- third-version check box ---

TTestQorCheckBoxv3::TTestQorCheckBoxv3(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), FColours(DefaultReadOnlyColours(palette())) {}

void TTestQorCheckBoxv3::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  SwitchReadOnlyFocus(*this, value, FEditableFocusPolicy);
}

void TTestQorCheckBoxv3::SetColours(const TQorReadOnlyColours& colours) {
  FColours = colours;
  update();
}

void TTestQorCheckBoxv3::SetAlignment(TQorCaptionAlignment value) {
  FAlignment = value;
  // The layout direction mirrors the style's own painting while editable; the read-only painting
  // goes by FAlignment instead.
  setLayoutDirection(value == taRightJustify ? Qt::LeftToRight : Qt::RightToLeft);
  update();
}

bool TTestQorCheckBoxv3::event(QEvent* event) {
  // Answering true here ends the event before QCheckBox can toggle on it. Painting and other
  // events still go through.
  if (FReadOnly && IsReadOnlyDroppedInput(event->type())) return true;
  return QCheckBox::event(event);
}

void TTestQorCheckBoxv3::paintEvent(QPaintEvent* event) {
  if (!FReadOnly) {
    QCheckBox::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(rect(), FColours.Background);
  const QRect box = ReadOnlyBoxRect(width(), FAlignment, 14);
  painter.fillRect(box, FColours.Button);
  if (isChecked()) {
    painter.save();
    // The clip and the antialiasing are for the mark alone; restore() drops both before the frame
    // and the caption are drawn.
    painter.setClipRect(box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FColours.ButtonChecked, 2));
    const QPointF corner = box.topLeft();
    // With the box at (0, 2) the mark runs (3, 8.5), (5.5, 11.5), (10.5, 5).
    const QPointF mark[] = {corner + QPointF(3, 6.5), corner + QPointF(5.5, 9.5), corner + QPointF(10.5, 3)};
    painter.drawPolyline(mark, 3);
    painter.restore();
  }
  painter.setPen(FColours.ButtonBorder);
  // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle, hence the
  // shrinking by 1. Drawn last, the frame stays on top of the mark.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  PaintReadOnlyCaption(painter, *this, text(), FColours, FAlignment, 14);
}

// --- third-version radio button ---

TTestQorRadioButtonv3::TTestQorRadioButtonv3(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent), FColours(DefaultReadOnlyColours(palette())) {}

void TTestQorRadioButtonv3::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  SwitchReadOnlyFocus(*this, value, FEditableFocusPolicy);
}

void TTestQorRadioButtonv3::SetColours(const TQorReadOnlyColours& colours) {
  FColours = colours;
  update();
}

void TTestQorRadioButtonv3::SetAlignment(TQorCaptionAlignment value) {
  FAlignment = value;
  setLayoutDirection(value == taRightJustify ? Qt::LeftToRight : Qt::RightToLeft);
  update();
}

bool TTestQorRadioButtonv3::event(QEvent* event) {
  if (FReadOnly && IsReadOnlyDroppedInput(event->type())) return true;
  return QRadioButton::event(event);
}

void TTestQorRadioButtonv3::paintEvent(QPaintEvent* event) {
  if (!FReadOnly) {
    QRadioButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(rect(), FColours.Background);
  const QRect circle = ReadOnlyBoxRect(width(), FAlignment, 13);
  painter.setBrush(FColours.Button);
  painter.setPen(FColours.ButtonBorder);
  painter.drawEllipse(circle.adjusted(0, 0, -1, -1));
  if (isChecked()) {
    painter.setBrush(FColours.ButtonChecked);
    painter.setPen(Qt::NoPen);
    // The dot leaves 4 pixels on each side of the 13-pixel circle: x 4 to 8 on the left, and width
    // - 13 + 4 = width - 9 on the right.
    painter.drawRect(FAlignment == taRightJustify ? QRect(4, 6, 5, 5) : QRect(width() - 9, 6, 5, 5));
  }
  PaintReadOnlyCaption(painter, *this, text(), FColours, FAlignment, 13);
}

// --- first versions ---

TTestQorCheckBox::TTestQorCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), FReadOnlyColor(palette().color(QPalette::Button)) {}

// The panel belongs to the parent widget, so it would outlive the control. If the parent has
// already deleted it, the QPointer is null and the delete does nothing.
TTestQorCheckBox::~TTestQorCheckBox() { delete FPanel; }

void TTestQorCheckBox::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  setEnabled(!value);
  // Without a parent there is nothing to lay the panel in, and read-only then only disables the
  // control.
  if (value && parentWidget() != nullptr) {
    // On a form not yet shown isVisible() is false, so the panel stays hidden until showEvent.
    ShowCaptionPanel(*this, FPanel, FReadOnlyColor, CaptionPanelOffset)->setVisible(isVisible());
  } else if (FPanel != nullptr) {
    FPanel->hide();
  }
}

void TTestQorCheckBox::SetReadOnlyColor(const QColor& value) {
  FReadOnlyColor = value;
  // Before the first panel the colour is only stored; ShowCaptionPanel applies it when the panel
  // is made.
  if (FPanel == nullptr) return;
  QPalette colours = FPanel->palette();
  colours.setColor(QPalette::Window, value);
  FPanel->setPalette(colours);
}

void TTestQorCheckBox::moveEvent(QMoveEvent* event) {
  QCheckBox::moveEvent(event);
  // An editable control lets its hidden panel lag behind, as the next switch to read-only places
  // it afresh.
  if (FReadOnly) PlaceCaptionPanel(*this, FPanel, CaptionPanelOffset);
}

void TTestQorCheckBox::resizeEvent(QResizeEvent* event) {
  QCheckBox::resizeEvent(event);
  if (FReadOnly) PlaceCaptionPanel(*this, FPanel, CaptionPanelOffset);
}

void TTestQorCheckBox::showEvent(QShowEvent* event) {
  QCheckBox::showEvent(event);
  if (FReadOnly && FPanel != nullptr) FPanel->show();
}

void TTestQorCheckBox::hideEvent(QHideEvent* event) {
  QCheckBox::hideEvent(event);
  // Hiding a widget does not hide its siblings, so the panel would be left standing alone.
  if (FReadOnly && FPanel != nullptr) FPanel->hide();
}

void TTestQorRadioButton::moveEvent(QMoveEvent* event) {
  QRadioButton::moveEvent(event);
  if (FReadOnly) PlaceCaptionPanel(*this, FPanel, CaptionPanelOffset);
}

void TTestQorRadioButton::resizeEvent(QResizeEvent* event) {
  QRadioButton::resizeEvent(event);
  if (FReadOnly) PlaceCaptionPanel(*this, FPanel, CaptionPanelOffset);
}

TTestQorRadioButton::TTestQorRadioButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent), FReadOnlyColor(palette().color(QPalette::Button)) {}

TTestQorRadioButton::~TTestQorRadioButton() { delete FPanel; }

void TTestQorRadioButton::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  setEnabled(!value);
  if (value && parentWidget() != nullptr)
    ShowCaptionPanel(*this, FPanel, FReadOnlyColor, CaptionPanelOffset)->show();
  else if (FPanel != nullptr)
    FPanel->hide();
}
