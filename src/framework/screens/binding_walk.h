#pragma once

class QWidget;
class TQORBindingManager;

// The child walk of the binding manager: every bound UI in control's tree
// (control itself first, then its children in order).
void AddUI(TQORBindingManager& manager, QWidget* control);
// Detaches control's tree: children first, then control itself.
void RemoveUI(TQORBindingManager& manager, QWidget* control);
