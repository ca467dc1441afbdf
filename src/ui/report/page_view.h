#pragma once

#include <QAbstractScrollArea>
#include <vector>

#include "platform/report/page.h"

namespace report {

class PageStore;

// Shows one page of a store at a zoom, with the matches of a search marked.
// A click on an item that opens a drill-down reports its instance.
class PageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PageView(QWidget* parent = nullptr);

  void setPages(const PageStore* pages);
  void setPage(size_t index);
  size_t pageIndex() const { return index_; }
  void setZoom(int percent);
  int zoom() const { return zoom_; }
  // The zoom at which the page fills the view's width, or the whole page fits.
  int pageWidthZoom() const;
  int wholePageZoom() const;
  void setHighlights(std::vector<size_t> items);
  // Keeps the zoom at the page's width as the view is resized.
  void setFitWidth(bool fit);

 signals:
  void drillDownClicked(const QString& instance);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void updateScrollBars();
  double scale() const;  // dots per inch on the screen at the zoom

  const PageStore* pages_ = nullptr;
  Page page_;
  size_t index_ = 0;
  int zoom_ = 100;
  bool fitWidth_ = false;
  std::vector<size_t> highlights_;
};

}  // namespace report
