#pragma once

// The clerk's-day walk: QV at 1280 x 720 on the worked example's bills,
// worked with keys and clicks as a clerk works it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "cashiering/screens/epayment_import_tool_form.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/combo_routines.h"
#include "ground/dbtesting/temp_folder.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/qt_dialog_service.h"

namespace clerk_day {

inline QWidget* Focused() {
  return QApplication::focusWidget();
}

inline void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Focused(), static_cast<Qt::Key>(key), modifiers);
}

// Keys go where the focus is: the box, or its open list.
inline void Type(const std::string& text) {
  for (const char character : text) QTest::keyClick(Focused(), character);
}

// Tab until the named control (or the box whose edit it is) has the focus.
inline bool TabTo(const char* name) {
  for (int i = 0; i < 40; ++i) {
    for (QWidget* at = Focused(); at != nullptr; at = at->parentWidget())
      if (at->objectName() == name) return true;
    Press(Qt::Key_Tab);
    QApplication::processEvents();
  }
  return false;
}

// The window system gives a dialog back its activation when a list or a
// message closes; the offscreen platform does not.
inline void BackTo(QWidget* window) {
  QTest::qWait(1);
  if (QApplication::activeWindow() != window) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
}

inline std::vector<std::string> MessageTexts(const TScriptedDialogService& dialogs) {
  std::vector<std::string> texts;
  for (const TMessageDialogRequest& request : dialogs.Messages()) texts.push_back(request.Message);
  return texts;
}

inline bool Holds(const std::vector<std::string>& texts, const std::string& wanted) {
  for (const std::string& text : texts)
    if (text.find(wanted) != std::string::npos) return true;
  return false;
}

// The worked example's W24 bills of unit 010, the sample roll's units 010
// and 020, the authorities a load needs, the counter's payment methods, an
// e-payment method and one collection agent of each file layout.
class QVClerkDayWalkTest : public QVMainFormTest {
 protected:
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 2); });
    GivenPayListTables();
    GivenParcelsOfTheBills();
    Execute(
        {"insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
         "('010', 'ALDEN TOWNSHIP', 'N', 'Y')",
         "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
         "('020', 'MERIDIAN TOWNSHIP', 'N', 'Y')",
         "update or insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values "
         "('ADMIN FEE', 'Admin fee', 1) matching (AUTHORITYCODE)",
         "update or insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values "
         "('UNKNOWN', 'Unknown', 2) matching (AUTHORITYCODE)",
         "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
         "INHERENTYN, PAYMENTCATEGORYID) values (3, 'EPAY', 'E-payment', 'N', 'N', 1)",
         // File types: 3 CSV, 2 Lock Box, 1 Mortgage Escrow.
         "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
         "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('CSV', 'FIRST BANK', 'PO BOX 9', '', '', '', 3, 3, "
         "'Y')",
         "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
         "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('LBOX', 'LOCK BOX BANK', '', '', '', '', 3, 2, 'Y')",
         "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
         "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('MORT', 'ESCROW CO', '', '', '', '', 3, 1, 'Y')"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    // A dialog left waiting (a failed step) is named and closed, so that the walk ends.
    auto* watchdog = new QTimer(Main.get());
    QObject::connect(watchdog, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal == FWaiting) {
        ADD_FAILURE() << "a dialog was left waiting: " << modal->metaObject()->className();
        modal->close();
      }
      FWaiting = modal;
    });
    watchdog->start(20000);
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
    ASSERT_TRUE(OpenAs("CLERK"));
    Storage()->SetTestDate(EncodeDate(2025, 2, 12));
  }
  void TearDown() override {
    DropPendingModals();
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // Post E-Payments on W24 and agent CSV, "New &Import" of the CSV file: the
  // batch imported and loaded into the wizard's pay list.
  void ImportCsvBatch(TQVPostEscrowToolForm& post, const std::string& file) {
    SetComboKeyValue(post.frameAgent->cbTaxPeriod, "W24");
    SetComboKeyValue(post.frameAgent->cbEscrowAgent, "CSV");
    post.frameAgent->cbEscrowAgentSelect();
    Dialogs.QueueMessageAnswer(mrOk);  // "Line 1 taken as column titles."
    OnNextModalOf<TQVEPaymentImportToolForm>([&](TQVEPaymentImportToolForm* import) {
      import->edtFileName->setText(QString::fromStdString(file));
      import->OkButton->click();
    });
    post.frameBatch->btnNewImport->click();
    ProcessEvents();
  }

  db::testing::TempFolder Work;

 private:
  QPointer<QWidget> FWaiting;
};

}  // namespace clerk_day
