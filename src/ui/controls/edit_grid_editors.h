#pragma once

#include <QColor>
#include <QLineEdit>

#include "ui/controls/bevel_button.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"

// The live editors of the edit grids' panels. The panel watches their keys,
// entry and exit; the editors themselves only set their looks.

class TQORTestEditGridAmountEditv3 : public TQORTestCurrencyEditv3 {
  Q_OBJECT

 public:
  explicit TQORTestEditGridAmountEditv3(QWidget* parent = nullptr);
};

// The "..." button of a comments column; its click is the column's click.
class TQORTestEditGridButtonv3 : public TQorButton {
  Q_OBJECT

 public:
  explicit TQORTestEditGridButtonv3(QWidget* parent = nullptr);
};

// Grey text while the text is no item. On close-up a typed text equal to an
// item selects it.
class TQORTestEditGridComboBoxv3 : public TIncCombo {
  Q_OBJECT

 public:
  explicit TQORTestEditGridComboBoxv3(QWidget* parent = nullptr);
  void Recolour();
};

class TQORTestEditGridDateEditv3 : public TQORCalendarEdit {
  Q_OBJECT

 public:
  explicit TQORTestEditGridDateEditv3(QWidget* parent = nullptr);
};

class TQORTestEditGridTextEditv3 : public QLineEdit {
  Q_OBJECT

 public:
  explicit TQORTestEditGridTextEditv3(QWidget* parent = nullptr);
};

class TQORTestEditGridMaskEditv3 : public QLineEdit {
  Q_OBJECT

 public:
  explicit TQORTestEditGridMaskEditv3(QWidget* parent = nullptr);
};

// The first generation's editors.
class TQORTestEditGridAmountEdit : public TQORCurrencyEdit {
  Q_OBJECT

 public:
  explicit TQORTestEditGridAmountEdit(QWidget* parent = nullptr);
};

class TQORTestEditGridComboBox : public TQORComboBox {
  Q_OBJECT

 public:
  explicit TQORTestEditGridComboBox(QWidget* parent = nullptr);
  void Recolour();
  // While valid, a change of text keeps this colour (a read-only grid's).
  void SetReadOnlyTextColour(const QColor& colour) { FReadOnlyTextColour = colour; }

 private:
  QColor FReadOnlyTextColour;
};

using TQORTestEditGridButton = TQORTestEditGridButtonv3;
using TQORTestEditGridDateEdit = TQORTestEditGridDateEditv3;
using TQORTestEditGridTextEdit = TQORTestEditGridTextEditv3;
