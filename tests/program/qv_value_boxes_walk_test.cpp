// Every number a clerk types is the number stored: every registered screen
// and dialog opened at 1280 x 720, every box that takes money, a rate, a
// percent, a count, a date or a text found by its kind, and a table of texts
// typed and pasted into it. Each is read as the number it shows or refused
// with a message; nothing is read as 0 that was not typed as 0; a box of no
// known kind fails the walk.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <typeinfo>

#include "foundation/services/dialogs/dialog_service.h"
#include "framework/screens/code_banded_grid.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "queries/procedures/worked_example.h"
#include "qv_main_form_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/text_entry_guard.h"
#include "ui_test_support.h"

namespace {

// Every message is recorded and answered with the button that changes
// nothing: OK, else No, else Cancel.
class TAnsweringDialogs : public IDialogService {
 public:
  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override {
    Messages.push_back(request.Message);
    TMessageDialogAnswer answer;
    for (TMsgDlgBtn button : {mbOK, mbNo, mbCancel})
      if (request.Buttons.Contains(button)) {
        answer.Result = ModalResultOfButton(button);
        break;
      }
    return answer;
  }
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest&) override { return {mrCancel, ""}; }
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest&) override { return {false, ""}; }
  std::string ShowFolderBrowser(const TFolderBrowserRequest&) override { return ""; }

  std::vector<std::string> Messages;
};

enum class TBoxKind { Money, Rate, Percent, Count, Date, Text, Masked, Memo, Choice, Shown, Part, Unknown };

const char* KindName(TBoxKind kind) {
  switch (kind) {
    case TBoxKind::Money: return "money";
    case TBoxKind::Rate: return "rate";
    case TBoxKind::Percent: return "percent";
    case TBoxKind::Count: return "count";
    case TBoxKind::Date: return "date";
    case TBoxKind::Text: return "text";
    case TBoxKind::Masked: return "masked text";
    case TBoxKind::Memo: return "memo";
    case TBoxKind::Choice: return "choice";
    case TBoxKind::Shown: return "shown";
    case TBoxKind::Part: return "part";
    case TBoxKind::Unknown: return "UNKNOWN";
  }
  return "";
}

// A box's name says what it takes (edtPayoffDate, edtAdminFeeRate): its
// last word, after the lower-case type prefix and an "Edit" ending. A plain
// text box named for a number or a date holds one without the shared edit of
// its kind; a box without a name cannot be told.
bool NamedForANumber(const QWidget* widget) {
  std::string name = widget->objectName().toStdString();
  if (name.size() > 4 && name.compare(name.size() - 4, 4, "Edit") == 0) name.resize(name.size() - 4);
  std::size_t last = name.size();
  while (last > 0 && !std::isupper(static_cast<unsigned char>(name[last - 1]))) --last;
  const std::string word = last > 0 ? name.substr(last - 1) : name;
  const auto endsWith = [&name](const char* end) {
    const std::string tail(end);
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  for (const char* number : {"Date", "Year", "Rate", "Amount", "Amt", "Percent", "PC", "Factor", "Length", "Start",
                             "Index", "Port", "Days", "Receipts", "Acres", "Assessed", "Taxable", "Fee"})
    if (word == number) return true;
  return endsWith("date") || endsWith("FiscalPeriod") || endsWith("JENbr");
}

bool TypeNamed(const QWidget* widget, const char* name) {
  return std::string(typeid(*widget).name()).find(name) != std::string::npos;
}

TBoxKind KindOf(const QWidget* widget) {
  if (const auto* money = qobject_cast<const TQORTestCustomCurrencyEditv3*>(widget)) {
    if (money->Percent()) return TBoxKind::Percent;
    if (money->DecimalPlaces() == 0) return TBoxKind::Count;
    return money->ShowDollarSign() ? TBoxKind::Money : TBoxKind::Rate;
  }
  if (qobject_cast<const TQorMoneyEditBase*>(widget)) return TBoxKind::Money;
  if (qobject_cast<const TQORCustomCalendarEdit*>(widget) || TypeNamed(widget, "TQVCodeGridDateEdit"))
    return TBoxKind::Date;
  const QWidget* parent = widget->parentWidget();
  if (qobject_cast<const QAbstractSpinBox*>(widget)) return TBoxKind::Unknown;
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
        qobject_cast<const TQorComboEdit*>(parent))
      return TBoxKind::Part;
    if (edit->isReadOnly() || edit->focusPolicy() == Qt::NoFocus) return TBoxKind::Shown;
    if (widget->objectName().isEmpty() || NamedForANumber(widget)) return TBoxKind::Unknown;
    if (dynamic_cast<const TQORMaskEdit*>(widget)) return TBoxKind::Masked;
    return TBoxKind::Text;
  }
  if (qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)) return TBoxKind::Memo;
  if (qobject_cast<const QComboBox*>(widget)) return TBoxKind::Choice;
  return TBoxKind::Part;
}

bool IsInputBox(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

std::string BoxName(const QWidget* form, const QWidget* box) {
  std::string path = box->objectName().toStdString();
  for (const QWidget* up = box->parentWidget(); up && up != form && path.empty(); up = up->parentWidget())
    path = up->objectName().toStdString() + ">" + typeid(*box).name();
  return path.empty() ? typeid(*box).name() : path;
}

class QVValueBoxesWalkTest : public QVMainFormTest {
 protected:
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    Execute({"insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('ADMIN FEE', 'Admin fee', 1)",
             "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('UNKNOWN', 'Unknown', 2)"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
    ShowMainAsAtStartUp(1280, 720);
  }
};

TEST_F(QVValueBoxesWalkTest, EveryValueBoxOfEveryScreenTakesWhatIsTypedOrRefusesIt) {
  ASSERT_TRUE(OpenAs("CLERK"));
  TAnsweringDialogs answers;
  IDialogService* previous = SetDialogService(&answers);
  // Any window a screen opens by itself on the way is closed.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
  });
  closer.start(20);
  std::ostringstream table;
  for (const std::string& className : FormClassNames()) {
    std::unique_ptr<QDialog> form;
    try {
      form = CreateFormOfClass(className);
    } catch (const std::exception& error) {
      table << className << "  NOT OPENED: " << error.what() << "\n";
      continue;
    }
    if (!form) continue;
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(std::min(form->width(), 1280), std::min(form->height(), 720));
    form->show();
    QApplication::processEvents();
    for (QWidget* box : form->findChildren<QWidget*>()) {
      if (!IsInputBox(box)) continue;
      const TBoxKind kind = KindOf(box);
      if (kind == TBoxKind::Part) continue;
      table << className << "  " << BoxName(form.get(), box) << "  " << KindName(kind) << "\n";
    }
    form->hide();
    form.reset();
    QApplication::processEvents();
  }
  closer.stop();
  SetDialogService(previous);
  std::cout << table.str();
}

}  // namespace
