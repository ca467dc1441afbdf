// Every number a clerk types is the number stored: every registered screen
// and dialog opened at 1280 x 720, the tax-bill wizards and the counter's
// receipt details opened on their roads, every box that takes money, a rate,
// a percent, a count, a date or a text found by its kind, and a table of
// texts typed and pasted into it, starting from a value that is not 0. Each
// is read as the number it means or refused in words with the earlier value
// kept; nothing is read as 0 that was not typed as 0, no key is dropped to
// leave another number. Every editable cell of every grid is given the same
// table, its refusals shown in real message boxes over freed memory that is
// spoiled at once, so that an editor touched after it is gone stops the walk.
// A box or cell of no known kind fails the walk.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <typeinfo>

#include "cashiering/screens/edit_tax_bill.h"
#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/split_tax_bill.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "framework/screens/code_banded_grid.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/qt_dialog_service.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

// Every message is recorded and answered with the button that changes
// nothing: OK, else No, else Cancel (Yes, else OK with Agree on). With RealBoxes on, the message shows in
// a real message box, as in QV, and the walk's closer answers it; the box
// takes the focus and runs its own event loop meanwhile. Words a box tells
// as a key or a paste comes (ShowEntryRefusal) count as messages too.
class TAnsweringDialogs : public IDialogService {
 public:
  TAnsweringDialogs() {
    FPreviousListener =
        SetEntryRefusalListener([this](QWidget*, const std::string& words) { Messages.push_back(words); });
  }
  ~TAnsweringDialogs() override { SetEntryRefusalListener(FPreviousListener); }

  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override {
    Messages.push_back(request.Message);
    if (RealBoxes) return FQt.ShowMessageDialog(request);
    TMessageDialogAnswer answer;
    const std::initializer_list<TMsgDlgBtn> order = Agree ? std::initializer_list<TMsgDlgBtn>{mbYes, mbOK}
                                                          : std::initializer_list<TMsgDlgBtn>{mbOK, mbNo, mbCancel};
    for (TMsgDlgBtn button : order)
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
  bool RealBoxes = false;
  // Questions on the way to a window answered Yes, so that it opens.
  bool Agree = false;

 private:
  TQtDialogService FQt;
  TEntryRefusalListener FPreviousListener;
};

enum class TBoxKind { Money, Rate, Percent, Count, Date, Text, Masked, Memo, Choice, Shown, Part, Unknown };

const char* KindName(TBoxKind kind) {
  switch (kind) {
    case TBoxKind::Money:
      return "money";
    case TBoxKind::Rate:
      return "rate";
    case TBoxKind::Percent:
      return "percent";
    case TBoxKind::Count:
      return "count";
    case TBoxKind::Date:
      return "date";
    case TBoxKind::Text:
      return "text";
    case TBoxKind::Masked:
      return "masked text";
    case TBoxKind::Memo:
      return "memo";
    case TBoxKind::Choice:
      return "choice";
    case TBoxKind::Shown:
      return "shown";
    case TBoxKind::Part:
      return "part";
    case TBoxKind::Unknown:
      return "UNKNOWN";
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

// A grid's cell editors are walked by their columns (asCell).
TBoxKind KindOf(const QWidget* widget, bool asCell = false) {
  if (!asCell && widget->parentWidget() && widget->parentWidget()->objectName() == "qt_scrollarea_viewport")
    return TBoxKind::Part;
  // A money box the screen shows only is no box a clerk types into.
  if (const auto* shown = qobject_cast<const TQorMoneyEditBase*>(widget); shown && shown->isReadOnly())
    return TBoxKind::Shown;
  if (const auto* money = qobject_cast<const TQORTestCustomCurrencyEditv3*>(widget)) {
    if (money->Percent()) return TBoxKind::Percent;
    if (money->DecimalPlaces() == 0 && !money->ShowDollarSign()) return TBoxKind::Count;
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
    // A number box of a validator of its own drops the keys it does not take
    // and keeps another number: it has none of the shared readings.
    const QValidator* own = ScreenValidator(edit);
    if (qobject_cast<const QIntValidator*>(own) || qobject_cast<const QDoubleValidator*>(own) ||
        qobject_cast<const QRegularExpressionValidator*>(own))
      return TBoxKind::Unknown;
    // The in-row editors of a list grid take their column's kind by class.
    if (TypeNamed(widget, "EditGridComboBox")) return TBoxKind::Choice;
    if (TypeNamed(widget, "EditGridTextEdit")) return TBoxKind::Text;
    if (widget->objectName().isEmpty() && !asCell) return TBoxKind::Unknown;
    if (dynamic_cast<const TQORMaskEdit*>(widget)) return TBoxKind::Masked;
    return TBoxKind::Text;
  }
  if (qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)) return TBoxKind::Memo;
  if (qobject_cast<const QComboBox*>(widget)) return TBoxKind::Choice;
  return TBoxKind::Part;
}

// A box the screen keeps hidden (itself or a panel round it; not a page of
// a stack or tabs, which the clerk turns to) is no box a clerk reaches: one
// of no known kind there is passed over.
bool KeptHidden(const QWidget* box, const QWidget* form) {
  for (const QWidget* up = box; up && up != form; up = up->parentWidget())
    if (up->isHidden() && !qobject_cast<const QStackedWidget*>(up->parentWidget())) return true;
  return false;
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

// The texts every number and date box is given, typed and pasted, with the
// number each means to a clerk (to four decimals, halves to even): none for
// a text that is no number or one beyond every column's range; "4.75%" and
// "12.5%" only in a percent box; "" a blank box. A box that cannot hold the
// number meant (a count a fraction, a box its digits) refuses it. No text of
// the table is a date a box may take: every date box refuses them (the blank
// text leaves no date).
struct TTableText {
  const char* Text;
  const char* Number;  // nullptr: no number
  bool PercentOnly = false;
  // In a date box: a month and day of this year ("7,5" is July 5).
  int Month = 0, Day = 0;
};
const TTableText Table[] = {{"$25.00", "25"},
                            {"1,250.00", "1250"},
                            {"12.34567", "12.3457"},
                            {"4.75%", "4.75", true},
                            {"12.5%", "12.5", true},
                            {"4,75", nullptr},
                            {"7,5", nullptr, false, 7, 5},
                            {"1e3", nullptr},
                            {"abc", nullptr},
                            {"12a34", nullptr},
                            {"-", nullptr},
                            {"(12.50)", "-12.5"},
                            {"($12.50)", "-12.5"},
                            {" 12 ", "12"},
                            {"2024.5", "2024.5"},
                            {"", "0"},
                            {"99999999999999", "99999999999999"},
                            {"99999999999999999999", nullptr},
                            {"12/30/1899", nullptr},
                            {"01/01/0001", nullptr}};

const TTableText& RowOf(const std::string& text) {
  for (const TTableText& row : Table)
    if (text == row.Text) return row;
  static const TTableText none{"", nullptr};
  return none;
}

bool IsNumberKind(TBoxKind kind) {
  return kind == TBoxKind::Money || kind == TBoxKind::Rate || kind == TBoxKind::Percent || kind == TBoxKind::Count;
}

// Each character as a key with that text, as a keyboard or an input method gives it.
void TypeText(QWidget* box, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &release);
  }
}

QString BoxText(const QWidget* box) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(box)) return edit->text();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return plain->toPlainText();
  return static_cast<const QTextEdit*>(box)->toPlainText();
}

