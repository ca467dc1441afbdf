#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

class QTreeWidgetItem;

// The colour map of a form: the colours its background and standard
// controls get.
class TQorSetControlColors {
 public:
  // The background controls of Control's tree: panels and gradients.
  void SetScreenColor(QWidget* control) const;
  // Every control of Control's tree by its kind.
  void SetStandardColors(QWidget* control) const;

  // The colour of a value the user changed, else the edit or the read-only background.
  QColor ConditionalDiffColor(bool changed, bool enabled) const;
  // Odd and even rows of a list in their colours, unless the row has the focus.
  void SetGridRowColors(QTreeWidgetItem* item) const;

  QColor HighlightColor{0xE2, 0xE4, 0xFC};
  QColor ListBoxColor = QPalette().color(QPalette::Button);
  QColor FormColor = QPalette().color(QPalette::Button);
  QColor OddRowColor{0xF4, 0xF6, 0xF9};
  QColor EvenRowColor{0xDD, 0xDD, 0xDD};
  QColor DisabledTextColor = QPalette().color(QPalette::Disabled, QPalette::WindowText);
  QColor TextColor{Qt::black};
  QColor ChangedColor{Qt::yellow};

  // Gradient captions run from sky blue to navy; grey on screens of 8 bits or less.
  QColor CaptionBegin{0x87, 0xCE, 0xEB};
  QColor CaptionEnd{0x00, 0x00, 0x80};
  QColor GradientBegin{0xF4, 0xF6, 0xFA};
  QColor GradientEnd{0xC8, 0xD2, 0xE6};
  QColor PanelColor{0xE8, 0xEC, 0xF4};
  QColor EditColor{Qt::white};
  QColor LabelTextColor{Qt::black};
};
