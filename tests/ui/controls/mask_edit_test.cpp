#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "controls_test_support.h"
#include "ui/controls/mask_edit.h"

namespace {

TEST(QtEditMaskTest, TranslatesTheSystemsMaskLanguage) {
  struct Case {
    const char* EditMask;
    const char* InputMask;
  };
  const Case cases[] = {
      {">AAA-AAA;1; ", ">NNN\\-NNN; "},
      {">aaa-aaa;1; ", ">nnn\\-nnn; "},
      {"\\C\\O>999-##l;1; ", "\\C\\O>000\\-##a; "},
      {"<>LlCc0", "!AaXx9;_"},
      {">AAA-LLL-lll-CCC-ccc;0;_", ">NNN\\-AAA\\-aaa\\-XXX\\-xxx;_"},
      {"99-000-#9", "00\\-999\\-#0;_"},
      {"\\B\\-99<>x", "\\B\\-00!\\x;_"},
      {"!\\(999\\)999-9999;1; ", "\\(000\\)000\\-0000; "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtEditMaskOf(c.EditMask).InputMask, c.InputMask) << c.EditMask;
}

class MaskEditTest : public ControlsFormTest {};

TEST_F(MaskEditTest, MaskedTextShowsBlanksAndLeavesOutLiteralsNotKept) {
  auto* edit = new TQORMaskEdit(&Form);
  ShowForm();
  edit->setFocus();
  edit->SetEditMask(">aa-aa;1; ");
  EXPECT_TRUE(edit->IsBlank());
  EXPECT_EQ(edit->MaskedText().toStdString(), "  -  ");
  QTest::keyClicks(edit, "b7-x");
  EXPECT_EQ(edit->MaskedText().toStdString(), "B7-X ");
  EXPECT_FALSE(edit->IsBlank());

  edit->SetEditMask(">aa-aa;0;_");
  edit->setText(QStringLiteral("ab-cd"));
  EXPECT_EQ(edit->MaskedText().toStdString(), "ABCD");

  // The leading "!" marks no position of the text.
  edit->SetEditMask("!\\(999\\)999-9999;1; ");
  edit->clear();
  EXPECT_EQ(edit->MaskedText().toStdString(), "(   )   -    ");
}

}  // namespace
