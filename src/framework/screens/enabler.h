#pragma once

#include <vector>

class QWidget;

// Makes a control tree editable or read-only: a control with a "readOnly"
// property becomes read-only with the button-face background but stays
// enabled (so it can be scrolled and copied); any other control is enabled
// or disabled. Forms, panels and group boxes are not changed themselves, their
// children are; check boxes, labels and radio buttons keep their colours.
class TEnabler {
 public:
  void AddComponentToIgnore(QWidget* control);
  void RemoveComponentToIgnore(QWidget* control);
  void SetEnabled(QWidget* control, bool enabled) const;

 private:
  std::vector<QWidget*> FIgnored;
};

// The program's one enabler.
TEnabler& Enabler();
