#pragma once

#include <QTabWidget>
#include <functional>

// A tab widget with the page-change events that code switching pages asks:
// OnChanging may refuse the change, OnChange follows an allowed one.
class TQorPageControl : public QTabWidget {
  Q_OBJECT

 public:
  using QTabWidget::QTabWidget;

  std::function<void(TQorPageControl* sender, bool& allowChange)> OnChanging;
  std::function<void(TQorPageControl* sender)> OnChange;
};
