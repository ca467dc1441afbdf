#pragma once

#include <QString>

#include "ui/widgets/forms/secondary_form.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class IQorToolWindowHost;

// A page wizard with switch hooks: Next asks CanSwitchPage first, Back never
// does; the caption follows CaptionMode (1 the page's caption, 2 the base
// caption, " - " and the page's caption, otherwise the base caption).
class TQorNoGraphicWizardForm : public TQorSecondaryForm {
 public:
  explicit TQorNoGraphicWizardForm(QWidget* parent = nullptr);

  // Adds a page after tbsMain.
  QWidget* AddPage(const char* name, const QString& caption);
  void actNextExecute();
  void actBackExecute();

  int CaptionMode = 1;
  QString BaseCaption() const { return FBaseCaption; }

  QFrame* bvlBottom;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnFinish;
  QPushButton* btnCancel;
  QAction* actBack;
  QAction* actNext;
  QStackedWidget* pgcWizard;
  QWidget* tbsMain;

 protected:
  virtual void BeforeSwitchPage(QWidget* fromSheet, QWidget* toSheet) {}
  virtual void AfterSwitchPage(QWidget* fromSheet, QWidget* toSheet) {}
  virtual bool CanSwitchPage(QWidget* fromSheet, QWidget* toSheet) { return true; }
  void FormUpdateUI() override;
  void changeEvent(QEvent* event) override;

 private:
  QString FBaseCaption;
  bool FCaptionKept = false;
};

// A page wizard with a picture; the caption is the active page's caption.
class TQorWizardForm : public TQorSecondaryForm {
 public:
  explicit TQorWizardForm(QWidget* parent = nullptr);

  QWidget* AddPage(const char* name, const QString& caption);
  void NextActionExecute();
  void BackActionExecute();
  // After a page change: a focus the change moved, hid or disabled (Next on
  // the last page) goes to the first control of the page shown.
  void KeepFocusShown(QWidget* before);

  QLabel* WizardImage;
  QPushButton* BackButton;
  QPushButton* NextButton;
  QPushButton* FinishButton;
  QPushButton* CancelButton;
  QAction* BackAction;
  QAction* NextAction;
  QStackedWidget* PageControl;
  QWidget* TabSheet;

 protected:
  void FormUpdateUI() override;
};

// The product's page wizard: each tool runs its steps in an overridden
// SwitchPage (leaving out the inherited call refuses the move). A tool that
// changed what the task forms show sets ReloadOnClose; the main window
// reloads them when the wizard closes.
class TVNSWizardForm : public TQorSecondaryForm {
 public:
  explicit TVNSWizardForm(QWidget* parent = nullptr);

  QWidget* AddPage(const char* name, const QString& caption);
  virtual void ChangePage(int delta);
  virtual void ChangePage(QWidget* sheet);
  void SetShowBackButton(bool value);
  void SetShowFinishButton(bool value);
  void SetShowNextButton(bool value);
  void SetupButtons();
  QString BaseCaption() const { return FBaseCaption; }

  bool ReloadOnClose = false;
  int ReloadKind = 0;

  QWidget* HeaderPanel;
  QStackedWidget* PageControl;
  QWidget* FooterPanel;
  QPushButton* BackButton;
  QPushButton* NextButton;
  QPushButton* FinishButton;
  QPushButton* CancelButton;
  QAction* NextAction;
  QAction* BackAction;

 protected:
  virtual void SwitchPage(QWidget* fromSheet, QWidget* toSheet);
  void FormUpdateUI() override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  IQorToolWindowHost* FMainWindow = nullptr;

 private:
  QString FBaseCaption;
  bool FCaptionKept = false;
  bool FShowBack = true;
  bool FShowNext = true;
  bool FShowFinish = true;
};
