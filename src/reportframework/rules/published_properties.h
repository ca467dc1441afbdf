#pragma once

#include <string>
#include <utility>
#include <vector>

// An object that shows its criteria as named properties, in declaration
// order, each as text: booleans "True" or "False", integers in decimal,
// enumerations by name. The filter recorder prints them.
class IPublishedProperties {
 public:
  using TPropertyTexts = std::vector<std::pair<std::string, std::string>>;
  virtual ~IPublishedProperties() = default;
  virtual TPropertyTexts PublishedProperties() const = 0;
};

inline std::string PublishedBoolean(bool value) { return value ? "True" : "False"; }
