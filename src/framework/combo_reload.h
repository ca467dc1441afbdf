#pragma once

class TVNSObserver;

// A lookup combo that reloads its items when the code table behind it
// changed; the combo configuration calls it on every registered client that
// offers it, with the observer of that table.
class IQorComboReload {
 public:
  virtual ~IQorComboReload() = default;
  virtual void ComboReload(TVNSObserver& observer) = 0;
};
