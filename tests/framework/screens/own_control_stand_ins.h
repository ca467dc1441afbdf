#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QStringList>

// Stand-ins for own controls that join the binder by the Qt properties they
// declare.

// A money edit: exact money as text, and a floating value beside it.
class TMoneyEditStandIn : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString currencyValue READ CurrencyValue WRITE SetCurrencyValue)
  Q_PROPERTY(double floatValue READ FloatValue WRITE SetFloatValue)

 public:
  using QLineEdit::QLineEdit;
  QString CurrencyValue() const { return text(); }
  void SetCurrencyValue(const QString& value) { setText(value); }
  double FloatValue() const { return text().toDouble(); }
  void SetFloatValue(double value) { setText(QString::number(value, 'f', 2)); }
};

// An incremental-search combo whose value is a text.
class TIncComboStandIn : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString value READ text WRITE setText)

 public:
  using QLineEdit::QLineEdit;
};

// A key-value combo that keeps its keys in a list parallel to the items.
class TKeyListComboStandIn : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QStringList keyValues READ KeyValues)

 public:
  using QComboBox::QComboBox;
  QStringList KeyValues() const { return FKeys; }
  void AddPair(const QString& text, const QString& key) {
    addItem(text);
    FKeys << key;
  }

 private:
  QStringList FKeys;
};

// A radio group: the selected item and the value of each item.
class TRadioGroupStandIn : public QFrame {
  Q_OBJECT
  Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(QStringList itemValues READ ItemValues)

 public:
  explicit TRadioGroupStandIn(QWidget* parent = nullptr) : QFrame(parent) { setFocusPolicy(Qt::StrongFocus); }
  int ItemIndex() const { return FIndex; }
  void SetItemIndex(int index) { FIndex = index; }
  QStringList ItemValues() const { return {"Cash ", "CHECK"}; }

 private:
  int FIndex = -1;
};