void SetBoxText(QWidget* box, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setText(text);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->setPlainText(text);
  if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->setPlainText(text);
}

// The box can be typed into: its page shown, it and its parents shown and
// enabled, not read-only.
void MakeTypeable(QWidget* form, QWidget* box) {
  for (QWidget* child = box; child && child != form; child = child->parentWidget()) {
    QWidget* parent = child->parentWidget();
    if (auto* stack = qobject_cast<QStackedWidget*>(parent)) stack->setCurrentWidget(child);
    for (QWidget* up = parent; up && up != form; up = up->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(child) >= 0) tabs->setCurrentWidget(child);
    if (child->isHidden()) child->show();
    child->setEnabled(true);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setReadOnly(false);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->setReadOnly(false);
  if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->setReadOnly(false);
}

// What a text of the table means in a box (a percent box or another).
std::optional<Currency> NumberMeant(const std::string& text, bool percent) {
  const TTableText& row = RowOf(text);
  if (row.Number && (percent || !row.PercentOnly)) return Currency::Parse(row.Number);
  return std::nullopt;
}

// The number meant as a box of `decimals` holds it: a box takes no more
// decimals than it shows, so a number of more is refused, never rounded.
std::vector<Currency> MeantAsShown(const std::optional<Currency>& meant, int decimals, bool) {
  if (!meant) return {};
  if (decimals >= 4) return {*meant};
  if (meant->Round(decimals, RoundingMode::TowardZero) != *meant) return {};
  return {*meant};
}

// The decimals a text shows ("$12": none).
int DecimalsShown(const std::string& shown) {
  const std::size_t point = shown.find('.');
  int decimals = 0;
  for (std::size_t at = point == std::string::npos ? shown.size() : point + 1;
       at < shown.size() && IsAsciiDigit(shown[at]); ++at)
    ++decimals;
  return decimals;
}

// The number a box that drops the keys it does not take would keep of the
// text: its digits and its first point ("7,5" 75, "1e3" 13, "(12.50)" 12.5).
std::optional<Currency> LeftOver(const std::string& text) {
  std::string kept;
  for (const char ch : text)
    if (IsAsciiDigit(ch) || (ch == '.' && kept.find('.') == std::string::npos)) kept += ch;
  if (kept.empty() || kept.size() > 15) return std::nullopt;
  return Currency::TryParse(kept);
}

// What a box did with a text, judged: the number meant as it shows it; or
// the value it had, with words unless the text meant it. Words may also come
// with the value the screen keeps, never with 0 or with the number made of
// the keys left over. Empty when it is right, else what went wrong.
std::string Judged(const Currency& start, const Currency& read, bool told, const std::string& text,
                   const std::vector<Currency>& meant) {
  const auto isMeant = [&meant](const Currency& value) {
    return std::find(meant.begin(), meant.end(), value) != meant.end();
  };
  if (isMeant(read)) return "";
  if (read == start) return told ? "" : "kept its value without a word";
  if (read.IsZero()) return "stored as 0";
  if (!told) return "stored " + read.ToString();
  if (LeftOver(text) == read) return "refused in words but stored the keys left over, " + read.ToString();
  return "";
}

// One box given one text, typed or pasted, and left for the next control.
struct TTrial {
  std::string Text;
  bool Pasted = false;
};

class TBoxWalker {
 public:
  // Messages are the dialogs shown and the errors the program's handler took.
  TBoxWalker(TAnsweringDialogs& answers, const std::vector<std::string>& handledErrors, std::ostringstream& table,
             std::vector<std::string>& faults)
      : FAnswers(answers), FHandledErrors(handledErrors), FTable(table), FFaults(faults) {}

  void WalkForm(const std::string& className, QDialog* form) {
    QApplication::setActiveWindow(form);
    auto* probe = new QLineEdit(form);
    probe->setObjectName("edtWalkProbe");
    probe->show();
    FProbe = probe;
    std::vector<QPointer<QWidget>> boxes;
    std::set<const QWidget*> keptHidden;  // as the screen left them, before the walk shows them
    for (QWidget* box : form->findChildren<QWidget*>())
      if (box != probe && IsInputBox(box)) {
        boxes.emplace_back(box);
        if (KeptHidden(box, form)) keptHidden.insert(box);
      }
    for (const QPointer<QWidget>& box : boxes) {
      if (!box) continue;
      const TBoxKind kind = KindOf(box);
      if (kind == TBoxKind::Part || kind == TBoxKind::Choice || kind == TBoxKind::Shown) continue;
      const std::string name = className + " " + BoxName(form, box);
      if (kind == TBoxKind::Unknown && keptHidden.count(box)) continue;
      if (kind == TBoxKind::Unknown) {
        FFaults.push_back(name + ": a box of no known kind");
        FTable << name << "  UNKNOWN\n";
        continue;
      }
      const bool ownReading = kind == TBoxKind::Text && NamedForANumber(box);
      const QString startText = BoxText(box);
      FUnreached = 0;
      int tried = 0;
      for (const bool pasted : {false, true}) {
        if (IsNumberKind(kind) || kind == TBoxKind::Date || ownReading) {
          for (const TTableText& text : Table) {
            if (!box) break;
            Try(name, form, box, kind, {text.Text, pasted});
            ++tried;
          }
        } else if (box) {
          TryText(name, form, box, pasted);
          ++tried;
        }
      }
      // What the box had comes back, so that its own checks hold no other box.
      if (box) SetBoxText(box, startText);
      if (FProbe) FProbe->setFocus();
      QApplication::processEvents();
      const auto* line = qobject_cast<const QLineEdit*>(box.data());
      const std::string limit = kind == TBoxKind::Text && line && line->maxLength() < 32767
                                    ? " of " + std::to_string(line->maxLength())
                                : kind == TBoxKind::Text ? " without a limit"
                                                         : "";
      FTable << name << "  " << KindName(kind) << limit << (ownReading ? " (its own reading)" : "") << "  "
             << tried - FUnreached << " texts"
             << (FUnreached ? ", " + std::to_string(FUnreached) + " not reached: the focus stays in " + FKeeper : "")
             << "\n";
      ++Covered;
    }
    // Every grid's cells, their refusals in real message boxes over freed
    // memory spoiled at once. The code grid declares no Qt class of its own.
    FAnswers.RealBoxes = true;
    mallopt(M_PERTURB, 0xA5);
    std::vector<QPointer<QWidget>> children;
    for (QWidget* child : form->findChildren<QWidget*>()) children.emplace_back(child);
    std::set<const QWidget*> codeGridViews;
    for (const QPointer<QWidget>& child : children)
      if (auto* grid = child ? dynamic_cast<TQVCodeBandedGrid*>(child.data()) : nullptr) {
        codeGridViews.insert(grid->View());
        WalkGrid(className, form, grid);
      }
    for (const QPointer<QWidget>& child : children)
      if (auto* view = qobject_cast<QAbstractItemView*>(child.data());
          view && !codeGridViews.count(view) && !qobject_cast<QHeaderView*>(view))
        WalkItemView(className, form, view);
    mallopt(M_PERTURB, 0);
    FAnswers.RealBoxes = false;
  }

  int Covered = 0;

 private:
  void Fault(const std::string& box, const TTrial& trial, const std::string& what) {
    FFaults.push_back(box + " given \"" + trial.Text + "\" " + (trial.Pasted ? "pasted" : "typed") + ": " + what);
  }

  // Gives the box the text and leaves it; answers how many messages showed
  // (words told as keys came included). False when the box could not take
  // the focus.
  bool Enter(QWidget* form, QWidget* box, const TTrial& trial, std::size_t& messages) {
    const std::size_t before = Messages();
    const QPointer<QWidget> alive(box);
    // Twice: a screen may disable or hide the box again as the focus moves.
    for (int attempt = 0; attempt < 2 && alive && !box->hasFocus(); ++attempt) {
      MakeTypeable(form, box);
      box->setFocus();
      if (!box->hasFocus()) QApplication::processEvents();
    }
    if (!alive) return false;
    // A screen's own check of an earlier box (a wizard's first choice) keeps
    // the focus there: that box's checks are silenced for the rest of the walk.
    if (!box->hasFocus() && QApplication::focusWidget() && QApplication::focusWidget() != box) {
      QApplication::focusWidget()->blockSignals(true);
      if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget()))
        combo->blockSignals(true);
      box->setFocus();
      QApplication::processEvents();
      if (!alive) return false;
    }
    if (!box->hasFocus()) {
      ++FUnreached;
      FKeeper = QApplication::focusWidget() ? BoxName(form, QApplication::focusWidget()) : std::string("no box");
      if (!box->isEnabled()) FKeeper += " (it is disabled)";
      if (!box->isVisible()) FKeeper += " (it is hidden)";
      return false;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    FTextAtTyping = BoxText(box);
    if (trial.Pasted) {
      QApplication::clipboard()->setText(QString::fromLatin1(trial.Text));
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (trial.Text.empty()) {
      QTest::keyClick(box, Qt::Key_Delete);
    } else {
      TypeText(box, QString::fromLatin1(trial.Text));
    }
    if (!alive) return false;
    if (FProbe) FProbe->setFocus();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    messages = Messages() - before;
    return true;
  }

  void Try(const std::string& name, QWidget* form, QWidget* box, TBoxKind kind, const TTrial& trial) {
    if (auto* money = qobject_cast<TQorMoneyEditBase*>(box)) return TryMoney(name, form, money, kind, trial);
    if (auto* date = qobject_cast<TQORCustomCalendarEdit*>(box)) return TryDate(name, form, date, trial);
    TryOwnReading(name, form, box, trial);
  }

  // A money, rate, percent or count edit: it shows the number it reads, the
  // value it had (with words) or the number meant as it shows it.
  void TryMoney(const std::string& name, QWidget* form, TQorMoneyEditBase* box, TBoxKind kind, const TTrial& trial) {
    auto* third = qobject_cast<TQORTestCustomCurrencyEditv3*>(box);
    auto* first = qobject_cast<TQORCustomCurrencyEdit*>(box);
    const auto value = [&] { return third ? third->CurrencyValue() : first ? first->GetCurrencyValue() : Currency(); };
    const QPointer<QWidget> alive(box);
    std::size_t messages = 0;
    // The value the box starts from is one it took on the clerk's road.
    if (value().IsZero() && (!Enter(form, box, {"3", false}, messages) || !alive)) return;
    const Currency start = value();
    if (!Enter(form, box, trial, messages) || !alive) return;
    try {
      box->CheckText();
    } catch (const std::exception& error) {
      return Fault(name, trial, std::string("left holding a text that is no amount: ") + error.what());
    }
    const Currency read = value();
    const std::string shownText = ToLatin1(box->text());
    Currency shown;
    if (!Trim(shownText).empty() &&
        (!TryTypedNumberToCurrency(shownText, kind == TBoxKind::Percent, shown) || shown != read))
      return Fault(name, trial, "reads " + read.ToString() + " but shows " + shownText);
    const int decimals = std::min(third ? third->DecimalPlaces() : 2, 4);
    const std::vector<Currency> meant =
        MeantAsShown(NumberMeant(trial.Text, kind == TBoxKind::Percent), decimals, kind == TBoxKind::Count);
    // Pasting an empty clipboard changes nothing.
    if (trial.Pasted && trial.Text.empty() && read == start) return;
    const std::string fault = Judged(start, read, messages > 0, trial.Text, meant);
    if (!fault.empty()) Fault(name, trial, fault + " (shows " + shownText + ")");
  }

  void TryDate(const std::string& name, QWidget* form, TQORCustomCalendarEdit* box, const TTrial& trial) {
    TDateTime start = 0;
    try {
      start = box->GetDate();
    } catch (const std::exception&) {
    }
    if (start == 0) box->SetDate(start = EncodeDate(2007, 1, 5));
    const QPointer<QWidget> alive(box);
    std::size_t messages = 0;
    if (!Enter(form, box, trial, messages) || !alive) return;
    // A box its screen disables again is none a clerk can type into.
    if (!box->isEnabled()) return;
    if (!TryTypedTextToDate(ToLatin1(FTextAtTyping), CurrentYear(), start)) start = 0;
    TDateTime read = 0;
    try {
      read = box->GetDate();
    } catch (const std::exception& error) {
      return Fault(name, trial, std::string("left holding a text that is no date: ") + error.what());
    }
    // A text of the table is a date of this year or none: refused in words;
    // a blank box is no date, and pasting nothing changes nothing.
    const TTableText& row = RowOf(trial.Text);
    if (row.Month && read == EncodeDate(CurrentYear(), row.Month, row.Day)) return;
    if (trial.Text.empty() && (read == 0 || (trial.Pasted && read == start))) return;
    if (read == start && messages > 0) return;
    Fault(name, trial,
          read == start ? "kept its date without a word" : "read as the date \"" + DateToString(read) + "\"");
  }

  // A box named for a number or a date that the screen reads itself: once
  // left, it holds the number meant as it shows it, or what it had with words.
  void TryOwnReading(const std::string& name, QWidget* form, QWidget* box, const TTrial& trial) {
    Currency value;
    if (!TryTypedNumberToCurrency(ToLatin1(BoxText(box)), true, value) || Trim(ToLatin1(BoxText(box))).empty())
      SetBoxText(box, QStringLiteral("3"));
    const std::string startText = ToLatin1(BoxText(box));
    Currency start;
    TryTypedNumberToCurrency(startText, true, start);
    const QPointer<QWidget> alive(box);
    std::size_t messages = 0;
    if (!Enter(form, box, trial, messages) || !alive) return;
    const std::string left = ToLatin1(BoxText(box));
    if (left == startText && messages > 0) return;
    if (!TryTypedNumberToCurrency(left, true, value))
      return Fault(name, trial, "left holding \"" + left + "\"" + (messages > 0 ? "" : " without a word"));
    if (trial.Pasted && trial.Text.empty() && left == startText) return;
    const std::vector<Currency> meant = MeantAsShown(NumberMeant(trial.Text, true), DecimalsShown(left), false);
    const std::string fault = Judged(start, value, messages > 0, trial.Text, meant);
    if (!fault.empty()) Fault(name, trial, fault + " (left holding \"" + left + "\")");
  }

  // A text box takes é, refuses in words a character ISO-8859-1 cannot
  // hold, and a paste longer than its length whole: never cut.
  void TryText(const std::string& name, QWidget* form, QWidget* box, bool pasted) {
    const QString cjk = QString::fromUtf8("\xE4\xB8\xAD");
    const QPointer<QWidget> alive(box);
    MakeTypeable(form, box);
    box->setFocus();
    auto* edit = qobject_cast<QLineEdit*>(box);
    const bool masked = edit && !edit->inputMask().isEmpty();
    if (!masked) {
      SetBoxText(box, QString());
      TypeText(box, QString::fromLatin1("\xE9"));
      if (!alive) return;
      if (BoxText(box).compare(QString::fromLatin1("\xE9"), Qt::CaseInsensitive) != 0)
        FFaults.push_back(name + ": did not take \xE9 (holds \"" + ToLatin1(BoxText(box)) + "\")");
    }
    if (edit) edit->end(false);
    const QString before = BoxText(box);
    std::size_t told = Messages();
    if (pasted) {
      QApplication::clipboard()->setText(cjk);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
      TypeText(box, cjk);
    }
    if (!alive) return;
    if (!IsLatin1Text(BoxText(box))) FFaults.push_back(name + ": took a character the database cannot hold");
    else if (Messages() == told)
      FFaults.push_back(name + ": refused a character ISO-8859-1 cannot hold without a word");
    const auto* own = dynamic_cast<const TQorComboEdit*>(box);
    const int length = own && own->MaxLength() > 0 ? own->MaxLength() : edit ? edit->maxLength() : 32767;
    if (edit && !masked && length < 32767) {
      edit->setText(QStringLiteral("B"));
      edit->selectAll();
      told = Messages();
      QApplication::clipboard()->setText(QString(length + 20, QChar('A')));
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      if (alive && edit->text().size() > length)
        FFaults.push_back(name + ": took more than its length");
      else if (alive && edit->text() != QStringLiteral("B"))
        FFaults.push_back(name + ": cut a paste longer than its length to \"" + ToLatin1(edit->text().left(12)) +
                          "...\"");
      else if (alive && Messages() == told)
        FFaults.push_back(name + ": refused a paste longer than its length without a word");
    }
    if (alive) SetBoxText(box, before);
    if (FProbe) FProbe->setFocus();
    QApplication::processEvents();
  }

  // The number and date columns of a code grid: each text typed or pasted
  // over a cell that holds 3 (or a date) and the cell left with Tab, as a
  // clerk leaves it; the cell then holds the number meant as it shows it, or
  // what it had with words. Refusals show in real message boxes.
  void WalkGrid(const std::string& className, QWidget* form, TQVCodeBandedGrid* grid) {
    MakeTypeable(form, grid);
    grid->SetEditMode(true);
    for (int column = 0; column < grid->ColumnCount(); ++column) {
      const int row = grid->AppendRow();
      grid->FocusCell(row, column);
      QWidget* editor = grid->View()->indexWidget(grid->View()->currentIndex());
      if (editor == nullptr) continue;
      const TBoxKind kind = KindOf(editor, true);
      const std::string name = className + " " + grid->View()->objectName().toStdString() + "[" +
                               grid->View()->model()->headerData(column, Qt::Horizontal).toString().toStdString() + "]";
      if (kind == TBoxKind::Unknown) {
        FFaults.push_back(name + ": a cell of no known kind");
        continue;
      }
      if (kind == TBoxKind::Text) {
        WalkTextCell(name, grid, row, column);
        continue;
      }
      if (kind == TBoxKind::Choice || kind == TBoxKind::Part) continue;
      const std::string start = kind == TBoxKind::Date ? "01/05/2007" : "3";
      int tried = 0;
      for (const bool pasted : {false, true})
        for (const TTableText& entry : Table) {
          const TTrial trial{entry.Text, pasted};
          grid->SetCell(row, column, start);
          grid->FocusCell(row, column);
          editor = grid->View()->indexWidget(grid->View()->currentIndex());
          if (editor == nullptr) break;
          const auto* number = qobject_cast<TQORTestCustomCurrencyEditv3*>(editor);
          const int decimals = std::min(number ? number->DecimalPlaces() : 2, 4);
          const std::size_t before = Messages();
          GiveCell(editor, trial);
          ++tried;
          const std::string cell = grid->Cell(row, column);
          const bool told = Messages() > before;
          if (kind == TBoxKind::Date) {
            if (!DateCellRight(cell, start, told, trial))
              Fault(name, trial, "cell holds \"" + cell + "\"" + (told ? "" : " without a word"));
            continue;
          }
          Currency value;
          if (!TryTypedNumberToCurrency(cell, true, value)) {
            Fault(name, trial, "cell holds " + cell);
            continue;
          }
          if (trial.Pasted && trial.Text.empty() && value == Currency::FromUnits(3)) continue;
          const std::string fault = Judged(
              Currency::FromUnits(3), value, told, trial.Text,
              MeantAsShown(NumberMeant(trial.Text, kind == TBoxKind::Percent), decimals, kind == TBoxKind::Count));
          if (!fault.empty()) Fault(name, trial, fault + " (cell holds " + cell + ")");
        }
      FTable << name << "  " << KindName(kind) << " cell  " << tried << " texts\n";
      ++Covered;
    }
  }

  // A text cell of a code grid given the table and a character ISO-8859-1
  // cannot hold, typed and pasted over "X" and left with Tab: it holds the
  // text (in its own case, without the blanks around it), or "X" with words;
  // keys typed beyond its length are refused with words, a paste that does
  // not fit whole.
  void WalkTextCell(const std::string& name, TQVCodeBandedGrid* grid, int row, int column) {
    int tried = 0;
    std::vector<std::string> texts;
    for (const TTableText& entry : Table) texts.emplace_back(entry.Text);
    const std::string cjk = "\xE4\xB8\xAD";
    texts.push_back(cjk);
    const auto same = [](const std::string& a, const std::string& b) {
      return QString::fromLatin1(Trim(a).c_str()).compare(QString::fromLatin1(Trim(b).c_str()), Qt::CaseInsensitive) ==
             0;
    };
    for (const bool pasted : {false, true})
      for (const std::string& text : texts) {
        grid->SetCell(row, column, "X");
        grid->FocusCell(row, column);
        QWidget* editor = grid->View()->indexWidget(grid->View()->currentIndex());
        if (editor == nullptr) break;
        const std::size_t before = Messages();
        const QPointer<QWidget> alive(editor);
        editor->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
        const QString given = text == cjk ? QString::fromUtf8(text.c_str()) : QString::fromLatin1(text.c_str());
        if (pasted) {
          QApplication::clipboard()->setText(given);
          QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else if (text.empty()) {
          QTest::keyClick(editor, Qt::Key_Delete);
        } else {
          TypeText(editor, given);
        }
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (alive) QTest::keyClick(editor, Qt::Key_Tab);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ++tried;
        const std::string cell = grid->Cell(row, column);
        const bool told = Messages() > before;
        const TTrial trial{text == cjk ? "(a character ISO-8859-1 cannot hold)" : text, pasted};
        if (text == cjk) {
          if (!told) Fault(name, trial, "refused without a word (cell holds \"" + cell + "\")");
          continue;
        }
        if (same(cell, text) || (text.empty() && pasted && cell == "X")) continue;
        if (cell == "X" && told) continue;
        const bool cut = !cell.empty() && Trim(text).size() > cell.size() && same(cell, text.substr(0, cell.size()));
        if (!pasted && cut && told) continue;
        Fault(name, trial, "cell holds \"" + cell + "\"" + (told ? "" : " without a word"));
      }
    FTable << name << "  text cell  " << tried << " texts\n";
    ++Covered;
  }

  // A date cell holds what it had with words, the date of this year a text
  // means, or nothing for a blank text; pasting nothing changes nothing.
  static bool DateCellRight(const std::string& cell, const std::string& start, bool told, const TTrial& trial) {
    const TTableText& row = RowOf(trial.Text);
    if (row.Month && cell == DateToString(EncodeDate(CurrentYear(), row.Month, row.Day))) return true;
    if (trial.Text.empty()) return Trim(cell).empty() || (trial.Pasted && cell == start);
    return cell == start && told;
  }

  // The cell's editor given the text, typed or pasted, and left with Tab.
  void GiveCell(QWidget* editor, const TTrial& trial) {
    const QPointer<QWidget> alive(editor);
    editor->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (trial.Pasted) {
      QApplication::clipboard()->setText(QString::fromLatin1(trial.Text));
      QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else if (trial.Text.empty()) {
      QTest::keyClick(editor, Qt::Key_Delete);
    } else {
      TypeText(editor, QString::fromLatin1(trial.Text));
    }
    // A refusal shows before the clerk goes on, as at a real counter; the box
    // takes the focus, and the grid may close the editor under it.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    if (alive) QTest::keyClick(editor, Qt::Key_Tab);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // The editable cells of a list or table that is no code grid: each
  // column's editor opened on its first row and classified; a number or date
  // cell given the table as the code grid's are, a text cell the characters
  // ISO-8859-1 cannot hold.
  void WalkItemView(const std::string& className, QWidget* form, QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    if (model == nullptr || view->editTriggers() == QAbstractItemView::NoEditTriggers) return;
    MakeTypeable(form, view);
    const std::string viewName = view->objectName().isEmpty() ? typeid(*view).name() : ToLatin1(view->objectName());
    for (int column = 0; column < model->columnCount(); ++column) {
      if (model->rowCount() == 0) {
        FTable << className << " " << viewName << "  no rows to edit\n";
        return;
      }
      const QModelIndex index = model->index(0, column);
      if (!(model->flags(index) & Qt::ItemIsEditable)) continue;
      const std::string name =
          className + " " + viewName + "[" + ToLatin1(model->headerData(column, Qt::Horizontal).toString()) + "]";
      const auto open = [&]() -> QWidget* {
        view->setFocus();
        view->setCurrentIndex(index);
        view->edit(index);
        QApplication::processEvents();
        return view->indexWidget(index);
      };
      QWidget* editor = open();
      if (editor == nullptr) continue;
      const TBoxKind kind = KindOf(editor, true);
      if (kind == TBoxKind::Unknown) {
        FFaults.push_back(name + ": a cell of no known kind (" + typeid(*editor).name() + ")");
        continue;
      }
      int tried = 0;
      if (kind == TBoxKind::Text) {
        for (const bool pasted : {false, true}) {
          editor = open();
          if (editor == nullptr) break;
          const std::size_t before = Messages();
          editor->setFocus();
          QApplication::clipboard()->setText(QString::fromUtf8("\xE4\xB8\xAD"));
          if (pasted)
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
          else
            TypeText(editor, QString::fromUtf8("\xE4\xB8\xAD"));
          if (auto* line = qobject_cast<QLineEdit*>(editor); line && !IsLatin1Text(line->text()))
            FFaults.push_back(name + ": took a character the database cannot hold");
          else if (Messages() == before)
            FFaults.push_back(name + ": refused a character ISO-8859-1 cannot hold without a word");
          ++tried;
          if (FProbe) FProbe->setFocus();
          QApplication::processEvents();
        }
      } else if (IsNumberKind(kind) || kind == TBoxKind::Date) {
        const QVariant startData = model->data(index, Qt::EditRole);
        for (const bool pasted : {false, true})
          for (const TTableText& entry : Table) {
            const TTrial trial{entry.Text, pasted};
            editor = open();
            if (editor == nullptr) break;
            const std::string start = ToLatin1(model->data(index, Qt::DisplayRole).toString());
            const auto* number = qobject_cast<TQORTestCustomCurrencyEditv3*>(editor);
            const int decimals = std::min(number ? number->DecimalPlaces() : 2, 4);
            const std::size_t before = Messages();
            GiveCell(editor, trial);
            ++tried;
            const std::string cell = ToLatin1(model->data(index, Qt::DisplayRole).toString());
            const bool told = Messages() > before;
            Currency startValue, value;
            if (kind == TBoxKind::Date || !TryTypedNumberToCurrency(start, true, startValue)) {
              if (!DateCellRight(cell, start, told, trial))
                Fault(name, trial, "cell holds \"" + cell + "\"" + (told ? "" : " without a word"));
            } else if (!TryTypedNumberToCurrency(cell, true, value)) {
              Fault(name, trial, "cell holds " + cell);
            } else if (!(trial.Pasted && trial.Text.empty() && value == startValue)) {
              const std::string fault = Judged(
                  startValue, value, told, trial.Text,
                  MeantAsShown(NumberMeant(trial.Text, kind == TBoxKind::Percent), decimals, kind == TBoxKind::Count));
              if (!fault.empty()) Fault(name, trial, fault + " (cell holds " + cell + ")");
            }
            model->setData(index, startData, Qt::EditRole);
          }
      }
      if (FProbe) FProbe->setFocus();
      QApplication::processEvents();
      FTable << name << "  " << KindName(kind) << " cell  " << tried << " texts\n";
      ++Covered;
    }
  }

  std::size_t Messages() const { return FAnswers.Messages.size() + FHandledErrors.size(); }

  TAnsweringDialogs& FAnswers;
  const std::vector<std::string>& FHandledErrors;
  std::ostringstream& FTable;
  std::vector<std::string>& FFaults;
  QPointer<QLineEdit> FProbe;
  int FUnreached = 0;
  std::string FKeeper;
  // What the box held as the typing began (its screen may change it as the focus comes).
  QString FTextAtTyping;
};

class QVValueBoxesWalkTest : public QVMainFormTest {
 protected:
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    Execute(
        {"insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('ADMIN FEE', 'Admin fee', 1)",
         "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('UNKNOWN', 'Unknown', 2)"});
    GivenPayListTables();
    GivenParcelsOfTheBills();
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    ShowMainAsAtStartUp(1280, 720);
  }

  // The closer answers the message boxes shown while the window is walked, and spares the window.
  static QPointer<QWidget>& Spared() {
    static QPointer<QWidget> spared;
    return spared;
  }
  static void WalkSparing(QWidget* window, QTimer& closer, const std::function<void()>& walk) {
    Spared() = window;
    closer.start();
    walk();
    closer.stop();
    Spared() = nullptr;
  }

  // The modal window `open` shows on its road, walked and cancelled.
  void WalkModalOnItsRoad(const std::string& road, TBoxWalker& walker, QTimer& closer,
                          const std::function<void()>& open) {
    closer.stop();
    bool walked = false;
    OnNextModal([&](QWidget* window) {
      // A window the walk could not finish is still closed, so that its road ends.
      try {
        WalkSparing(window, closer,
                    [&] { walker.WalkForm(road + " " + typeid(*window).name(), static_cast<QDialog*>(window)); });
      } catch (const std::exception& error) {
        closer.stop();
        Spared() = nullptr;
        ADD_FAILURE() << road << ": the walk stopped: " << error.what();
      }
      walked = true;
      static_cast<QDialog*>(window)->reject();
    });
    const std::size_t before = FAnswersSeen ? FAnswersSeen->size() : 0;
    try {
      open();
    } catch (const std::exception& error) {
      ADD_FAILURE() << road << ": " << error.what();
    }
    ProcessEvents();
    std::string said;
    for (std::size_t i = before; FAnswersSeen && i < FAnswersSeen->size(); ++i) said += (*FAnswersSeen)[i] + " | ";
    EXPECT_TRUE(walked) << road << ": " << said << (HandledErrors.empty() ? "" : HandledErrors.back());
    DropPendingModals();
    closer.start();
  }

  const std::vector<std::string>* FAnswersSeen = nullptr;

  // The tool of that class opened from the Tax Bills screen on its first bill, walked.
  void WalkToolOfTaxBills(const std::string& className, TBoxWalker& walker, QTimer& closer) {
    closer.stop();
    for (std::size_t i = 0; i < Main->Tasks().size(); ++i)
      if (Main->Tasks()[i].ClassName == "TQVTaxBillViewForm") Main->TaskClick(static_cast<int>(i));
    ProcessEvents();
    const auto& tools = Main->RelatedItems().Tools;
    for (std::size_t i = 0; i < tools.size(); ++i) {
      if (tools[i].Value != className) continue;
      bool walked = false;
      OnNextModal([&](QWidget* tool) {
        WalkSparing(tool, closer, [&] { walker.WalkForm(className, static_cast<QDialog*>(tool)); });
        walked = true;
        static_cast<QDialog*>(tool)->reject();
      });
      Main->ToolClick(static_cast<int>(i));
      ProcessEvents();
      EXPECT_TRUE(walked) << className;
      closer.start();
      return;
    }
    ADD_FAILURE() << className << " opens neither by itself nor as a tool of Tax Bills";
  }
};

TEST_F(QVValueBoxesWalkTest, EveryValueBoxOfEveryScreenTakesWhatIsTypedOrRefusesIt) {
  ASSERT_TRUE(OpenAs("CLERK"));
  TAnsweringDialogs answers;
  IDialogService* previous = SetDialogService(&answers);
  // Any window a screen opens by itself on the way is closed.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()); modal && modal != Spared())
      modal->reject();
  });
  closer.start(20);
  std::ostringstream table;
  std::vector<std::string> faults;
  TBoxWalker walker(answers, HandledErrors, table, faults);
  FAnswersSeen = &answers.Messages;
  for (const std::string& className : FormClassNames()) {
    std::unique_ptr<QDialog> form;
    try {
      form = CreateFormOfClass(className);
    } catch (const std::exception&) {
      // A tool that needs its screen's row (the payoff calculator a bill) opens from that screen.
      WalkToolOfTaxBills(className, walker, closer);
      continue;
    }
    if (!form) continue;
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(std::min(form->width(), 1280), std::min(form->height(), 720));
    form->show();
    QApplication::processEvents();
    walker.WalkForm(className, form.get());
    form->hide();
    form.reset();
    QApplication::processEvents();
  }
  // The tax-bill wizards on the worked example's bill, and the counter's
  // receipt details (tender, totals, spread) on that bill added to the pay list.
  answers.Agree = true;
  WalkModalOnItsRoad("Edit Tax Bill", walker, closer, [] { EditTaxBill(1); });
  WalkModalOnItsRoad("Split Tax Bill", walker, closer, [] { SplitTaxBill(1); });
  answers.Agree = false;
  // The walk of the pay list's screen above left the clerk's list its dates as the table's texts left them.
  if (ProgramPayList()) {
    ProgramPayList()->SetPayoffDate(Storage()->CurrentDate());
    ProgramPayList()->SetAccountingDate(Storage()->CurrentDate());
  }
  for (std::size_t i = 0; i < Main->Tasks().size(); ++i)
    if (Main->Tasks()[i].ClassName == "TQVTaxReceiptBatchForm") Main->TaskClick(static_cast<int>(i));
  ProcessEvents();
  if (auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm())) {
    closer.stop();
    OnNextModal([](QWidget* prompt) { prompt->findChild<QAbstractButton*>("OkButton")->click(); });
    // The bill's period is past its settlement: the clerk goes on with the payment.
    answers.Agree = true;
    payList->edtParcelNumber->setText(QStringLiteral("12-345-1"));
    try {
      payList->ParcelNumberEntered();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the bill was not added: " << error.what();
    }
    ProcessEvents();
    DropPendingModals();
    closer.start();
    EXPECT_EQ(payList->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 1);
    answers.Agree = false;
    WalkModalOnItsRoad("Pay List", walker, closer, [payList] { payList->framePayList->btnAdjustThisPay->click(); });
  } else {
    ADD_FAILURE() << "the pay list did not open";
  }
  closer.stop();
  SetDialogService(previous);
  std::cout << table.str();
  EXPECT_GT(walker.Covered, 100);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
