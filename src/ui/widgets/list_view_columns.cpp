#include "ui/widgets/list_view_columns.h"

#include <QHeaderView>
#include <QAbstractItemModel>
#include <QTreeView>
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
