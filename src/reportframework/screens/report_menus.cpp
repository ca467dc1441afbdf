/*
 * Fills the main window's Reports menu from fixed tables and tells the owner which report folder
 * was chosen. Execute hands its bar to the action manager, empties the old menu and adds one
 * action per entry; a click then passes that entry's folder to OnSelectNode. Bar has to be set
 * before Execute, which does nothing without one. The manager looks its menu up by caption at each
 * call and keeps no pointer to it.
 */
#include "reportframework/screens/report_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/control_routines.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TReportMenuEntry QVEntries[] = {
    {"Labels", "labels"},           {"Parcels", "parcels\\pclstats"}, {"Tax Bills", "taxbills\\tbbills"},
    {"Tax Collections", "collect"}, {"Tax Receipts", "receipts"},     {"Tax Settlement", "settlement"},
    {"Transactions", "trans"},      {"Denials", "denials\\dnlrpts"},  {"System Table Reports", "system"},
    {"Custom...", "custom"}};

const TReportMenuEntry WGEntries[] = {{"Labels", "labels"},
                                      {"WG Parcels", "parcels"},
                                      {"WG Tax Bills", "wgbills\\wgbillsgnrl"},
                                      {"WG Receipts", "wgreceipts"},
                                      {"Public Act 123 Notices", "pa123\\pa123gnrl"},
                                      {"County Summer Collections", "summer"},
                                      {"Transactions", "trans"},
                                      {"Custom...", "custom"}};

}  // namespace

QMenu* TQorActionMenuManager::Menu() const {
  if (!Bar) return nullptr;
  QAction* item = ActionBarMenuItemIs(Bar, MenuCaption);
  return item ? item->menu() : nullptr;
}

QAction* TQorActionMenuManager::AddAction(QAction* action) {
  if (!action || !Bar) return nullptr;
  if (Trim(MenuCaption).empty()) {
    Bar->addAction(action);
    return action;
  }
  QMenu* menu = Menu();
  if (!menu) menu = Bar->addMenu(ToQString(MenuCaption));
  menu->addAction(action);
  return action;
}

void TQorActionMenuManager::ClearMenu() {
  if (QMenu* menu = Menu()) {
    for (QAction* action : menu->actions()) {
      menu->removeAction(action);
      // Actions parented to the bar, as those from Execute are, are deleted too; others stay with
      // their owner. deleteLater waits for the event loop, so rebuilding the menu from a click
      // does not destroy the action that is still sending its signal.
      if (action->parent() == Bar) action->deleteLater();
    }
  }
}

void TQorActionMenuManager::EnableMenu(bool enabled) {
  if (QMenu* menu = Menu())
    for (QAction* action : menu->actions()) action->setEnabled(enabled);
}

TVNSReportMenus::TVNSReportMenus() : FManager(std::make_unique<TQorActionMenuManager>()) {}

TVNSReportMenus::~TVNSReportMenus() = default;

std::vector<TReportMenuEntry> TVNSReportMenus::Entries(const std::string& productWord) {
  const std::string word = UpperCase(productWord);
  if (word == "QV") return {std::begin(QVEntries), std::end(QVEntries)};
  if (word == "WG") return {std::begin(WGEntries), std::end(WGEntries)};
  if (word == "JX" && Storage() && Storage()->GetActive()) {
    std::vector<TReportMenuEntry> entries(std::begin(QVEntries), std::end(QVEntries));
    // Index 3 is Tax Collections: JX shares the QV table except for this entry's folder. The
    // vector is a copy, so QVEntries itself stays unchanged.
    entries[3].Category = "collect\\collection";
    return entries;
  }
  return {};
}

void TVNSReportMenus::Execute(const std::string& productWord) {
  if (!Bar) return;
  FManager->Bar = Bar;
  FManager->MenuCaption = "Reports";
  FManager->ClearMenu();
  for (const TReportMenuEntry& entry : Entries(productWord)) {
    auto* action = new QAction(entry.Caption, Bar);
    action->setData(QString(entry.Category));
    // The lambda keeps its own copy of the folder and reads OnSelectNode at click time, so the
    // callback may be set after Execute. It also holds this, which has to outlive the actions.
    const std::string category = entry.Category;
    QObject::connect(action, &QAction::triggered, Bar, [this, category] {
      if (OnSelectNode) OnSelectNode(*this, category);
    });
    FManager->AddAction(action);
  }
}

void TVNSReportMenus::SetEnabled(bool enabled) {
  FMenuEnabled = enabled;
  FManager->EnableMenu(enabled);
}
