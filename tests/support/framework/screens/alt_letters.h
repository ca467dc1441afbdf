#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

// The Alt letters that more than one control of the window shows while
// visible: buttons, check and radio boxes, group boxes, labels with a buddy,
// the tabs of its tab bars and the titles of its menu bar; each with the
// captions that share it.
inline std::vector<std::string> SharedAltLetters(QWidget* window) {
  std::map<QChar, std::vector<QString>> captions;
  auto add = [&captions](const QString& caption) {
    for (int at = caption.indexOf('&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf('&', at + 2)) {
      if (caption[at + 1] == '&') continue;
      captions[caption[at + 1].toLower()].push_back(caption);
      return;
    }
  };
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
      add(button->text());
    else if (auto* group = qobject_cast<QGroupBox*>(control))
      add(group->title());
    else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
      add(label->text());
    else if (auto* tabs = qobject_cast<QTabBar*>(control))
      for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabVisible(i)) add(tabs->tabText(i));
      }
    else if (auto* bar = qobject_cast<QMenuBar*>(control))
      for (QAction* menu : bar->actions())
        if (menu->isVisible()) add(menu->text());
  }
  std::vector<std::string> shared;
  for (const auto& [letter, texts] : captions) {
    if (texts.size() < 2) continue;
    std::string line = QString(letter).toStdString() + ":";
    for (const QString& text : texts) line += " \"" + text.toStdString() + "\"";
    shared.push_back(line);
  }
  return shared;
}
