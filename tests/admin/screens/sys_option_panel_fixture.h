#pragma once

// The option pages' tests: a tax database with the program's storage open,
// stored options read and written directly, and scripted message boxes.
#include <QApplication>
#include <QLineEdit>
#include <optional>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

class SysOptionPanelsTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    TaxRulesDatabaseTest::TearDown();
  }

  void Store(const std::string& key, const std::string& value) {
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + key + "', '" + value +
           "') matching (OPTIONNAME)");
    gCachedSysOptionsTable.SysOptionsTableChanged();
  }
  // A trigger that refuses every write of the key.
  void RefuseWritesOf(const std::string& key) {
    Commit("create exception E_REFUSED 'refused'");
    Commit(
        "create trigger T_REFUSE for QV_SYSOPTIONS before insert or update or delete as begin "
        "if (new.OPTIONNAME = '" +
        key + "' or old.OPTIONNAME = '" + key + "') then exception E_REFUSED; end");
  }
  std::optional<std::string> Value(const std::string& key) {
    return Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = '" + key + "'");
  }
  std::optional<std::string> Description(const std::string& key) {
    return Lookup("select OPTIONDESCRIPTION from QV_SYSOPTIONS where OPTIONNAME = '" + key + "'");
  }

  // Types text into the edit, then moves the focus on, which checks it.
  static void TypeAndLeave(QLineEdit* edit, QWidget* next, const char* text) {
    edit->setFocus();
    edit->setText(text);
    next->setFocus();
    QApplication::processEvents();
  }

  std::string LastMessage() const { return Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message; }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};
