#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/widgets/forms/form_classes.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

// The registration of a preference page class with its class Permits.
template <class TPanel>
TFormClassRegistration PanelRegistration(const char* className) {
  return {className, [] { return std::make_unique<TPanel>(); }, &TPanel::Permits};
}

// A page's bold title, named lblPanelCaption.
QLabel* NewPanelCaption(QWidget* parent, const char* title);

// First, Prior, Next and Last of a list: each moves to its row (Prior stops
// at the first, Next at the last) through MoveTo.
void ConnectListNavigation(QTreeWidget* list, QPushButton* first, QPushButton* prior, QPushButton* next,
                           QPushButton* last, const std::function<void(int row)>& moveTo);

class QCheckBox;
class QRadioButton;

// A named check box or radio button with its caption.
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* caption);
QRadioButton* NewRadioButton(QWidget* parent, const char* name, const char* caption);

class TQORTestCustomComboBox;
class TQorKeyValueComboBase;

// A named list-only combo of key-value items.
TQORTestCustomComboBox* NewListCombo(QWidget* parent, const char* name);
// The key of the chosen item; empty when none is chosen.
std::string ChosenKey(const TQorKeyValueComboBase* combo);

class QFormLayout;
class QLayout;

// The page's content widget inside a scroll area that fills the page, so a
// page larger than the dialog's panel scrolls rather than squeezes.
QWidget* ScrolledPageContent(QWidget* page);
// A form row whose caption (with its "&" key) names buddy.
void AddLabelledRow(QFormLayout* form, const char* caption, QLayout* row, QWidget* buddy);
