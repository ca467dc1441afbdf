/*
 * Checks the way from a report template to the row of the dispatch table that handles it.
 * ReadReportBinding takes the captions of up to three labels and splits them into a data module, a
 * procedure word and an option string. OptionWordPresent then looks for single words in that
 * string, and FindDispatchRow looks up the procedure word. Templates are built as text and written
 * to files, so the reader is tested on real template input.
 */
#include <gtest/gtest.h>

#include <string>

#include "reportframework/rules/report_binding.h"
#include "reportframework/rules/report_dispatch_table.h"
#include "support/reportframework/rules/template_fixture.h"

namespace {

// A template with one binding label per caption given; "" leaves it out.
std::string BindingTemplate(const std::string& caption, const std::string& caption2 = "",
                            const std::string& caption3 = "") {
  // The caption goes between single quotes as it is, so a caption passed in must not contain an
  // apostrophe itself.
  std::string text = "object R: Report\n  Tag = 0\n";
  const std::string captions[] = {caption, caption2, caption3};
  const char* const names[] = {"RTMDMNAME", "RTMDMNAME2", "RTMDMNAME3"};
  for (int i = 0; i < 3; ++i) {
    // Only a truly empty caption skips its label. A caption of blanks still writes one, which lets
    // a test tell a blank label from an absent one.
    if (captions[i].empty()) continue;
    text += std::string("  object B") + std::to_string(i) + ": Label\n    UserName = '" + names[i] +
            "'\n    Caption = '" + captions[i] + "'\n  end\n";
  }
  return text + "end\n";
}

using ReportBindingTest = TemplateFilesTest;

TEST_F(ReportBindingTest, CaptionsGiveDataModuleProcedureWordAndOptionString) {
  struct Case {
    const char* name;
    std::string text;
    const char* dataModule;
    const char* procedureWord;
    const char* options;
  };
  // Captions are upper-cased, and options keep a leading ampersand. Decoding turns + into a blank,
  // %% into % and %26 into &, so A+B&C%%D&E%26F gives &A B&C%D&E&F. An empty second label adds no
  // empty word between ONE and TWO.
  const Case cases[] = {
      {"parcel listing", BindingTemplate("JXPARCELDM&JX_RPT_PARCEL_EXEC&NOZEROLINES&HIDETAXYEAR"), "JXPARCELDM",
       "JX_RPT_PARCEL_EXEC", "&NOZEROLINES&HIDETAXYEAR"},
      {"lower case", BindingTemplate("jxparceldm&jx_rpt_parcel_exec&nozerolines&hidetaxyear"), "JXPARCELDM",
       "JX_RPT_PARCEL_EXEC", "&NOZEROLINES&HIDETAXYEAR"},
      {"decoding", BindingTemplate("JXPARCELDM&JX_RPT_PARCEL_EXEC&A+B&C%%D&E%26F"), "JXPARCELDM", "JX_RPT_PARCEL_EXEC",
       "&A B&C%D&E&F"},
      {"second and third label, the second empty", BindingTemplate("JXPARCELDM&JX_RPT_RCPT_EXEC&ONE", "", "TWO&THREE"),
       "JXPARCELDM", "JX_RPT_RCPT_EXEC", "&ONE&TWO&THREE"},
      {"only the second label adds words", BindingTemplate("JXPARCELDM&JX_RPT_RCPT_EXEC", "NOSUBTOTALS"), "JXPARCELDM",
       "JX_RPT_RCPT_EXEC", "&NOSUBTOTALS"},
      {"data module only", BindingTemplate("VNS_RPT_PARCEL_EXEC"), "VNS_RPT_PARCEL_EXEC", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new binding per case keeps fields of the previous case from hiding one that was not set,
    // such as the empty procedure word of the last case.
    TReportBinding binding;
    ASSERT_TRUE(ReadReportBinding(Write("t.rtm", c.text), binding));
    EXPECT_EQ(binding.DataModule, c.dataModule);
    EXPECT_EQ(binding.ProcedureWord, c.procedureWord);
    EXPECT_EQ(binding.Options, c.options);
  }
}

TEST_F(ReportBindingTest, AnAmpersandDecodedInsideAPieceDoesNotSplitIt) {
  TReportBinding binding;
  ASSERT_TRUE(ReadReportBinding(Write("t.rtm", BindingTemplate("JXPARCELDM&JX_RPT_PARCEL_EXEC&A%26B")), binding));
  // The search is for the word with an ampersand in front, here &A&B, which is the whole option
  // string.
  EXPECT_TRUE(OptionWordPresent(binding.Options, "A&B"));
  EXPECT_EQ(binding.Options, "&A&B") << "one word holding the ampersand";
}

TEST_F(ReportBindingTest, NoOrBlankCaptionReadsNothingAndABadEscapeRaises) {
  TReportBinding binding;
  EXPECT_FALSE(ReadReportBinding(Write("none.rtm", BindingTemplate("")), binding));
  EXPECT_FALSE(ReadReportBinding(Write("blank.rtm", BindingTemplate("   ")), binding));
  // %ZZ has no hexadecimal digits after the percent sign. This raises instead of returning false,
  // so a caller has to expect both outcomes.
  EXPECT_ANY_THROW(ReadReportBinding(Write("bad.rtm", BindingTemplate("JXPARCELDM&X&A%ZZ")), binding));
}

TEST(OptionWords, AWordCountsWhenTheStringHoldsItLedByAnAmpersand) {
  struct Case {
    const char* options;
    const char* word;
    bool present;
  };
  // The word is matched from its ampersand on but not to its end: NOZEROLINES is found in
  // &NOZEROLINESX. The ampersand in front is what keeps POSTED from being found inside &UNPOSTED.
  const Case cases[] = {
      {"&NOZEROLINES&HIDETAXYEAR", "NOZEROLINES", true},
      {"&NOZEROLINESX", "NOZEROLINES", true},
      {"&XNOZEROLINES", "NOZEROLINES", false},
      {"&UNPOSTED", "POSTED", false},
      {"", "NOZEROLINES", false},
  };
  for (const Case& c : cases) EXPECT_EQ(OptionWordPresent(c.options, c.word), c.present) << c.options << " " << c.word;
}

TEST(DispatchTable, ProcedureWordsFindTheirRowsTopToBottom) {
  struct Case {
    const char* word;
    int row;  // 0: none
  };
  // Rows differ in how strictly they match: one extra letter defeats row 7, while row 25 is found
  // with letters on both sides. Order matters as well, since the fourth word contains the word of
  // row 7 but is claimed by row 1.
  const Case cases[] = {
      {"JX_RPT_PARCEL_EXEC", 7},
      {"JX_RPT_PARCEL_EXECX", 0},
      {"XJX_RPT_DS4410A_EXECY", 25},
      {"JX_SYSTEMTABLE_JX_RPT_PARCEL_EXEC", 1},
      {"JX_RPT_DENIALCOLLECTIONRCPT_EXEC", 30},
      {"JX_RPT_RCPT_EXEC", 41},
      {"JX_RPT_PAYLIST_EXEC", 18},
      {"", 0},
  };
  for (const Case& c : cases) {
    const TDispatchRow* row = FindDispatchRow(c.word);
    // FindDispatchRow returns null when no row fits, which is turned into 0 here. That cannot
    // clash with a row, because numbering starts at 1.
    EXPECT_EQ(row ? row->Number : 0, c.row) << c.word;
  }
  ASSERT_EQ(ReportDispatchTable().size(), 41u);
  // Each row's number is its position plus one, so inserting a row in the middle means renumbering
  // those after it and the cases above.
  for (size_t i = 0; i < ReportDispatchTable().size(); ++i) EXPECT_EQ(ReportDispatchTable()[i].Number, int(i) + 1);
}

}  // namespace
