#pragma once

#include <functional>
#include <string>

class QWidget;

// A statistics graph of the parcel screen's pages; the screen calls
// InializeGraph each time the page is chosen.
class IGraphFrame {
 public:
  virtual ~IGraphFrame() = default;
  virtual void InializeGraph() = 0;
};

// The graph frames by class name, registered by the layer that builds them,
// so that the parcel screen needs no chart library of its own.
using TGraphFrameFactory = std::function<QWidget*(QWidget* parent)>;
void RegisterGraphFrame(const std::string& className, TGraphFrameFactory factory);
// A new frame of the class on the parent; null when none is registered.
QWidget* CreateGraphFrame(const std::string& className, QWidget* parent);
