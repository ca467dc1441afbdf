#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"

class QListWidget;
class QRadioButton;

// "Selected" members of a list or "All": a multi-select list of captions
// with a key per caption, whose selected keys come back as one text.
class TQorListBoxFilterFrame : public TQORFrame {
 public:
  explicit TQorListBoxFilterFrame(QWidget* parent = nullptr);

  void Clear();
  void AddItemValuePair(const std::string& caption, const std::string& key);
  // "All": the list disabled with nothing selected.
  void SetInitialStates();
  // The keys of the selected items joined by Separator, each in single
  // quotes while QuoteKeys is on; empty when none is selected.
  std::string GetSelectedKeyValues() const;
  // Selects the items whose keys the text names (quotes ignored on both
  // sides while QuoteKeys is on) and checks "Selected" without deselecting;
  // a blank text resets to "All".
  void SetSelectedKeyValues(const std::string& text);

  std::string Separator = ",";
  bool QuoteKeys = true;
  std::function<void()> OnChange;

  QRadioButton* rbSelected;
  QListWidget* lbItems;
  QRadioButton* rbSelAll;

 private:
  void rbSelAllClick();
  void lbItemsClick();

  TStringList FKeys;
  bool FSelecting = false;
};
