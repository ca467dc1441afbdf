#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace report {

struct TextSearch;

// The Find Text panel: the text, Find and Done, "Show All", "Case
// Sensitive", "Whole Word" and where the search starts.
class SearchPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SearchPanel(QWidget* parent = nullptr);

  TextSearch search() const;
  bool showAll() const;
  bool fromFirstPage() const;
  QLineEdit* edit() const { return edit_; }
  void focusEdit();
  // Hides the panel, as Done does.
  void dismiss();

 signals:
  void findRequested();
  void closed();

 private:
  QLineEdit* edit_;
  QPushButton* find_;
  QPushButton* done_;
  QCheckBox* showAll_;
  QCheckBox* caseSensitive_;
  QCheckBox* wholeWord_;
  QRadioButton* firstPage_;
  QRadioButton* currentPage_;
};

}  // namespace report
