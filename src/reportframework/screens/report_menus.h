#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

// Adds, clears and enables the entries of one top-level item of a menu bar,
// the item whose caption is MenuCaption (compared without "&" and case).
class TQorActionMenuManager {
 public:
  QMenuBar* Bar = nullptr;
  std::string MenuCaption;

  // Adds Action below the item (made at the end of the bar when missing; a
  // blank caption puts the action on the bar itself). Nothing without a bar
  // or an action.
  QAction* AddAction(QAction* action);
  // Removes every entry below the item.
  void ClearMenu();
  void EnableMenu(bool enabled);
  // The item's menu; nullptr when the bar has none.
  QMenu* Menu() const;
};

// One entry of a Reports menu: its caption and the report folder it opens.
struct TReportMenuEntry {
  const char* Caption;
  const char* Category;
};

// The main window's "Reports" item: one entry per report folder of the
// program's table ("QV", "JX" while the storage is open, "WG"); choosing one
// calls OnSelectNode with its folder.
class TVNSReportMenus {
 public:
  TVNSReportMenus();
  ~TVNSReportMenus();

  void Execute(const std::string& productWord);
  void SetEnabled(bool enabled);
  bool MenuEnabled() const { return FMenuEnabled; }
  // The entries of a product word; empty for another word.
  static std::vector<TReportMenuEntry> Entries(const std::string& productWord);

  QMenuBar* Bar = nullptr;
  std::function<void(TVNSReportMenus& menus, const std::string& category)> OnSelectNode;
  TQorActionMenuManager& Manager() { return *FManager; }

 private:
  std::unique_ptr<TQorActionMenuManager> FManager;
  bool FMenuEnabled = true;
};
