// Every filter dialog the program registers, over the worked example's
// bills: every choice set away from its default comes back whole from a
// saved filter in a fresh dialog, and a dialog opened after another of its
// class ran shows the defaults it showed first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/services/dialogs/dialog_service.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/screens/filter_dialog_classes.h"
#include "reportframework/screens/prop_class_list_frame.h"
#include "reportframework/screens/tabbed_filter_form.h"
#include "reports/screens/install_tax_reports_ui.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "taxrules/rules/reference/cached_reference_lists.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Answers every message with its default button and keeps its text: a
// sweep over every control meets the dialogs' refusals as a clerk would.
class TAnsweringDialogService : public IDialogService {
 public:
  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override {
    Messages.push_back(request.Message);
    TMsgDlgBtn button = mbOK;
    if (!DefaultMessageButton(request.Buttons, button)) button = mbOK;
    return {ModalResultOfButton(button), false};
  }
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest&) override { return {mrCancel, {}}; }
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest&) override { return {false, {}}; }
  std::string ShowFolderBrowser(const TFolderBrowserRequest&) override { return {}; }
  std::vector<std::string> Messages;
};

bool Usable(const QWidget* control, const QWidget* dialog) {
  if (!control->isVisibleTo(dialog) || !control->isEnabled()) return false;
  const auto* edit = qobject_cast<const QLineEdit*>(control);
  return edit == nullptr || !edit->isReadOnly();
}

// The controls of the shown pages and the print box, in the order a clerk
// meets them; `each` is told the page it stands on, which is made current.
template <class Control>
void ForEachControl(TVNSTabbedFilterForm& dialog, const std::function<void(Control*)>& each) {
  for (int page = 0; page < dialog.FilterPageControl->count(); ++page) {
    if (!dialog.FilterPageControl->isTabVisible(page)) continue;
    dialog.FilterPageControl->setCurrentIndex(page);
    QApplication::processEvents();
    for (Control* control : dialog.FilterPageControl->widget(page)->findChildren<Control*>())
      if (Usable(control, &dialog)) each(control);
  }
  if constexpr (std::is_base_of_v<Control, QCheckBox>)
    if (Usable(dialog.ckbToPrinter, &dialog)) each(dialog.ckbToPrinter);
}

void Click(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2));
  QApplication::processEvents();
}

// What a clerk types into an amount, acreage or rate edit.
QString gTypedAmount = QStringLiteral("7");

// What a clerk types into an edit of that kind.
QString TypedInto(const QLineEdit* edit) {
  if (qobject_cast<const TQORCustomCalendarEdit*>(edit)) return QStringLiteral("3/15/2024");
  if (qobject_cast<const TQorMoneyEditBase*>(edit)) return gTypedAmount;
  if (!edit->inputMask().isEmpty()) return QStringLiteral("12345");
  return QStringLiteral("B");
}

// Another item in each drop-down list: a period or year chosen opens the pages.
void ChooseInEveryList(TVNSTabbedFilterForm& dialog) {
  ForEachControl<QComboBox>(dialog, [](QComboBox* combo) {
    if (combo->count() == 0 || (combo->count() == 1 && combo->currentIndex() == 0)) return;
    const int other = combo->currentIndex() == combo->count() - 1 ? 0 : combo->count() - 1;
    combo->setCurrentIndex(other);
    emit combo->activated(other);
    QApplication::processEvents();
  });
}

