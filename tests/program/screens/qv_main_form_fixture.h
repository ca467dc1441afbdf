#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ground/db/database.h"
#include "ground/values/qor_params.h"
#include "ground/values/string_list.h"
#include "program/screens/qv_main_form.h"
#include "support/framework/screens/main_form_fixture.h"
#include "ui/widgets/forms/form_classes.h"

class TQVTaxRollSetUpForm;

// QV's main window with the log-in dialog replaced by a queue of answers.
class TScriptedQVMainForm : public TQVMainForm {
 public:
  std::deque<TStringList> LogIns;

 protected:
  bool ShowLogInDialog(TStringList& params, bool administratorName) override;
  bool SchemaBypassKeysHeld() const override { return false; }
};

// A screen registered for the test: records the parameters and requests it gets.
class TStubScreen : public QDialog, public IQORParamsForm, public IQVTaxBillFocusForm {
 public:
  explicit TStubScreen(std::string className);
  void SetQORParams(const QORStringParams& params) override;
  void SetBillToFilter(int taxBillId) override { Bill = taxBillId; }
  void ViewClick() override { Viewed = true; }

  std::string ClassName;
  std::vector<std::string> Params;
  int Bill = 0;
  bool Viewed = false;
  // The class of every stub made, in order; cleared by the fixture.
  static std::vector<std::string> Made;
};

class QAction;
class QWidget;
class TQorCategoryDetailForm;

// Selects the category node with that text (System Preferences and the like)
// and answers the page shown.
QWidget* ShowCategoryPage(TQorCategoryDetailForm& dialog, const char* node);

// Expects each text on the first page of a printed report's pages.
void ExpectHolds(const std::vector<std::string>& pages, std::initializer_list<const char*> texts);

// The index of the first task or side-list item with the caption; -1 when none.
template <class Items>
int IndexOfCaption(const Items& items, const std::string& caption) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].Caption == caption) return static_cast<int>(i);
  return -1;
}

// The framework's main-window fixture (a tax database, the metadata services,
// scripted dialogs) with QV's own window; the database is brought up to date
// by the administrator first, then given the suite's own rows.
class QVMainFormTest : public MainFormTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The suite's own rows, users and grants, put on the database after the
  // administrator's upgrade, as the last step of SetUp with the main window
  // made. Each suite's first test in the process makes that database and
  // keeps a copy of it; every later test of the suite starts from the copy,
  // each on a file of its own. Only the database is kept: what a test needs
  // beside it (option files, folders, the window) its SetUp makes every time.
  virtual void PrepareDatabase() {}

  // QV's window shown at that size and made the program's main window, as at
  // start-up: the tools find the hosted screen through it. TearDown undoes it
  // and drops the program's pay list.
  void ShowMainAsAtStartUp(int width, int height);
  // Logs the user in through File Open; true when the database opened.
  bool OpenAs(const std::string& user);
  void Trigger(const char* action);
  bool Enabled(const char* action) const;
  // The Reports menu's entry of that caption, or nullptr.
  QAction* ReportsEntry(const std::string& caption) const;
  // Reports > entry, the report chosen in the selection tree and its filter
  // dialog (which must be of class Dialog) answered; printed to a PDF, whose
  // pages come back.
  template <class Dialog>
  std::vector<std::string> PrintFromReportsMenu(const std::string& entry, const std::string& report,
                                                const std::function<void(Dialog*)>& answer) {
    return PrintFromReportsMenuWith(entry, report, [&answer, &report](QWidget* window) {
      auto* dialog = dynamic_cast<Dialog*>(window);
      ASSERT_NE(dialog, nullptr) << report << ": " << window->metaObject()->className() << " "
                                 << window->windowTitle().toStdString();
      answer(dialog);
    });
  }
  std::vector<std::string> PrintFromReportsMenuWith(const std::string& entry, const std::string& report,
                                                    const std::function<void(QWidget*)>& answer);
  // The same road to the preview: the text of its first page, its picture
  // saved as picture + "_preview" when a name is given.
  std::string PreviewFromReportsMenuWith(const std::string& entry, const std::string& report,
                                         const std::function<void(QWidget*)>& answer, const std::string& picture = {});
  // The next modal window is a report's preview: the text of its first page
  // goes into text, its picture is saved under picture when named, and it
  // closes.
  void OnNextPreview(std::string& text, const std::string& picture = {});
  // Reports > entry and the report chosen; the window after the selection
  // goes to answer.
  void ChooseFromReportsMenu(const std::string& entry, const std::string& report,
                             const std::function<void(QWidget*)>& answer);
  // Registers stub screens under the class names for the test.
  void GivenScreens(const std::vector<std::string>& classNames);
  // The installation's shipped App option file script run over the test's
  // scratch App option file, as the option-file upgrade runs it.
  void UseShippedAppOptions() const;
  // What QV's start-up loads: the shipped App options and the name and
  // address rules.
  void LoadAsQVStartsUp() const;
  // Tax Roll Setup's quick search, the season and year typed as a clerk
  // types them; the units found fill the screen's list.
  static void SearchTaxRollSetup(TQVTaxRollSetUpForm* screen, const char* season, const char* year);
  // Grants the members of the groups their privileges, as the security screens do.
  void GrantPrivileges() const;
  std::vector<std::string> Items(const char* listName) const;
  // The counter's payment methods (cash, check) and parcel numbers of the
  // worked example's shape ("12-345-1").
  void GivenPayListTables() const;
  // A parcel for each tax bill, in the bill's unit.
  void GivenParcelsOfTheBills() const;

  std::unique_ptr<TScriptedQVMainForm> Main;

 private:
  // The administrator brings the database up to date through File Open.
  void BringDatabaseUpToDate();
  // The prepared database of the suite, made or copied.
  void StartPreparedDatabase();
  // The tax and metadata databases, held open for the whole test, so that the
  // engine keeps each (its cache and metadata) between the many short
  // connections of a step instead of shutting it down and opening it again.
  db::Database FKeeper;
  db::Database FMetadataKeeper;

  // The classes the stubs stand in for, registered again when the test ends.
  std::vector<std::pair<std::string, TFormClassEntry>> FReplaced;
};
