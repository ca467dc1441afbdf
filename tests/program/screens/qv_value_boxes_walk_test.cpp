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
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/text_entry_guard.h"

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
// a text that is no number or one beyond every column's range; "4.75%" only
// in a percent box; "" a blank box. No text of the table is a date a box may
// take: every date box refuses them (the blank text leaves no date).
struct TTableText {
  const char* Text;
  const char* Number;  // nullptr: no number
  bool PercentOnly = false;
};
const TTableText Table[] = {{"$25.00", "25"},
                            {"1,250.00", "1250"},
                            {"12.34567", "12.3457"},
                            {"4.75%", "4.75", true},
                            {"4,75", nullptr},
                            {"abc", nullptr},
                            {"12a34", nullptr},
                            {"-", nullptr},
                            {"", "0"},
                            {"99999999999999999999", nullptr},
                            {"12/30/1899", nullptr},
                            {"01/01/0001", nullptr}};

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
  for (const TTableText& row : Table)
    if (text == row.Text && row.Number && (percent || !row.PercentOnly)) return Currency::Parse(row.Number);
  return std::nullopt;
}

// The number rounded, halves to even, to the decimals a text shows ("$12": none).
Currency MeantToTheDecimalsShown(Currency meant, const std::string& shown) {
  const std::size_t point = shown.find('.');
  int decimals = 0;
  for (std::size_t at = point == std::string::npos ? shown.size() : point + 1;
       at < shown.size() && IsAsciiDigit(shown[at]); ++at)
    ++decimals;
  if (decimals >= 4) return meant;
  return meant.Round(decimals, RoundingMode::HalfEven);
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
    for (QWidget* box : form->findChildren<QWidget*>())
      if (box != probe && IsInputBox(box)) boxes.emplace_back(box);
    for (const QPointer<QWidget>& box : boxes) {
      if (!box) continue;
      const TBoxKind kind = KindOf(box);
      if (kind == TBoxKind::Part || kind == TBoxKind::Choice || kind == TBoxKind::Shown) continue;
      const std::string name = className + " " + BoxName(form, box);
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
    // The code grid declares no Qt class of its own.
    std::vector<QPointer<QWidget>> children;
    for (QWidget* child : form->findChildren<QWidget*>()) children.emplace_back(child);
    for (const QPointer<QWidget>& child : children)
      if (auto* grid = child ? dynamic_cast<TQVCodeBandedGrid*>(child.data()) : nullptr)
        WalkGrid(className, form, grid);
  }

  int Covered = 0;

 private:
  void Fault(const std::string& box, const TTrial& trial, const std::string& what) {
    FFaults.push_back(box + " given \"" + trial.Text + "\" " + (trial.Pasted ? "pasted" : "typed") + ": " + what);
  }

  // Gives the box the text and leaves it; answers how many messages showed
  // (FKeysRefused: typed keys the box refused as they came). False when the
  // box could not take the focus.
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
    if (trial.Pasted) {
      QApplication::clipboard()->setText(QString::fromLatin1(trial.Text));
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (trial.Text.empty()) {
      QTest::keyClick(box, Qt::Key_Delete);
    } else {
      TypeText(box, QString::fromLatin1(trial.Text));
    }
    if (!alive) return false;
    FKeysRefused = !trial.Pasted && BoxText(box) != QString::fromLatin1(trial.Text);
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

  // A money, rate, percent or count edit: it shows the number it reads; a
  // change with no word is the number meant (to the decimals it shows), or
  // what stayed of keys it refused, and never a 0 that was not typed.
  void TryMoney(const std::string& name, QWidget* form, TQorMoneyEditBase* box, TBoxKind kind, const TTrial& trial) {
    auto* third = qobject_cast<TQORTestCustomCurrencyEditv3*>(box);
    auto* first = qobject_cast<TQORCustomCurrencyEdit*>(box);
    const auto value = [&] { return third ? third->CurrencyValue() : first ? first->GetCurrencyValue() : Currency(); };
    if (value().IsZero()) {
      if (third) third->SetCurrencyValue(Currency::FromUnits(3));
      if (first) first->SetCurrencyValue(Currency::FromUnits(3));
    }
    const Currency start = value();
    const QPointer<QWidget> alive(box);
    std::size_t messages = 0;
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
    if (messages > 0 || read == start) return;  // refused, in words or at the keys
    const std::optional<Currency> meant = NumberMeant(trial.Text, kind == TBoxKind::Percent);
    if (read.IsZero() && !(meant && meant->IsZero())) return Fault(name, trial, "stored as 0");
    if (!trial.Pasted && FKeysRefused) return;
    // The number meant, to the decimals the box shows.
    const int decimals = std::min(third ? third->DecimalPlaces() : 2, 4);
    if (!meant || read != meant->Round(decimals, RoundingMode::HalfEven)) Fault(name, trial, "stored as " + shownText);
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
    TDateTime read = 0;
    try {
      read = box->GetDate();
    } catch (const std::exception& error) {
      return Fault(name, trial, std::string("left holding a text that is no date: ") + error.what());
    }
    // No text of the table is a date: each is refused, and a blank box is no date.
    if (read == start || messages > 0 || (trial.Text.empty() && read == 0)) return;
    Fault(name, trial, "read as the date \"" + DateToString(read) + "\"");
  }

  // A box named for a number or a date that the screen reads itself: once
  // left, it holds the number meant, what stayed of keys it refused, or what
  // it had, or a message refused the text.
  void TryOwnReading(const std::string& name, QWidget* form, QWidget* box, const TTrial& trial) {
    Currency value;
    if (!TryTypedNumberToCurrency(ToLatin1(BoxText(box)), true, value) || Trim(ToLatin1(BoxText(box))).empty())
      SetBoxText(box, QStringLiteral("3"));
    const std::string start = ToLatin1(BoxText(box));
    const QPointer<QWidget> alive(box);
    std::size_t messages = 0;
    if (!Enter(form, box, trial, messages) || !alive) return;
    const std::string left = ToLatin1(BoxText(box));
    if (messages > 0 || left == start) return;
    if (!TryTypedNumberToCurrency(left, true, value))
      return Fault(name, trial, "left holding \"" + left + "\" without a word");
    const std::optional<Currency> meant = NumberMeant(trial.Text, true);
    if (value.IsZero() && !(meant && meant->IsZero())) return Fault(name, trial, "left holding 0");
    if (meant && MeantToTheDecimalsShown(*meant, left) == value) return;
    if (!trial.Pasted && FKeysRefused) return;
    Fault(name, trial, "left holding \"" + left + "\" without a word");
  }

  // A text box takes no character ISO-8859-1 cannot hold, and no more than its length.
  void TryText(const std::string& name, QWidget* form, QWidget* box, bool pasted) {
    const QString cjk = QString::fromUtf8("\xE5\x90\x8D");
    const QPointer<QWidget> alive(box);
    MakeTypeable(form, box);
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->end(false);
    if (pasted) {
      QApplication::clipboard()->setText(cjk);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
      TypeText(box, cjk);
    }
    if (!alive) return;
    if (!IsLatin1Text(BoxText(box))) FFaults.push_back(name + ": took a character the database cannot hold");
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (edit && edit->maxLength() < 32767) {
      edit->selectAll();
      QApplication::clipboard()->setText(QString(edit->maxLength() + 20, QChar('A')));
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      if (alive && edit->text().size() > edit->maxLength()) FFaults.push_back(name + ": took more than its length");
    }
    if (FProbe) FProbe->setFocus();
    QApplication::processEvents();
  }

  // The number and date columns of a code grid: a cell left holds the
  // number or date meant, or keeps what it had with a message.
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
      if (kind == TBoxKind::Text || kind == TBoxKind::Choice || kind == TBoxKind::Part) continue;
      int tried = 0;
      for (const bool pasted : {false, true})
        for (const TTableText& entry : Table) {
          const char* text = entry.Text;
          const TTrial trial{text, pasted};
          grid->SetCell(row, column, "");
          grid->FocusCell(row, column);
          editor = grid->View()->indexWidget(grid->View()->currentIndex());
          if (editor == nullptr) break;
          // The decimals the cell's edit shows.
          const auto* number = qobject_cast<TQORTestCustomCurrencyEditv3*>(editor);
          const int decimals = std::min(number ? number->DecimalPlaces() : 2, 4);
          const std::size_t before = Messages();
          editor->setFocus();
          static_cast<QLineEdit*>(editor)->selectAll();
          if (pasted) {
            QApplication::clipboard()->setText(QString::fromLatin1(text));
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
          } else {
            TypeText(editor, QString::fromLatin1(text));
          }
          grid->PostEdit();
          for (int i = 0; i < 3; ++i) QApplication::processEvents();
          ++tried;
          const std::string cell = grid->Cell(row, column);
          if (Messages() > before || cell.empty()) continue;
          if (kind == TBoxKind::Date) {
            Fault(name, trial, "cell holds " + cell);
            continue;
          }
          Currency value;
          if (!TryTypedNumberToCurrency(cell, true, value)) {
            Fault(name, trial, "cell holds " + cell);
            continue;
          }
          const std::optional<Currency> meant = NumberMeant(text, kind == TBoxKind::Percent);
          if ((value.IsZero() && !(meant && meant->IsZero())) ||
              (pasted && !(meant && value == meant->Round(decimals, RoundingMode::HalfEven))))
            Fault(name, trial, "cell holds " + cell);
        }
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
  bool FKeysRefused = false;
  int FUnreached = 0;
  std::string FKeeper;
};

class QVValueBoxesWalkTest : public QVMainFormTest {
 protected:
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    Execute(
        {"insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('ADMIN FEE', 'Admin fee', 1)",
         "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('UNKNOWN', 'Unknown', 2)"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    ShowMainAsAtStartUp(1280, 720);
  }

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
        walker.WalkForm(className, static_cast<QDialog*>(tool));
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
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
  });
  closer.start(20);
  std::ostringstream table;
  std::vector<std::string> faults;
  TBoxWalker walker(answers, HandledErrors, table, faults);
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
  closer.stop();
  SetDialogService(previous);
  std::cout << table.str();
  EXPECT_GT(walker.Covered, 100);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
