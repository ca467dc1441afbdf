// A clerk's day in QV at 1280 x 720 worked with keys alone: the pay list, a
// payment, the receipts' search, each window left with its own keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/payment_header_frame.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/tax_receipt_form.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "qv_clerk_day_walk.h"
#include "support/layout/layout_faults.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/controls/calendar_edit.h"

namespace clerk_day {
namespace {

std::string Name(QWidget* widget) {
  if (!widget) return "(none)";
  std::string name;
  for (QWidget* at = widget; at && name.size() < 120; at = at->parentWidget()) {
    const std::string one = at->objectName().isEmpty() ? at->metaObject()->className() : at->objectName().toStdString();
    name += (name.empty() ? "" : " < ") + one;
    if (at->isWindow()) break;
  }
  return name;
}

// Where a key goes: the focused control of the active window, else the window.
QWidget* Into() {
  QWidget* window = QApplication::activeWindow();
  if (!window) window = QApplication::activeModalWidget();
  QWidget* focused = QApplication::focusWidget();
  return focused && focused->window() == window ? focused : window;
}
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Into(), static_cast<Qt::Key>(key), modifiers);
}

// An Alt letter: a button's own clicks it after its pressed look.
void Alt(Qt::Key key) {
  Key(key, Qt::AltModifier);
  QTest::qWait(150);
}

// A turn of the wheel down over the box, as the mouse gives it.
void Wheel(QWidget* box) {
  const QPointF at(box->width() / 2.0, box->height() / 2.0);
  QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &wheel);
}

class QVKeysOnlyDayWalkTest : public QVClerkDayWalkTest {
 protected:
  void Look(QWidget* window, const std::string& step) {
    for (const std::string& fault : LayoutFaults(window)) Faults.push_back(step + ": " + fault);
  }
  std::vector<std::string> Faults;
};