// Every shown, enabled control set away from what it shows: another item of
// each drop-down list, the last choice of each row of radio buttons, each
// check box turned over, the first and last items of each list (the first
// alone of two), and a text typed into each edit.
void ChooseOtherThanDefaults(TVNSTabbedFilterForm& dialog) {
  ChooseInEveryList(dialog);
  std::map<QWidget*, QRadioButton*> lastOfRow;
  ForEachControl<QRadioButton>(dialog, [&](QRadioButton* radio) { lastOfRow[radio->parentWidget()] = radio; });
  for (const auto& [row, radio] : lastOfRow)
    if (!radio->isChecked() && Usable(radio, &dialog)) {
      dialog.FilterPageControl->setCurrentWidget(dialog.FilterPageControl->widget(0));
      for (int page = 0; page < dialog.FilterPageControl->count(); ++page)
        if (dialog.FilterPageControl->widget(page)->isAncestorOf(radio))
          dialog.FilterPageControl->setCurrentIndex(page);
      QApplication::processEvents();
      Click(radio);
    }
  ForEachControl<QListWidget>(dialog, [](QListWidget* list) {
    if (list->count() == 0 || list->selectionMode() == QAbstractItemView::NoSelection) return;
    // Two of three or more; one of two, so that an exclusion leaves one.
    for (const int row : {0, list->count() > 2 ? list->count() - 1 : 0}) {
      QListWidgetItem* item = list->item(row);
      if (item->isSelected()) continue;
      list->scrollToItem(item);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(item).center());
    }
  });
  ForEachControl<QCheckBox>(dialog, [](QCheckBox* box) { Click(box); });
  ForEachControl<QLineEdit>(dialog, [](QLineEdit* edit) {
    if (qobject_cast<QComboBox*>(edit->parentWidget()) != nullptr) return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(edit, TypedInto(edit));
    QTest::keyClick(edit, Qt::Key_Tab);
  });
  QApplication::processEvents();
}

std::map<std::string, std::string> Choices(TVNSTabbedFilterForm& dialog) {
  dialog.DoScreenScrape();
  std::map<std::string, std::string> choices;
  std::map<std::string, int> seen;
  for (int i = 0; i < dialog.shScreenContents.Count(); ++i) {
    std::string name = dialog.shScreenContents.Names(i);
    // The saved filter's own name is not a choice.
    if (name == "FILTERCOMBOBOX") continue;
    // Controls of one name in several frames: each its own choice.
    if (const int n = ++seen[name]; n > 1) name += " #" + std::to_string(n);
    choices[name] = dialog.shScreenContents.ValueFromIndex(i);
  }
  return choices;
}

// The names whose values differ, each with both values.
std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  std::string text;
  for (const auto& [name, value] : before) {
    const auto found = after.find(name);
    const std::string other = found == after.end() ? "(none)" : found->second;
    if (other != value) text += "\n  " + name + ": " + value + " -> " + other;
  }
  for (const auto& [name, value] : after)
    if (!before.contains(name)) text += "\n  " + name + ": (none) -> " + value;
  return text;
}

// The Selection page when the dialog shows it.
TQVReportSelectByFrame* SelectionPage(TVNSTabbedFilterForm& dialog) {
  for (QWidget* widget : dialog.findChildren<QWidget*>())
    if (auto* page = dynamic_cast<TQVReportSelectByFrame*>(widget))
      for (int i = 0; i < dialog.FilterPageControl->count(); ++i)
        if (dialog.FilterPageControl->widget(i)->isAncestorOf(page))
          return dialog.FilterPageControl->isTabVisible(i) ? page : nullptr;
  return nullptr;
}

class FilterDialogChoicesTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    // Every list of the pages holds something to choose.
    for (const char* sql :
         {"update or insert into PROPERTYTYPES (PROPERTYTYPE, DESCRIPTION) values ('P', 'Personal') matching "
          "(PROPERTYTYPE)",
          "update or insert into PROPERTYTYPES (PROPERTYTYPE, DESCRIPTION) values ('R', 'Real') matching "
          "(PROPERTYTYPE)",
          "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('011', 'Alden Village', '010')",
          "insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('41010', 'Alder', '41', '')",
          "insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION) values ('D1', 'Drain One')",
          "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE) values ('401', 'Residential', 'R')",
          "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values (2024, "
          "'010', 'R', 'CLERK', '2024-03-01')",
          "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values (2025, "
          "'010', 'R', 'CLERK', '2025-03-01')",
          "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('D25', 'Denials 2025', 2025)"})
      Commit(sql);
    gCachedViewClasses().TableChanged();
    InstallTaxReportsUI();
    previous_ = SetDialogService(&Answers);
  }
  void TearDown() override {
    SetDialogService(previous_);
    ReceiptReportTest::TearDown();
  }
  std::unique_ptr<TVNSTabbedFilterForm> Open(const std::string& name) {
    std::unique_ptr<TVNSTabbedFilterForm> dialog = CreateFilterDialog(name);
    if (dialog == nullptr) return nullptr;
    dialog->show();
    QApplication::processEvents();
    return dialog;
  }
  TAnsweringDialogService Answers;

 private:
  IDialogService* previous_ = nullptr;
};

