#pragma once

#include <string>
#include <vector>

// A list of item texts, each with its key, and one selected key: what a
// key-value combo box shows, without the widget. The rules fill it; a screen
// adapts its combo box to it.
class IKeyValueList {
 public:
  virtual ~IKeyValueList() = default;

  virtual int Count() const = 0;
  virtual std::string ItemText(int index) const = 0;
  virtual std::string Key(int index) const = 0;
  // The key of the selected item; empty when nothing is selected.
  virtual std::string SelectedKey() const = 0;
  // Selects the item of that key; nothing is selected when no item has it.
  virtual void SelectKey(const std::string& key) = 0;

  virtual void Clear() = 0;
  virtual void AddKeyValue(const std::string& text, const std::string& key) = 0;
  // Changes between BeginUpdate and EndUpdate show as one.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
};

// The list kept in memory, for rules that run without a screen.
class TKeyValueList : public IKeyValueList {
 public:
  int Count() const override { return static_cast<int>(FTexts.size()); }
  std::string ItemText(int index) const override { return FTexts.at(index); }
  std::string Key(int index) const override { return FKeys.at(index); }
  std::string SelectedKey() const override { return FSelected < 0 ? std::string() : FKeys[FSelected]; }
  void SelectKey(const std::string& key) override;

  void Clear() override;
  void AddKeyValue(const std::string& text, const std::string& key) override;
  void BeginUpdate() override { ++FUpdates; }
  void EndUpdate() override { --FUpdates; }

  // How many times the items were rebuilt (cleared).
  int Rebuilds() const { return FRebuilds; }
  bool Updating() const { return FUpdates > 0; }

 private:
  std::vector<std::string> FTexts;
  std::vector<std::string> FKeys;
  int FSelected = -1;
  int FUpdates = 0;
  int FRebuilds = 0;
};
