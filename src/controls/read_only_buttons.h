#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>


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

// Check box and radio button that, while read-only, drop keys, mouse and
// wheel, cannot take the focus, and paint themselves in strong colours: a
// framed box with a drawn check mark (or a circle with a 5 x 5 dot) and the
// caption in the application font.
class TTestQorCheckBoxv3 : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)

 public:
  explicit TTestQorCheckBoxv3(const QString& caption = QString(), QWidget* parent = nullptr);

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
  bool FReadOnly = false;
  Qt::FocusPolicy FEditableFocusPolicy = Qt::StrongFocus;
  TQorReadOnlyColours FColours;
  TQorCaptionAlignment FAlignment = taRightJustify;
};

class TTestQorRadioButtonv3 : public QRadioButton {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)

 public:
  explicit TTestQorRadioButtonv3(const QString& caption = QString(), QWidget* parent = nullptr);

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
  bool FReadOnly = false;
  Qt::FocusPolicy FEditableFocusPolicy = Qt::StrongFocus;
  TQorReadOnlyColours FColours;
  TQorCaptionAlignment FAlignment = taRightJustify;
};

// The first versions: read-only disables the control and lays a panel of
// ReadOnlyColor carrying the caption over its text.
class TTestQorCheckBox : public QCheckBox {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)

 public:
  explicit TTestQorCheckBox(const QString& caption = QString(), QWidget* parent = nullptr);
  ~TTestQorCheckBox() override;

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  QColor ReadOnlyColor() const { return FReadOnlyColor; }
  void SetReadOnlyColor(const QColor& value);
  QLabel* CaptionPanel() const { return FPanel; }

 protected:
  // The caption panel follows the control while read-only.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool FReadOnly = false;
  QColor FReadOnlyColor;
  QPointer<QLabel> FPanel;
};

class TTestQorRadioButton : public QRadioButton {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)

 public:
  explicit TTestQorRadioButton(const QString& caption = QString(), QWidget* parent = nullptr);
  ~TTestQorRadioButton() override;

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  QColor ReadOnlyColor() const { return FReadOnlyColor; }
  void SetReadOnlyColor(const QColor& value) { FReadOnlyColor = value; }
  QLabel* CaptionPanel() const { return FPanel; }

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool FReadOnly = false;
  QColor FReadOnlyColor;
  QPointer<QLabel> FPanel;
};