TEST_F(FilterDialogChoicesTest, EveryDialogGivesBackEveryChoiceFromASavedFilter) {
  const std::vector<std::string> names = FilterDialogClassNames();
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::unique_ptr<TVNSTabbedFilterForm> dialog = Open(name);
    ASSERT_NE(dialog, nullptr);
    const std::map<std::string, std::string> defaults = Choices(*dialog);
    ChooseOtherThanDefaults(*dialog);
    const std::map<std::string, std::string> chosen = Choices(*dialog);
    const std::string changed = Differences(defaults, chosen);
    EXPECT_GE(std::count(changed.begin(), changed.end(), '\n'), 3) << "choices made:" << changed;
    dialog->FilterComboBox->setEditText(QStringLiteral("Every choice"));
    Click(dialog->SaveFilterButton);
    dialog.reset();

    std::unique_ptr<TVNSTabbedFilterForm> fresh = Open(name);
    fresh->ApplyFilter("Every choice");
    EXPECT_EQ(Differences(chosen, Choices(*fresh)), "") << "choices made:" << changed;
  }
  // The text is stored as the dialog's saved form, one line.
  for (const std::string& text : Rows("select FILTER_TEXT from VNS_REPORTFILTERS"))
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text.substr(0, 80);
}

TEST_F(FilterDialogChoicesTest, EveryDialogOpensOnItsDefaultsAfterARunOfItsClass) {
  for (const std::string& name : FilterDialogClassNames()) {
    SCOPED_TRACE(name);
    std::unique_ptr<TVNSTabbedFilterForm> first = Open(name);
    const std::map<std::string, std::string> defaults = Choices(*first);
    ChooseOtherThanDefaults(*first);
    if (first->OKButton->isEnabled()) Click(first->OKButton);
    std::string told;
    for (const std::string& message : Answers.Messages) told += "\n  " + message;
    Answers.Messages.clear();
    EXPECT_EQ(first->result(), QDialog::Accepted) << "the run was taken" << told;
    first.reset();
    std::unique_ptr<TVNSTabbedFilterForm> next = Open(name);
    EXPECT_EQ(Differences(defaults, Choices(*next)), "");
  }
}

// The amount the edit writing the key shows the clerk: the edit of that name,
// or of that name after "EDT", as the edit gives its value.
std::optional<double> ShownAmount(TVNSTabbedFilterForm& dialog, const std::string& key) {
  for (TQorMoneyEditBase* edit : dialog.findChildren<TQorMoneyEditBase*>()) {
    const std::string name = edit->objectName().toUpper().toStdString();
    if ((name == key || name == "EDT" + key) && edit->isEnabled())
      return edit->property("currencyValue").toString().toDouble();
  }
  return std::nullopt;
}

