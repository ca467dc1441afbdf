/*
 * Checks how report criteria are written as rows of SY_RPT_PARAMS under a drawn user id and
 * removed again. A criteria object draws an id, stores the choices that differ from "no
 * restriction" as name, value and type, and deletes its rows when it is destroyed. Rows must
 * therefore be read while the object is still alive.
 */
#include <gtest/gtest.h>

#include "reportframework/rules/report_param_criteria.h"
#include "support/reportframework/rules/report_db_fixture.h"

namespace {

class ReportParamsTest : public ReportDbTest {
 protected:
  int RowsOf(int32_t id) {
    return Count("select count(*) from SY_RPT_PARAMS where PARAM_USER_ID = " + std::to_string(id));
  }
  // Renders each row as NAME=value/type, sorted, so the order of writing does not matter to the
  // comparisons.
  std::vector<std::string> Params(int32_t id) {
    return SortedColumn(
        "select PARAM_NAME || '=' || PARAM_VALUE_STRING || '/' || PARAM_TYPE from SY_RPT_PARAMS "
        "where PARAM_USER_ID = " +
        std::to_string(id));
  }
};

// Saving draws an id even when there is nothing to store, so an id above 0 does not imply that
// rows exist.
TEST_F(ReportParamsTest, TheDefaultsDrawAnIdAndWriteNothing) {
  TQVTaxReportParamCriteria criteria;
  EXPECT_EQ(criteria.GetParam_User_ID(), 0);
  criteria.SaveToDb();
  EXPECT_GT(criteria.GetParam_User_ID(), 0);
  EXPECT_EQ(RowsOf(criteria.GetParam_User_ID()), 0);
}

TEST_F(ReportParamsTest, EachChoiceWritesItsRowsUnderOneId) {
  struct Case {
    TVNSYesNoAll bankruptcy;
    bool asOfSettlement;
    std::vector<std::string> rows;
  } cases[] = {
      {vnsOnly, true, {"BANKRUPTCY=O/string", "USEASOFSETTLEMENT=Y/string"}},
      {vnsNo, false, {"BANKRUPTCY=N/string"}},
      {vnsYes, true, {"USEASOFSETTLEMENT=Y/string"}},
      {vnsAll, false, {}},
  };
  for (const Case& c : cases) {
    TQVTaxReportParamCriteria criteria;
    criteria.Bankruptcy = c.bankruptcy;
    criteria.UseAsOfSettlement = c.asOfSettlement;
    criteria.SaveToDb();
    EXPECT_EQ(Params(criteria.GetParam_User_ID()), c.rows) << YesNoAllName(c.bankruptcy);
  }
}

TEST_F(ReportParamsTest, FreeingRemovesTheRowsOfEveryIdItDrew) {
  int32_t first = 0;
  int32_t second = 0;
  {
    TQVTaxReportParamCriteria criteria;
    criteria.Bankruptcy = vnsNo;
    criteria.SaveToDb();
    first = criteria.GetParam_User_ID();
    // A second save draws a new id and leaves the rows of the first in place, so the object has to
    // remember both ids for its cleanup.
    criteria.SaveToDb();
    second = criteria.GetParam_User_ID();
    EXPECT_NE(first, second);
    EXPECT_EQ(RowsOf(first) + RowsOf(second), 2);
  }
  EXPECT_EQ(RowsOf(first) + RowsOf(second), 0);
}

TEST_F(ReportParamsTest, SingleParametersSkipEmptyValuesAndFalseFlags) {
  TVNSSyRptParamCriteria criteria;
  // The single setters write under the current id, so it is drawn first.
  criteria.GenerateUserID();
  // A value of blanks counts as empty and is skipped; names are stored in upper case.
  criteria.SetStringParameter("Name", "  ");
  criteria.SetBooleanParameter("Flag", false);
  criteria.SetBooleanParameter("Set", true);
  criteria.SetStringParameter("Text", "x");
  EXPECT_EQ(Params(criteria.GetParam_User_ID()), (std::vector<std::string>{"SET=Y/string", "TEXT=x/string"}));
}

TEST(ReportParamTypes, TypeWordsGoByOrdinal) {
  const char* words[] = {"string", "integer", "amount", "date", "timestamp", "memo", "string", "string"};
  // The last round passes -1 in place of 7, so ordinals on both sides of the known range 0 to 5
  // must fall back to "string".
  for (int ordinal = 0; ordinal < 8; ++ordinal) EXPECT_EQ(ParamTypeWord(ordinal == 7 ? -1 : ordinal), words[ordinal]);
}

}  // namespace
