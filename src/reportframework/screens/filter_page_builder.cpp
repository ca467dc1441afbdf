/*
 * Assembles filter pages in two steps: a column collects controls in a parentless widget, then the
 * builder wraps that widget in a named page and passes it to the form. The column's methods return
 * the column itself, so calls can be chained.
 */
#include "reportframework/screens/filter_page_builder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "reportframework/screens/tabbed_filter_form.h"

// FContent is declared before FLayout, so the widget exists when the layout is installed on it.
TFilterColumn::TFilterColumn() : FContent(new QWidget), FLayout(new QVBoxLayout(FContent)) {
  FLayout->setContentsMargins(0, 0, 0, 0);
}

TFilterColumn& TFilterColumn::WithMargins() {
  FLayout->unsetContentsMargins();
  return *this;
}

TFilterColumn& TFilterColumn::Beside(std::initializer_list<QWidget*> frames, int stretch) {
  auto* row = new QHBoxLayout;
  for (QWidget* frame : frames) row->addWidget(frame);
  return Add(row, stretch);
}

TFilterColumn& TFilterColumn::Row(std::initializer_list<QWidget*> controls) {
  auto* row = new QHBoxLayout;
  for (QWidget* control : controls) row->addWidget(control);
  // The trailing stretch takes the spare width, keeping the controls at the left.
  row->addStretch(1);
  return Add(row);
}

TFilterColumn& TFilterColumn::Add(QLayout* layout, int stretch) {
  FLayout->addLayout(layout, stretch);
  return *this;
}

TFilterColumn& TFilterColumn::Add(QWidget* widget, int stretch) {
  FLayout->addWidget(widget, stretch);
  return *this;
}

QWidget* TFilterPageBuilder::Add(const char* name, const char* caption, QWidget* content) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  // From here the page owns the content, so a column's content can serve one page only.
  content->setParent(page);
  layout->addWidget(content);
  FForm.AddFilterPage(page, caption);
  return page;
}