// Every key the runs read as a number, over every registered dialog: each
// reader of the key, given what the pages write for an amount with cents
// typed into every edit (with thousands, one a rate edit takes, and a whole
// amount the dollar ranges take), reads the amount the edit shows the clerk; a
// blank edit reads 0. Every key the runs read has a writer.
TEST_F(FilterDialogChoicesTest, EveryNumericKeyReadsWhatTheClerkTyped) {
  std::map<std::string, int> writers;
  // Cents for the amount and rate edits; a whole amount for the dollar
  // ranges, which refuse cents.
  for (const char* amount : {"1234.56", "12.34", "1234"}) {
    gTypedAmount = QString::fromLatin1(amount);
    for (const std::string& name : FilterDialogClassNames()) {
      SCOPED_TRACE(name + " typed " + gTypedAmount.toStdString());
      std::unique_ptr<TVNSTabbedFilterForm> dialog = Open(name);
      const std::map<std::string, std::string> blank = Choices(*dialog);
      ChooseOtherThanDefaults(*dialog);
      const std::map<std::string, std::string> chosen = Choices(*dialog);
      for (size_t reader = 0; reader < NumericCriteria().size(); ++reader) {
        const TNumericCriterion& criterion = NumericCriteria()[reader];
        SCOPED_TRACE("reader " + std::to_string(reader) + " of the list");
        const auto written = chosen.find(criterion.Key);
        const auto before = blank.find(criterion.Key);
        if (before != blank.end()) {
          EXPECT_EQ(criterion.Read(before->second), 0)
              << criterion.Key << " written blank as \"" << before->second << "\"";
        }
        // A hidden or locked edit, or one that refuses the amount, is no choice.
        if (written == chosen.end() || (before != blank.end() && before->second == written->second)) continue;
        ++writers[criterion.Key];
        const std::optional<double> shown = ShownAmount(*dialog, criterion.Key);
        ASSERT_TRUE(shown.has_value()) << "no edit shows " << criterion.Key;
        EXPECT_DOUBLE_EQ(criterion.Read(written->second), *shown)
            << criterion.Key << " written as \"" << written->second << "\"";
      }
    }
  }
  gTypedAmount = QStringLiteral("7");
  for (const TNumericCriterion& criterion : NumericCriteria())
    EXPECT_GT(writers[criterion.Key], 0) << criterion.Key << " is read but no dialog writes it";
}

// Classes 201 and 401 on the bills; "Exclude" 201 chosen on the Selection
// page of every dialog that has it, saved and restored: 201 stays the class
// left out, and the page's conditions select the 401 bill alone.
TEST_F(FilterDialogChoicesTest, AnExcludedClassStaysExcludedInEveryDialogWithTheSelectionPage) {
  Commit("update TAXBILLS set PROPERTYCLASS = '401' where PARCELNBR = '12-345-2'");
  gCachedViewClasses().TableChanged();
  int dialogs = 0;
  for (const std::string& name : FilterDialogClassNames()) {
    SCOPED_TRACE(name);
    std::unique_ptr<TVNSTabbedFilterForm> dialog = Open(name);
    TQVReportSelectByFrame* page = SelectionPage(*dialog);
    if (page == nullptr) continue;
    ++dialogs;
    ChooseInEveryList(*dialog);
    TVNSPropClassListFilterFrame* classes = page->frameClasses;
    for (int i = 0; i < dialog->FilterPageControl->count(); ++i)
      if (dialog->FilterPageControl->widget(i)->isAncestorOf(page)) dialog->FilterPageControl->setCurrentIndex(i);
    QApplication::processEvents();
    ASSERT_TRUE(classes->rbExclude->isEnabled());
    Click(classes->rbExclude);
    const int at = classes->GetListKeyValues().IndexOf("201");
    ASSERT_GE(at, 0);
    QListWidget* list = classes->lbItems;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(at)).center());
    TStringList lines;
    page->GetSpecificControlsValues(lines);
    const std::string where = page->GetSQL(lines, "N", "");
    dialog->FilterComboBox->setEditText(QStringLiteral("Not 201"));
    Click(dialog->SaveFilterButton);
    dialog.reset();

    std::unique_ptr<TVNSTabbedFilterForm> fresh = Open(name);
    fresh->ApplyFilter("Not 201");
    TQVReportSelectByFrame* restored = SelectionPage(*fresh);
    EXPECT_TRUE(restored->frameClasses->rbExclude->isChecked());
    EXPECT_EQ(restored->frameClasses->GetSelectedKeyValues(), "'201'");
    TStringList after;
    restored->GetSpecificControlsValues(after);
    EXPECT_EQ(restored->GetSQL(after, "N", ""), where);
    EXPECT_EQ(Rows("select PARCELNBR from QV_TAXBILL_PARCEL_OWNERS where 1 = 1" + restored->GetSQL(after, "N", "")),
              std::vector<std::string>{"12-345-2"});
  }
  EXPECT_GE(dialogs, 5);
}

}  // namespace
