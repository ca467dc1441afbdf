#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"

class QListWidget;
class TQorPanel;
class TTestQorRadioButtonv3;

// "All" or "Selected" members of a code list: a multi-select list of
// captions with a key per caption, handing the selected keys to its host as
// one delimited text and restoring a selection from the same text.
class TQorListBoxFilterTopFrame : public TQORFrame {
 public:
  explicit TQorListBoxFilterTopFrame(QWidget* parent = nullptr);

  // Empties the list, the keys and both result lists.
  void Clear();
  void AddItemValuePair(const std::string& caption, const std::string& key);
  // The list itself, for hosts that add captions directly.
  QListWidget* GetListItems() const { return lbItems; }
  // The keys, parallel to the captions.
  TStringList& GetListKeyValues() { return FKeys; }

  // "All": the list disabled with nothing selected.
  void SetInitialStates();
  bool GetDoSelected() const;
  bool GetselectedChecked() const { return GetDoSelected(); }
  void SetDoSelected(bool value);

  // The captions or keys of the selected items joined by Delimiter, each in
  // single quotes while QuoteKeys is on; empty when none is selected.
  std::string GetSelectedItems() const;
  std::string GetSelectedKeyValues() const;
  std::string GetSelectedKeyValuesNoQuote();
  // Rebuilt by every call; owned by the frame.
  const TStringList& GetSelectedItemsList();
  const TStringList& GetSelectedKeysList();
  // Selects the items whose keys the text names (quotes ignored on both
  // sides) and checks "Selected"; never deselects. A blank text resets to "All".
  void SetSelectedKeyValues(const std::string& text);
  // Single selection for hosts whose report takes one value; no item chosen.
  void SetSingleSelection(bool single);

  std::string Delimiter = ",";
  bool QuoteKeys = true;
  // Called with the clicked control when an item or a radio button is clicked.
  std::function<void(QObject* sender)> OnSelectionChange;

  TQorPanel* pnlItems;
  TTestQorRadioButtonv3* rbAll;
  TTestQorRadioButtonv3* rbSelected;
  QListWidget* lbItems;

 protected:
  // The text with its single quotes removed.
  static std::string WithoutQuotes(const std::string& text);
  // A radio button was checked: tells the host, opens the list for the
  // choice and, unless a selection is being restored, clears it.
  virtual void rbSelAllClick(QObject* sender);
  // Set while a selection is restored by code.
  bool FSelecting = false;

  // Space toggles an item as a click does, and tells the host the same way.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lbItemsClick();
  std::string SelectedText(bool keys) const;

  TStringList FKeys;
  TStringList FSelectedItems;
  TStringList FSelectedKeys;
  // A toggling key is being handled by the list.
  bool FKeyToggle = false;
};
