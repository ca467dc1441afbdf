#pragma once

#include <vector>

class QWidget;

// Whether a control holds other controls that the walks of forms visit:
// forms, frames, pages and panels, group boxes, and every control whose
// property qorContainer is set (the frame classes of the screens).
bool IsControlContainer(const QWidget* control);
// The controls a container holds, in the order they were added; the pages of
// a tab or stacked widget.
std::vector<QWidget*> ContainedControls(QWidget* container);
