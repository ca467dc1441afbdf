/*
 * Keeps graph frame factories by class name and builds frames from them; registering a name again
 * replaces its factory.
 */
#include "parcels/screens/graph_frame_registry.h"

#include <map>

namespace {

std::map<std::string, TGraphFrameFactory>& GraphFactories() {
  // Built on first use, so registrations made during program start find the map ready.
  static std::map<std::string, TGraphFrameFactory> factories;
  return factories;
}

}  // namespace

void RegisterGraphFrame(const std::string& className, TGraphFrameFactory factory) {
  GraphFactories()[className] = std::move(factory);
}

QWidget* CreateGraphFrame(const std::string& className, QWidget* parent) {
  const auto found = GraphFactories().find(className);
  return found == GraphFactories().end() ? nullptr : found->second(parent);
}
