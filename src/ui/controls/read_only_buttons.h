#pragma once

#include <QCheckBox>
#include <QRadioButton>

class QPainter;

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
  TQorCaptionAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TQorCaptionAlignment value);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The framed box with a drawn check mark, or the circle with a 5 x 5 dot.
  void PaintReadOnlyBox(QPainter& painter);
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

 public:
  using TQorReadOnlyButton::TQorReadOnlyButton;
};

class TTestQorRadioButtonv3 : public TQorReadOnlyButton<QRadioButton> {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)

 public:
  using TQorReadOnlyButton::TQorReadOnlyButton;
};
