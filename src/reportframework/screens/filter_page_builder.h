#pragma once

#include <initializer_list>

class QLayout;
class QVBoxLayout;
class QWidget;
class TVNSTabbedFilterForm;

// The content of a filter page: a column without margins, filled from the
// top with rows, layouts and frames.
class TFilterColumn {
 public:
  TFilterColumn();

  // The style's usual margins around the column instead of none.
  TFilterColumn& WithMargins();
  // Controls side by side from the left; the rest of the row stays empty.
  TFilterColumn& Row(std::initializer_list<QWidget*> controls);
  // Frames side by side across the whole row, the row taking stretch.
  TFilterColumn& Beside(std::initializer_list<QWidget*> frames, int stretch);
  TFilterColumn& Add(QLayout* layout, int stretch = 0);
  TFilterColumn& Add(QWidget* widget, int stretch = 0);

  QWidget* Content() const { return FContent; }

 private:
  QWidget* FContent;
  QVBoxLayout* FLayout;
};

// Assembles a filter dialog's criteria pages: each page goes after the ones
// added before it and ahead of the Order page, so the tabs and the focus
// chain follow the order the dialog builds them in.
class TFilterPageBuilder {
 public:
  explicit TFilterPageBuilder(TVNSTabbedFilterForm& form) : FForm(form) {}

  // A page named name, captioned caption, holding content.
  QWidget* Add(const char* name, const char* caption, QWidget* content);
  QWidget* Add(const char* name, const char* caption, const TFilterColumn& column) {
    return Add(name, caption, column.Content());
  }

 private:
  TVNSTabbedFilterForm& FForm;
};
