/*
 * Paints one page of a store, scaled and scrollable, and reports clicks on items that carry a
 * link. The view keeps its own copy of the current page, while the store stays the caller's and
 * must outlive its use here. Zoom, page and viewport size together decide the scroll ranges, so a
 * change to one of them is followed by updateScrollBars. Painting and hit testing work out the
 * page's origin by the same formula.
 */
#include "ui/report/page_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/report/painter_backend.h"

namespace report {

namespace {

constexpr int PageViewGap = 12;  // pixels around the page

double LengthToDots(Length value, double dpi) {
  return static_cast<double>(value.raw) * dpi / Length::PerInch;
}

}  // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
}

// Starts over at the first page. A null or empty store leaves a default Page, and the old
// highlights go because they index the items of the former page.
void PageView::setPages(const PageStore* pages) {
  pages_ = pages;
  index_ = 0;
  page_ = pages_ && pages_->size() > 0 ? pages_->page(0) : Page();
  highlights_.clear();
  updateScrollBars();
  viewport()->update();
}

void PageView::setPage(size_t index) {
  if (!pages_ || index >= pages_->size()) return;
  // Showing the same page again keeps its highlights; on another page the indexes would mark the
  // wrong items.
  if (index != index_) highlights_.clear();
  index_ = index;
  page_ = pages_->page(index);
  updateScrollBars();
  viewport()->update();
}

void PageView::setZoom(int percent) {
  zoom_ = std::clamp(percent, 10, 400);
  updateScrollBars();
  viewport()->update();
}

// With 96 dots per inch and a zoom of 150 the result is 144.
double PageView::scale() const {
  return logicalDpiX() * zoom_ / 100.0;
}

// A page without width gives 100 and avoids a division by zero. Example: 8.5 inches at 96 dpi are
// 816 dots, so a viewport 840 wide, less two gaps of 12, gives 100. The upper limit of 400 is left
// to the callers.
int PageView::pageWidthZoom() const {
  if (page_.width.raw <= 0) return 100;
  double inches = static_cast<double>(page_.width.raw) / Length::PerInch;
  return std::max(10, static_cast<int>((viewport()->width() - 2 * PageViewGap) * 100.0 / (inches * logicalDpiX())));
}

int PageView::wholePageZoom() const {
  if (page_.height.raw <= 0) return 100;
  double inches = static_cast<double>(page_.height.raw) / Length::PerInch;
  int byHeight = static_cast<int>((viewport()->height() - 2 * PageViewGap) * 100.0 / (inches * logicalDpiY()));
  // The smaller of the two zooms lets both sides fit.
  return std::max(10, std::min(pageWidthZoom(), byHeight));
}

void PageView::setHighlights(std::vector<size_t> items) {
  highlights_ = std::move(items);
  viewport()->update();
}

// The range is what sticks out of the viewport, gaps included; a page that fits gives 0.
void PageView::updateScrollBars() {
  int w = static_cast<int>(LengthToDots(page_.width, scale())) + 2 * PageViewGap;
  int h = static_cast<int>(LengthToDots(page_.height, scale())) + 2 * PageViewGap;
  horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
}

void PageView::setFitWidth(bool fit) {
  fitWidth_ = fit;
  if (fit) setZoom(pageWidthZoom());
}

void PageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Set directly instead of through setZoom, as the scroll bars are updated just below for the
  // fixed zoom too.
  if (fitWidth_) zoom_ = std::clamp(pageWidthZoom(), 10, 400);
  updateScrollBars();
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  double dpi = scale();
  double w = LengthToDots(page_.width, dpi);
  double h = LengthToDots(page_.height, dpi);
  // A page narrower than the viewport is centred; a wider one starts at the gap and moves left by
  // the scroll value.
  double x = std::max<double>(PageViewGap, (viewport()->width() - w) / 2) - horizontalScrollBar()->value();
  double y = PageViewGap - verticalScrollBar()->value();
  painter.translate(x, y);
  painter.fillRect(QRectF(0, 0, w, h), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Filled before PaintPage so that the text is drawn over the marks. Indexes beyond the page's
  // items are skipped.
  for (size_t i : highlights_) {
    if (i >= page_.items.size()) continue;
    const DrawItem& item = page_.items[i];
    painter.fillRect(QRectF(LengthToDots(item.left, dpi), LengthToDots(item.top, dpi), LengthToDots(item.width, dpi),
                            LengthToDots(item.height, dpi)),
                     QColor(255, 230, 120));
  }
  PaintPage(painter, page_, dpi);
}

void PageView::mousePressEvent(QMouseEvent* event) {
  double dpi = scale();
  double w = LengthToDots(page_.width, dpi);
  // The origin must match the one in paintEvent, or clicks would land beside the items drawn.
  double x0 = std::max<double>(PageViewGap, (viewport()->width() - w) / 2) - horizontalScrollBar()->value();
  double y0 = PageViewGap - verticalScrollBar()->value();
  QPointF at = event->position() - QPointF(x0, y0);
  // Of overlapping linked items the first in the page's order takes the click; a click on none
  // goes to the base class.
  for (const DrawItem& item : page_.items) {
    if (item.link.empty()) continue;
    QRectF box(LengthToDots(item.left, dpi), LengthToDots(item.top, dpi), LengthToDots(item.width, dpi),
               LengthToDots(item.height, dpi));
    if (box.contains(at)) {
      emit drillDownClicked(QString::fromStdString(item.link));
      return;
    }
  }
  QAbstractScrollArea::mousePressEvent(event);
}

}  // namespace report
