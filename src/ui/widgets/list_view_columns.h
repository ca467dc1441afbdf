#pragma once

class QTreeView;

// Makes the view's last column fill the rest of its width (see
// LastColumnFillWidth), with screen updates held while it works.
void AdjustListViewColumnWidths(QTreeView& view);
