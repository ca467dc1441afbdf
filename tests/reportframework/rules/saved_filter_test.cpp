/*
 * Checks how a report dialog's settings are kept under a name and brought back. The dialog's lines
 * are packed into one encoded text, a filter is identified by its name together with its dialog,
 * and the parcels picked for it are stored as detail rows under the filter's id. SaveFilter comes
 * first in each database test, because the id that the detail calls need is looked up from the
 * saved row.
 */
#include <gtest/gtest.h>

#include "reportframework/rules/filter_dialog_text.h"
#include "reportframework/rules/report_filter_business_rules.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "support/reportframework/rules/list_lines.h"
#include "support/reportframework/rules/report_db_fixture.h"

namespace {

TEST(FilterDialogText, LinesAreEncodedJoinedAndReadBack) {
  EXPECT_EQ(EncodeFilterDialogText(TStringList{"CKBTOPRINTER=FALSE", "SORTBY1INCCOMBO=Parcel Number"}),
            "CKBTOPRINTER%3DFALSE&SORTBY1INCCOMBO%3DParcel+Number");
  // These values hold the characters the encoding itself uses as separators and escapes (&, =, +
  // and %), so any of them left unescaped would split or change a line on the way back.
  const TStringList lines{"A=x&y", "B=1+1=2", "C=50% off", "D=", "E=O'Brien (ok)"};
  TStringList back;
  DecodeFilterDialogText(EncodeFilterDialogText(lines), back);
  EXPECT_EQ(Lines(back), Lines(lines));
}

class SavedFilterTest : public ReportDbTest {
 protected:
  int FilterRows() { return Count("select count(*) from VNS_REPORTFILTERS"); }
  int DetailRows() { return Count("select count(*) from SY_RPT_FILTERS_DETAIL"); }
  TVNSReportFilterBusinessRules filters;
};

TEST_F(SavedFilterTest, ANameIsOneFilterPerDialogAndASecondSaveOverwritesIt) {
  filters.SaveFilter("Mine", "TFormA", TStringList{"ONE=1"});
  const int32_t id = filters.FilterIDIs("Mine", "TFormA");
  ASSERT_GT(id, 0);
  filters.SaveFilter("Mine", "TFormA", TStringList{"TWO=2", "THREE=3"});
  filters.SaveFilter("Mine", "TFormB", TStringList{"OTHER=1"});
  EXPECT_EQ(FilterRows(), 2);
  // Overwriting keeps the id. Detail rows hang on that id, so a new one would cut them off from
  // their filter.
  EXPECT_EQ(filters.FilterIDIs("Mine", "TFormA"), id);
  TStringList values;
  filters.FilterValuesAre("Mine", "TFormA", values);
  EXPECT_EQ(Lines(values), (std::vector<std::string>{"TWO=2", "THREE=3"}));
  filters.FilterValuesAre("Mine", "TFormB", values);
  EXPECT_EQ(Lines(values), std::vector<std::string>{"OTHER=1"});
  // The list still holds OTHER=1 from the call before, so this shows that an unknown name empties
  // it.
  filters.FilterValuesAre("Nobody's", "TFormA", values);
  EXPECT_TRUE(values.IsEmpty());
  EXPECT_EQ(filters.FilterIDIs("Mine", "TFormC"), -1);
}

TEST_F(SavedFilterTest, QuotedAndOverlongNamesAreFoundAgain) {
  const std::string quoted = "O'Brien's parcels";
  // The stored name is cut to 60 characters, so look-ups must cut theirs alike. Otherwise the
  // second save of the 70-character name would miss the first row, and the count below would be 3
  // instead of 2.
  const std::string longName(70, 'N');
  const std::string context = "TForm'Odd";
  for (const std::string& name : {quoted, longName}) {
    filters.SaveFilter(name, context, TStringList{"X=" + name.substr(0, 3)});
    EXPECT_GT(filters.FilterIDIs(name, context), 0) << name;
    filters.SaveFilter(name, context, TStringList{"X=again"});
  }
  EXPECT_EQ(FilterRows(), 2);
  EXPECT_EQ(Lookup("select FILTER_NAME from VNS_REPORTFILTERS where char_length(FILTER_NAME) = 60"),
            std::string(60, 'N'));
  TStringList names;
  filters.LoadFilters(context, names);
  EXPECT_EQ(Lines(names), (std::vector<std::string>{std::string(60, 'N'), quoted}));
  filters.LoadFilters("TNoSuchForm", names);
  EXPECT_TRUE(names.IsEmpty());
}

TEST_F(SavedFilterTest, AFiltersParcelsComeBackWhileTheyExistAndGoWithTheFilter) {
  AddParcel("P-1");
  AddParcel("P-2");
  filters.SaveFilter("Picked", "TForm", TStringList{"PICKLIST2=Y"});
  const int32_t id = filters.FilterIDIs("Picked", "TForm");
  {
    // This list lives only in the inner block, so what is applied later has to come from the
    // stored detail rows.
    TTblSyTempDataBusinessRules picked;
    picked.SaveFromList(TStringList{"P-1", "P-2"});
    filters.SaveTheFilter(picked, id);
    filters.SaveTheFilter(picked, id + 1000);  // no such filter: nothing
  }
  EXPECT_EQ(DetailRows(), 2);
  DeleteParcel("P-2");

  TTblSyTempDataBusinessRules applied;
  TStringList keys;
  filters.ApplyTheFilter(applied, id, keys);
  // Both saved keys come back although P-2 is deleted by now, while the parcels applied name P-1
  // alone. The keys are sorted because their order is not part of the check.
  std::vector<std::string> saved = Lines(keys);
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, (std::vector<std::string>{"P-1", "P-2"}));
  EXPECT_EQ(applied.ParcelNbrsAre(2), "P-1");

  filters.DeleteFilter("Picked", "TForm");
  EXPECT_EQ(FilterRows(), 0);
  EXPECT_EQ(DetailRows(), 0);
  filters.DeleteFilter("Picked", "TForm");  // gone already: nothing
}

TEST_F(SavedFilterTest, SavingDetailsReplacesTheWholeList) {
  filters.SaveFilter("F", "TForm", TStringList{});
  const int32_t id = filters.FilterIDIs("F", "TForm");
  // The repeated A must not make the save fail, and none of this first list may be left after the
  // second save.
  filters.SaveDetail(id, TStringList{"A", "B", "A"});
  filters.SaveDetail(id, TStringList{"C", "D'E"});
  TStringList keys;
  filters.LoadDetail(id, keys);
  std::vector<std::string> loaded = Lines(keys);
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, (std::vector<std::string>{"C", "D'E"}));
}

}  // namespace
