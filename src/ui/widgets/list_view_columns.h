#pragma once

class QTreeView;

// Makes the view's last column fill the rest of its width (see
// LastColumnFillWidth), with screen updates held while it works.
void AdjustListViewColumnWidths(QTreeView& view);

// Widens each shown column the user may size to show its caption and its
// cells whole, with room beside them; never narrows one.
void WidenColumnsToText(QTreeView& view);
