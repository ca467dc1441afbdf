#pragma once

#include <QColor>
#include <QComboBox>
#include <QWidget>

// The colour map of a form: the colours its background and standard
// controls get.
class TQorSetControlColors {
 public:
  // The background controls of Control's tree: panels and gradients.
  void SetScreenColor(QWidget* control) const;
  // Every control of Control's tree by its kind.
  void SetStandardColors(QWidget* control) const;

  QColor GradientBegin{0xF4, 0xF6, 0xFA};
  QColor GradientEnd{0xC8, 0xD2, 0xE6};
  QColor PanelColor{0xE8, 0xEC, 0xF4};
  QColor EditColor{Qt::white};
  QColor LabelTextColor{Qt::black};
};

enum class TComboBoxStyle { DropDown, DropDownList, Simple };

// Style when the combo box has items; an editable, always open box when it has none.
void AssignComboboxStyle(QComboBox* comboBox, TComboBoxStyle style);