// F9, a parcel typed with Enter, "&Prepare Receipts", the levy page by its
// letters, "P&ost Payment", the confirmation left with Escape, "&CANCEL", F4,
// and the receipts' search boxes: each step's focus is where the clerk types
// next, each window fits the screen, a refused entry says why and leaves the
// box as it was.
TEST_F(QVKeysOnlyDayWalkTest, AClerkPaysAndLooksTheReceiptUpByKeysAlone) {
  ProgramPayList()->SetPayoffDate(EncodeDate(2025, 2, 12));
  Main->lbTasks->setFocus();
  Key(Qt::Key_F9);
  ProcessEvents();
  auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
  ASSERT_NE(payList, nullptr) << Main->HostedClassName();
  EXPECT_EQ(Focused(), payList->edtParcelNumber);
  Look(Main.get(), "pay list");
  // The wheel over the filter box the clerk is not in leaves its filter.
  const QString filter = payList->cbFilter->currentText();
  Wheel(payList->cbFilter);
  EXPECT_EQ(payList->cbFilter->currentText().toStdString(), filter.toStdString());

  std::string promptFocus;
  OnNextModal([&](QWidget* prompt) {
    BackTo(prompt);
    promptFocus = Name(Focused());
    Look(prompt, "period prompt");
    Key(Qt::Key_Return);
  });
  Type("123451");
  Key(Qt::Key_Return);
  ProcessEvents();
  BackTo(Main.get());
  EXPECT_EQ(promptFocus, "OkButton < QVTaxPeriodDialogForm");
  ASSERT_EQ(payList->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 1);
  EXPECT_EQ(Focused(), payList->edtParcelNumber) << "ready for the next parcel";

  bool confirmed = false;
  OnNextModal([&](QWidget* details) {
    BackTo(details);
    Look(details, "receipt details");
    // Alt+L is the summary's button: the levy page opens for editing, its
    // grid taking the keys; "&Cancel" ends it; the page's tab has a letter of its own.
    auto* form = static_cast<TQVTaxBillPaymentDistributionForm*>(details);
    EXPECT_EQ(Focused(), form->frameTaxPaymentHeader->edtCheckNumber) << "the first box he fills: " << Name(Focused());
    Alt(Qt::Key_L);
    EXPECT_EQ(form->pcReceiptDetails->currentWidget(), form->tsLevyDistribution);
    EXPECT_EQ(form->windowTitle().toStdString(), "Tax Receipt Distribution Edit");
    EXPECT_TRUE(form->tsLevyDistribution->isAncestorOf(Focused())) << Name(Focused());
    Look(details, "levy distribution");
    Alt(Qt::Key_C);
    EXPECT_EQ(form->pcReceiptDetails->currentWidget(), form->tsPaymentSummary);
    EXPECT_EQ(form->windowTitle().toStdString(), "Tax Receipt Distribution");
    Alt(Qt::Key_V);
    EXPECT_EQ(form->pcReceiptDetails->currentWidget(), form->tsLevyDistribution);
    Alt(Qt::Key_U);
    EXPECT_EQ(form->pcReceiptDetails->currentWidget(), form->tsPaymentSummary);
    OnNextModalOf<TQVTaxReceiptConfirmationForm>([&](TQVTaxReceiptConfirmationForm* confirmation) {
      BackTo(confirmation);
      confirmed = true;
      EXPECT_EQ(Focused(), confirmation->frameConfirmations->lvTaxDetail);
      Look(confirmation, "confirmation");
      Key(Qt::Key_Escape);
    });
    Alt(Qt::Key_O);
  });
  Alt(Qt::Key_P);
  ProcessEvents();
  BackTo(Main.get());
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(Column("select count(*) from QV_JXTAXRECEIPTS").front(), "1");
  EXPECT_EQ(Focused(), payList->edtParcelNumber);

  // The pay list holds the task list: "&CANCEL" leaves it for Tax Bills, F4 goes on.
  Alt(Qt::Key_C);
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  Key(Qt::Key_F4);
  ProcessEvents();
  auto* receipts = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
  ASSERT_NE(receipts, nullptr) << Main->HostedClassName();
  auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(receipts->QuickSearchForm());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(receipts->ListView()->topLevelItemCount(), 1);
  Look(Main.get(), "tax receipts");

  // A date out of range, and one typed partly, then Tab.
  const struct {
    const char* typed;
    const char* said;   // empty: taken
    const char* taken;  // how it stands once taken
  } dates[] = {
      {"02/12/1899", "02/12/1899 is out of range: enter a date from 01/01/1900 to 12/31/2099.", ""},
      {"2/1", "", "02/01/"},
  };
  for (const auto& date : dates) {
    SCOPED_TRACE(date.typed);
    search->edtBeginAcntDate->setFocus();
    search->edtBeginAcntDate->selectAll();
    const QString before = search->edtBeginAcntDate->text();
    const size_t asked = Dialogs.Messages().size();
    if (*date.said) Dialogs.QueueMessageAnswer(mrOk);
    Type(date.typed);
    Key(Qt::Key_Tab);
    ProcessEvents();
    BackTo(Main.get());
    if (*date.said) {
      ASSERT_EQ(Dialogs.Messages().size(), asked + 1);
      EXPECT_EQ(Dialogs.Messages().back().Message, date.said);
      EXPECT_EQ(search->edtBeginAcntDate->text(), before);
      EXPECT_EQ(Focused(), search->edtBeginAcntDate) << "back in the box refused";
    } else {
      EXPECT_EQ(Dialogs.Messages().size(), asked);
      EXPECT_TRUE(search->edtBeginAcntDate->text().startsWith(date.taken))
          << search->edtBeginAcntDate->text().toStdString();
      EXPECT_EQ(Focused(), search->edtEndAcntDate);
    }
  }

  // The wheel turns the period box the clerk is in, not another.
  ASSERT_TRUE(TabTo("cbSeason"));
  const QString year = search->cbYear->currentText();
  Wheel(search->cbYear);
  EXPECT_EQ(search->cbYear->currentText().toStdString(), year.toStdString());
  const QString season = search->cbSeason->currentText();
  Wheel(search->cbSeason);
  EXPECT_NE(search->cbSeason->currentText().toStdString(), season.toStdString());

  // A paste holding a tab is refused in words; one closing with a line break is taken.
  search->edtBeginReceiptNbr->setFocus();
  QApplication::clipboard()->setText("E1041\tE1042");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(search->edtBeginReceiptNbr->text(), "");
  EXPECT_TRUE(QToolTip::text().contains("This box holds one line")) << QToolTip::text().toStdString();
  QApplication::clipboard()->setText("E1041\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(search->edtBeginReceiptNbr->text(), "E1041");

  EXPECT_TRUE(Faults.empty()) << Faults.front();
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
  EXPECT_FALSE(DropPendingModals());
}

}  // namespace
}  // namespace clerk_day
