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

// A click in the blanks puts the caret at the first blank, so that what is
// typed next follows what was typed; a click among the typed characters
// stays where it is, to type over one.
TEST_F(MaskEditTest, AClickInTheBlanksPutsTheCaretAtTheFirstBlank) {
  auto* edit = new TQORMaskEdit(&Form);
  edit->resize(200, edit->height());
  ShowForm();
  edit->SetEditMask("99-999-9;1; ");
  // A click on the middle of the character at the position.
  const auto clickAt = [edit](int position) {
    edit->setCursorPosition(position);
    const int left = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->setCursorPosition(position + 1);
    const int right = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint((left + right) / 2, edit->height() / 2));
  };
  const struct {
    const char* typed;
    int clicked;
    int caret;
  } cases[] = {{"", 5, 0}, {"55", 6, 3}, {"55000", 7, 7}, {"55000", 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " clicked at " + std::to_string(c.clicked));
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, c.typed);
    clickAt(c.clicked);
    EXPECT_EQ(edit->cursorPosition(), c.caret);
  }
  edit->clear();
  clickAt(5);
  QTest::keyClicks(edit, "550002");
  EXPECT_EQ(edit->MaskedText().toStdString(), "55-000-2");
}

}  // namespace
