#pragma once

#include <QPointer>
#include <map>
#include <string>

#include "ground/values/string_list.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/custom_form.h"
#include "ui/widgets/forms/secondary_form.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQorFormPanel;
class TQorCategoryDetailForm;

// What a category dialog asks of each panel it created.
class IQorPreferencePanel {
 public:
  virtual ~IQorPreferencePanel() = default;
  virtual void ApplyUpdates() = 0;
  virtual void CancelUpdates() = 0;
  // True when the panel took the focus.
  virtual bool SetFocustoFirstControl() = 0;
  // Called each time the panel is shown in the dialog.
  virtual void SetupAsPreferenceForm() = 0;
  // False: the panel may not be closed now; the panel tells the user why.
  virtual bool ValidateOnCancel() = 0;
  // False keeps the dialog from applying; the panel tells the user why.
  virtual bool ValidateUpdates() = 0;
  // Whether the panel holds changes that OK or Apply would store.
  virtual bool HasUnsavedChanges() const { return false; }
};

// The base of the panels of category dialogs. Panel classes register under
// their class name with a permits function of their own (none means refused).
class TQorCategoryDetailPanelForm : public TQORCustomForm, public IQorPreferencePanel {
 public:
  explicit TQorCategoryDetailPanelForm(QWidget* owner = nullptr);
  ~TQorCategoryDetailPanelForm() override;

  void ApplyUpdates() override {}
  void CancelUpdates() override {}
  bool ValidateUpdates() override { return true; }
  bool ValidateOnCancel() override { return true; }
  bool SetFocustoFirstControl() override { return false; }
  void SetupAsPreferenceForm() override {}
  virtual void PrintButtonClick() {}

  // The dialog the panel shows in, once hosted; nullptr before.
  TQorCategoryDetailForm* Dialog() const;
  TQorSetControlColors* ControlColors() const { return FControlColors.get(); }

 private:
  std::unique_ptr<TQorSetControlColors> FControlColors;
};

// A secondary-form panel base; it does not implement IQorPreferencePanel.
class TQorPreferencesPanelForm : public TQorSecondaryForm {
 public:
  explicit TQorPreferencesPanelForm(QWidget* parent = nullptr);
  virtual void ApplyUpdates() {}
  virtual bool ValidateUpdates() { return true; }
};

// A dialog with a category tree and one panel: the tree and the panel class
// of each node are the lines "Node.Sub.Leaf=Class,order" of an App option
// section. A node's panel is made when it is first shown and kept until OK,
// Apply or Cancel; only panels made take part in validation and apply.
class TQorCategoryDetailForm : public TQorSecondaryForm {
 public:
  TQorCategoryDetailForm(std::string sectionName, QWidget* parent = nullptr);
  ~TQorCategoryDetailForm() override;

  void LoadCategoryPanelDefs();
  void CategoryTreeViewChange(QTreeWidgetItem* node);
  bool ValidateUpdates();
  // Applies every made panel in tree order; a panel's error is raised again
  // with its page's title in front and stops the panels after it.
  void ApplyUpdates();
  // Validates and applies; an error is shown and the answer is false.
  bool ValidateAndApply();
  void CancelUpdates();
  void OkButtonClick();
  // Validates, applies and makes the shown panel anew from what was stored.
  virtual void btnApplyClick();
  void CancelButtonClick();
  // Escape: Cancel, asked first when a panel holds unsaved changes.
  void EscapeClose();
  void btnPrintClick();
  // Releases the panel of every node but keepNode (all when nullptr).
  void ReleaseCategoryPanelForms(QTreeWidgetItem* keepNode);
  void ReleaseCategoryPanelDefs();

  void SetShowApplyButton(bool value);
  void ShowOKApplyCancelButtons(bool value);
  void SetShowPrintButton(bool value);
  // The panel made for node; nullptr while none.
  QWidget* NodePanel(QTreeWidgetItem* node) const;
  const std::string& SectionName() const { return FSectionName; }

  QLabel* CategoryLabel;
  QTreeWidget* CategoryTreeView;
  TQorFormPanel* FormPanel;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* btnApply;
  QPushButton* btnPrint;

 protected:
  virtual void InternalOnApply() {}
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  std::vector<IQorPreferencePanel*> MadePanels() const;
  void ButtonsAfterPanel();
  // Widens the tree to its widest caption and sizes the dialog around it.
  void FitCategoryTree();

  std::string FSectionName;
  TStringList FForms;
  std::map<QTreeWidgetItem*, QPointer<QWidget>> FPanels;
  bool FShowApply = false;
  bool FClosing = false;
};

// The user preferences: the section "Preferences Classes".
class TQorPreferencesForm : public TQorCategoryDetailForm {
 public:
  explicit TQorPreferencesForm(QWidget* parent = nullptr);
};

// The panel of a node without a panel of its own: links to its first
// fifteen children.
class TQorNoNodePanelForm : public TQorPreferencesPanelForm {
 public:
  static constexpr int LinkCount = 15;
  explicit TQorNoNodePanelForm(QWidget* parent = nullptr);

  void SetNode(QTreeWidgetItem* node);
  void SetParentForm(TQorCategoryDetailForm* dialog) { FDialog = dialog; }
  void LinkLabelOnClick(QLabel* sender);

  QLabel* LinkLabel[LinkCount];

 private:
  QTreeWidgetItem* FNode = nullptr;
  TQorCategoryDetailForm* FDialog = nullptr;
};
