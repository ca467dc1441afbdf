#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <type_traits>

class QPainter;

// Checks or unchecks a radio button; unchecking works whatever its group,
// leaving none of the group checked.
void SetRadioChecked(QRadioButton* button, bool checked);

// Which side of the box the caption is on.
enum TQorCaptionAlignment { taLeftJustify, taRightJustify };

// The colours of a read-only check box or radio button.
struct TQorReadOnlyColours {
  QColor Background;      // the whole control
  QColor Text;            // the caption
  QColor Button;          // inside the box
  QColor ButtonChecked;   // the check mark or dot
  QColor ButtonBorder;    // the box's frame
};

// A check box or radio button that, while read-only, drops keys, mouse and
// wheel, cannot take the focus, and paints itself in strong colours: its box
// (PaintReadOnlyBox) and the caption in the application font. Made for
// QCheckBox and QRadioButton only.
template <class TButton>
class TQorReadOnlyButton : public TButton {
 public:
  explicit TQorReadOnlyButton(const QString& caption = QString(), QWidget* parent = nullptr);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  const TQorReadOnlyColours& Colours() const { return FColours; }
  void SetColours(const TQorReadOnlyColours& colours);
  // Each colour of the read-only paint; setting one repaints.
  QColor ReadOnlyBackgroundColor() const { return FColours.Background; }
  void SetReadOnlyBackgroundColor(const QColor& value) { SetColour(FColours.Background, value); }
  QColor TextDisabledColor() const { return FColours.Text; }
  void SetTextDisabledColor(const QColor& value) { SetColour(FColours.Text, value); }
  QColor ReadOnlyButtonColor() const { return FColours.Button; }
  void SetReadOnlyButtonColor(const QColor& value) { SetColour(FColours.Button, value); }
  QColor ReadOnlyButtonCheckedColor() const { return FColours.ButtonChecked; }
  void SetReadOnlyButtonCheckedColor(const QColor& value) { SetColour(FColours.ButtonChecked, value); }
  QColor ReadOnlyButtonBorderColor() const { return FColours.ButtonBorder; }
  void SetReadOnlyButtonBorderColor(const QColor& value) { SetColour(FColours.ButtonBorder, value); }
  TQorCaptionAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TQorCaptionAlignment value);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The framed box with a drawn check mark, or the circle with a round
  // 5 x 5 dot.
  void PaintReadOnlyBox(QPainter& painter);
  void SetColour(QColor& colour, const QColor& value) {
    colour = value;
    this->update();
  }
  static const int BoxWidth;

  bool FReadOnly = false;
  Qt::FocusPolicy FEditableFocusPolicy = Qt::StrongFocus;
  TQorReadOnlyColours FColours;
  TQorCaptionAlignment FAlignment = taRightJustify;
};

template <>
const int TQorReadOnlyButton<QCheckBox>::BoxWidth;
template <>
void TQorReadOnlyButton<QCheckBox>::PaintReadOnlyBox(QPainter& painter);
template <>
const int TQorReadOnlyButton<QRadioButton>::BoxWidth;
template <>
void TQorReadOnlyButton<QRadioButton>::PaintReadOnlyBox(QPainter& painter);

extern template class TQorReadOnlyButton<QCheckBox>;
extern template class TQorReadOnlyButton<QRadioButton>;

class TTestQorCheckBoxv3 : public TQorReadOnlyButton<QCheckBox> {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QColor readOnlyBackgroundColor READ ReadOnlyBackgroundColor WRITE SetReadOnlyBackgroundColor)
  Q_PROPERTY(QColor textDisabledColor READ TextDisabledColor WRITE SetTextDisabledColor)
  Q_PROPERTY(QColor readOnlyButtonColor READ ReadOnlyButtonColor WRITE SetReadOnlyButtonColor)
  Q_PROPERTY(QColor readOnlyButtonCheckedColor READ ReadOnlyButtonCheckedColor WRITE SetReadOnlyButtonCheckedColor)
  Q_PROPERTY(QColor readOnlyButtonBorderColor READ ReadOnlyButtonBorderColor WRITE SetReadOnlyButtonBorderColor)

 public:
  using TQorReadOnlyButton::TQorReadOnlyButton;
};

class TTestQorRadioButtonv3 : public TQorReadOnlyButton<QRadioButton> {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QColor readOnlyBackgroundColor READ ReadOnlyBackgroundColor WRITE SetReadOnlyBackgroundColor)
  Q_PROPERTY(QColor textDisabledColor READ TextDisabledColor WRITE SetTextDisabledColor)
  Q_PROPERTY(QColor readOnlyButtonColor READ ReadOnlyButtonColor WRITE SetReadOnlyButtonColor)
  Q_PROPERTY(QColor readOnlyButtonCheckedColor READ ReadOnlyButtonCheckedColor WRITE SetReadOnlyButtonCheckedColor)
  Q_PROPERTY(QColor readOnlyButtonBorderColor READ ReadOnlyButtonBorderColor WRITE SetReadOnlyButtonBorderColor)

 public:
  using TQorReadOnlyButton::TQorReadOnlyButton;
};

// The first versions: read-only disables the control and lays a panel of
// ReadOnlyColor carrying the caption over its text; input is dropped and the
// focus refused as by the third versions. Made for QCheckBox and QRadioButton.
template <class TButton>
class TQorCaptionPanelButton : public TButton {
 public:
  explicit TQorCaptionPanelButton(const QString& caption = QString(), QWidget* parent = nullptr);
  ~TQorCaptionPanelButton() override;

  bool ReadOnly() const { return FReadOnly; }
  // Acts only on a change: on disables the control and shows the caption
  // panel over it; off enables it and hides the panel.
  void SetReadOnly(bool value);
  QColor ReadOnlyColor() const { return FReadOnlyColor; }
  // The check box colours its panel at once, the radio button at its next
  // switch to read-only.
  void SetReadOnlyColor(const QColor& value);
  TQorCaptionAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TQorCaptionAlignment value);
  // The panel carrying the caption; nullptr until first read-only.
  QLabel* CaptionPanel() const { return FPanel; }

 protected:
  bool event(QEvent* event) override;
  // The caption panel follows the control while read-only.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The check box colours its panel at once and shows and hides it with
  // itself; the radio button's panel takes its colour and shows when it
  // switches to read-only.
  static constexpr bool IsCheckBox = std::is_same_v<TButton, QCheckBox>;

  void PlaceCaptionPanel();
  void ColourCaptionPanel();

  bool FReadOnly = false;
  Qt::FocusPolicy FEditableFocusPolicy = Qt::StrongFocus;
  QColor FReadOnlyColor;
  TQorCaptionAlignment FAlignment = taRightJustify;
  QPointer<QLabel> FPanel;
};

extern template class TQorCaptionPanelButton<QCheckBox>;
extern template class TQorCaptionPanelButton<QRadioButton>;

class TTestQorCheckBox : public TQorCaptionPanelButton<QCheckBox> {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)

 public:
  using TQorCaptionPanelButton::TQorCaptionPanelButton;
};

class TTestQorRadioButton : public TQorCaptionPanelButton<QRadioButton> {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)

 public:
  using TQorCaptionPanelButton::TQorCaptionPanelButton;
};
