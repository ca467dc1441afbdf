#include "ui/widgets/list_view_columns.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "foundation/services/security/qor_ibx_auth_utils.h"

void AdjustListViewColumnWidths(QTreeView& view) {
  QHeaderView* header = view.header();
  const int count = header->count();
  if (count == 0) return;
  view.setUpdatesEnabled(false);
  // The width is ours to set: the header must not stretch the section again.
  header->setStretchLastSection(false);
  std::vector<int> widths;
  for (int column = 0; column < count; ++column) widths.push_back(header->sectionSize(column));
  // The rows do not all fit: a vertical scroll bar takes room.
  const int rows = view.model() != nullptr ? view.model()->rowCount(view.rootIndex()) : 0;
  const bool scrollBarShown = rows > 0 && rows * view.sizeHintForRow(0) > view.viewport()->height();
  header->resizeSection(count - 1, LastColumnFillWidth(view.width(), widths, scrollBarShown));
  view.setUpdatesEnabled(true);
}

void WidenColumnsToText(QTreeView& view) {
  // Room beside a caption or a cell's text: the frame, its padding and a gap.
  constexpr int Room = 16;
  QHeaderView* header = view.header();
  const QAbstractItemModel* model = header->model();
  if (model == nullptr) return;
  const QFontMetrics captions = header->fontMetrics();
  const QFontMetrics cells = view.fontMetrics();
  const int rows = view.model() != nullptr ? view.model()->rowCount(view.rootIndex()) : 0;
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column) || header->sectionResizeMode(column) != QHeaderView::Interactive) continue;
    int needed = 0;
    for (const QString& line : model->headerData(column, Qt::Horizontal).toString().split('\n'))
      needed = std::max(needed, captions.horizontalAdvance(line) + Room);
    for (int row = 0; row < rows; ++row) {
      const QModelIndex index = view.model()->index(row, column, view.rootIndex());
      needed = std::max(needed, cells.horizontalAdvance(index.data().toString()) + Room);
    }
    if (column == 0 && view.rootIsDecorated()) needed += view.indentation();
    if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
  }
}
