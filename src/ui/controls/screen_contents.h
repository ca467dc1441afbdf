#pragma once

#include <string>

class QListWidget;
class QWidget;
class TStringList;

// A form's entries as NAME=value lines (NAME the control's objectName in
// upper case), one per valued control in the order of a depth-first walk,
// so that a saved filter or template can be shown again.
class TQorGetScreenContents {
 public:
  // Appends the lines of control and everything below it.
  void GetScreenContents(TStringList& lines, QWidget* control) const;
  // The selected items, each followed by ","; an item holding "," or a
  // double quote is written in double quotes.
  std::string GetListBoxItems(const QListWidget* listBox) const;
};

class TQorSetScreenContents {
 public:
  // Sets control and everything below it from the lines; a control whose
  // name has no line is set as from an empty value.
  void SetScreenContents(const TStringList& lines, QWidget* control) const;
  // Selects every item named in the value; the others keep their selection.
  void SetListBoxItems(QListWidget* listBox, const std::string& value) const;
};
