/*
 * Checks how the text kept in QV_SYSOPTIONS turns into typed option values and back. Tests commit
 * a row with Put and read it through a getter of TCustomSysOption, or call a setter and look at
 * the stored column with Lookup. What bad, blank or missing text yields depends on the kind of the
 * option, so the tests go kind by kind. The last one walks the whole key list and checks defaults
 * and descriptions.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/services/database/data_folders.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/sys_option_keys.h"

namespace {

class SysOptionKindsTest : public TaxRulesDatabaseTest {
 protected:
  // Commits the row straight to the table, past the setters, so a test can store text that a
  // setter would not produce. Matching on OPTIONNAME lets the same key be put again with another
  // value.
  void Put(const std::string& key, const std::string& value) {
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + key + "', '" + value +
           "') matching (OPTIONNAME)");
  }
  TCustomSysOption Option;
};

TEST_F(SysOptionKindsTest, StoredTextsReadThroughTheirKinds) {
  struct Case {
    const char* key;
    const char* stored;
    // A plain function pointer is enough, as the lambdas below capture nothing. Each turns its
    // typed result into text so that one table can hold all the kinds.
    std::string (*read)(TCustomSysOption&);
    const char* expected;
  };
  // Text that is no number falls back to 1 or 0 depending on the key. A yes flag takes "y" and
  // "yes" but not "Yes.", while WG.TRANSF.INCLPP is off just for an exact "N". One money kind
  // reads "$1,250.50" and takes "(5)" as -5; the plain one gives 0 for "$5". An unknown copy mode
  // is 2 for documents but 0 for images.
  const Case cases[] = {
      {"JX.RECEIPT.NUMBER", "x", [](TCustomSysOption& o) { return std::to_string(o.GetReceiptNbrtoPrint()); }, "1"},
      {"VNS.PARCEL.VALUESTARTYEAR", "x",
       [](TCustomSysOption& o) { return std::to_string(o.GetDefaultParcelValueStartYear()); }, "0"},
      {"VNS.PARCEL.VALUESTARTYEAR", "1998",
       [](TCustomSysOption& o) { return std::to_string(o.GetDefaultParcelValueStartYear()); }, "1998"},
      {"JX.WEBEXP.PARCELSYN", "yes", [](TCustomSysOption& o) { return SysOptionFlagText(o.GetWebExpParcels()); }, "Y"},
      {"JX.WEBEXP.PARCELSYN", "Yes.", [](TCustomSysOption& o) { return SysOptionFlagText(o.GetWebExpParcels()); }, "N"},
      {"JX.WEBEXP.PARCELSYN", "y", [](TCustomSysOption& o) { return SysOptionFlagText(o.GetWebExpParcels()); }, "Y"},
      {"WG.TRANSF.INCLPP", "n", [](TCustomSysOption& o) { return SysOptionFlagText(o.GetwgTransferInclPP()); }, "Y"},
      {"WG.TRANSF.INCLPP", "N", [](TCustomSysOption& o) { return SysOptionFlagText(o.GetwgTransferInclPP()); }, "N"},
      {"JX.RECEIPT.SUMMARY_MAXIMUMCHANGERETURNED", "$5",
       [](TCustomSysOption& o) { return SysOptionMoneyText(o.GetReceiptMaxChange()); }, "5"},
      {"JX.RECEIPT.SUMMARY_MAXIMUMCHANGERETURNED", "(5)",
       [](TCustomSysOption& o) { return SysOptionMoneyText(o.GetReceiptMaxChange()); }, "-5"},
      {"JX.RECEIPT.SUMMARY_MAXIMUMCHANGERETURNED", "$1,250.50",
       [](TCustomSysOption& o) { return SysOptionMoneyText(o.GetReceiptMaxChange()); }, "1250.5"},
      {"JX.DENIAL.ADMINFEERATE", "$5",
       [](TCustomSysOption& o) { return SysOptionMoneyText(o.GetDenialAdminFeeRate()); }, "0"},
      {"JX.DENIAL.ADMINFEERATE", "1.25",
       [](TCustomSysOption& o) { return SysOptionMoneyText(o.GetDenialAdminFeeRate()); }, "1.25"},
      {"JX.WEBEXP.SETTLEDATE1", "03/01/2024", [](TCustomSysOption& o) { return SysOptionDateText(o.GetSettleDate1()); },
       "03/01/2024"},
      {"JX.WEBEXP.SETTLEDATE1", "not a date", [](TCustomSysOption& o) { return SysOptionDateText(o.GetSettleDate1()); },
       ""},
      {"VNS.NAME_FORMAT", "", [](TCustomSysOption& o) { return o.GetNameFormat(); }, ""},
      {"JX.WEBEXP.LASTTAXPERIOD", "W24X", [](TCustomSysOption& o) { return o.GetLastTaxPeriod(); }, "W24"},
      {"VNS.SYSALERT", "  Closed Friday  ", [](TCustomSysOption& o) { return o.GetVNSSysAlert(); }, "Closed Friday"},
      {"SYS.DOC_COPYMODE", "C", [](TCustomSysOption& o) { return std::to_string(o.GetCopyModeForDocuments()); }, "0"},
      {"SYS.DOC_COPYMODE", "x", [](TCustomSysOption& o) { return std::to_string(o.GetCopyModeForDocuments()); }, "2"},
      {"SYS.IMAGE_COPYMODE", "L", [](TCustomSysOption& o) { return std::to_string(o.GetCopyModeForImages()); }, "2"},
      {"SYS.IMAGE_COPYMODE", "x", [](TCustomSysOption& o) { return std::to_string(o.GetCopyModeForImages()); }, "0"},
  };
  for (const Case& c : cases) {
    // The same Option serves all cases, and several cases share a key, so a getter that held on to
    // an earlier value would fail here.
    Put(c.key, c.stored);
    EXPECT_EQ(c.read(Option), c.expected) << c.key << " holding '" << c.stored << "'";
  }
}

TEST_F(SysOptionKindsTest, MissingRowGivesTheDefaultAndALowerCaseKeyFindsItsRow) {
  // With no row the year is 2000, whereas a row holding unreadable text gives 0, as the table
  // above shows.
  EXPECT_EQ(Option.GetDefaultParcelValueStartYear(), 2000);
  Put("VNS.PARCEL.VALUESTARTYEAR", "1995");
  std::string value;
  Option.GetSystemOption("vns.parcel.valuestartyear", "none", value);
  EXPECT_EQ(value, "1995");
  Option.GetSystemOption("VNS.NO.SUCH.KEY", "none", value);
  EXPECT_EQ(value, "none");
}

TEST_F(SysOptionKindsTest, StrictIntegerHoldingTextRaisesNamingKeyAndValue) {
  // This kind does not fall back to a number. The error has to name the key and the quoted value,
  // so that the bad row can be found from the message.
  Put("QV.IMPORT.IMPORTTYPE", "abc");
  try {
    Option.GetImporttype();
    FAIL() << "no conversion error";
  } catch (const EConvertError& error) {
    EXPECT_NE(std::string(error.what()).find("QV.IMPORT.IMPORTTYPE"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("'abc'"), std::string::npos);
  }
}

TEST_F(SysOptionKindsTest, TentativeDateKeepsDayAndMonthWithinTheCalendar) {
  struct Case {
    const char* month;
    const char* day;
    int year;
    int expectedMonth;
    int expectedDay;
  };
  // The month is brought into 1 to 12 first, then the day into that month of the given year: 2/31
  // becomes the 29th in 2024 and the 28th in 2023, and month 13 becomes December. Zero and
  // unreadable text both end up as 1.
  const Case cases[] = {
      {"2", "31", 2024, 2, 29}, {"2", "31", 2023, 2, 28}, {"13", "5", 2024, 12, 5},
      {"0", "0", 2024, 1, 1},   {"x", "x", 2024, 1, 1},
  };
  for (const Case& c : cases) {
    Put("JX.DISPLAYTENT.MONTH", c.month);
    Put("JX.DISPLAYTENT.DAY", c.day);
    EXPECT_EQ(Option.DisplayTentativeDate(c.year), EncodeDate(c.year, c.expectedMonth, c.expectedDay))
        << c.month << "/" << c.day << "/" << c.year;
  }
}

TEST_F(SysOptionKindsTest, SettersStoreLocaleFreeTextUnderTheUpperCaseKey) {
  Option.SetReceiptAllowAdminChange(true);
  // The getter answers false even though the row now holds "Y"; the stored text is therefore
  // checked by a query.
  EXPECT_FALSE(Option.GetReceiptAllowAdminChange());
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'JX.RECEIPT.SUMMARY_ALLOWADMINFEECHANGE'"),
            "Y");

  Option.SetGLExportAcctNbrFormat("000-000.00");
  EXPECT_EQ(Option.GetGLExportAcctNbrFormat(), "000-000.00");
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'JX.GL.EXPORTACCTNBRFORMAT'"),
            "000-000.00");

  // Money is written without currency sign, separators or padding zeros, which the plain money
  // kind can read back too.
  Option.SetReceiptMaxChange(Currency::Parse("1234.5"));
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = "
                   "'JX.RECEIPT.SUMMARY_MAXIMUMCHANGERETURNED'"),
            "1234.5");
  Option.SetSettleDate1(EncodeDate(2024, 3, 1));
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'JX.WEBEXP.SETTLEDATE1'"), "03/01/2024");
  // A zero date is stored as empty text and not as a calendar date.
  Option.SetSettleDate1(0);
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'JX.WEBEXP.SETTLEDATE1'"), "");

  // The value is refused before anything is written, so the key has no row afterwards.
  EXPECT_THROW(Option.SetCountyNumber("123"), EAssertionFailed);
  EXPECT_EQ(Lookup("select count(*) from QV_SYSOPTIONS where OPTIONNAME = 'SYS.DEFAULT_COUNTY_NUMBER'"), "0");
}

// A blank or missing image folder is "images" under the suite's updates
// folder of the metadata, so every desk of the suite finds the same images.
TEST_F(SysOptionKindsTest, BlankOrMissingImageFolderIsTheImagesFolderUnderTheSuitesUpdatesFolder) {
  {
    ScopedSuiteUpdatesFolder updates("/srv/mavrel/updates/");
    for (const char* stored : {"", "   "}) {
      SCOPED_TRACE(std::string("'") + stored + "'");
      Put("SYS.IMAGE_PATH", stored);
      Put("SYS.SECURED.IMAGE.PATH", stored);
      EXPECT_EQ(Option.GetSysImagePath(), "/srv/mavrel/updates/images/");
      EXPECT_EQ(Option.GetSysSecuredImagePath(), "/srv/mavrel/updates/images/");
    }
    // The setter resolves a blank folder before storing it, so the row holds the full path and not
    // the blank.
    Option.SetSysImagePath(" ");
    EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'SYS.IMAGE_PATH'"),
              "/srv/mavrel/updates/images/");
    // A folder given without its final slash is returned with one.
    Put("SYS.IMAGE_PATH", "/srv/images");
    EXPECT_EQ(Option.GetSysImagePath(), "/srv/images/");
  }
  // A suite without a folder record keeps its images in the data folder.
  ScopedSuiteUpdatesFolder none("");
  Put("SYS.IMAGE_PATH", "");
  EXPECT_EQ(Option.GetSysImagePath(), DefaultDataPath() + "images/");
  EXPECT_EQ(Option.GetImportExtractDir(), DefaultDataPath() + "temp/");
}

// Every key: a missing row reads as its default, and the setter stores the
// listed description.
TEST_F(SysOptionKindsTest, EveryKeyReadsItsDefaultAndStoresItsDescription) {
  // The count is fixed here, so adding or removing a key means changing this number as well.
  ASSERT_EQ(SysOptionKeys().size(), 91u);
  for (const TSysOptionKey& key : SysOptionKeys()) {
    // Builds the text the getter should give for a missing row. The listed default goes through
    // the same conversion as a stored value: a flag becomes Y or N, a number its plain digits, a
    // folder name a path under the data folder. Kinds not named in the switch return the default
    // unchanged.
    std::string expected = key.Default;
    switch (key.Kind) {
      case TSysOptionKind::YesNo:
        expected = SysOptionFlagText(SysOptionYesNo(key.Default));
        break;
      case TSysOptionKind::NotN:
        expected = SysOptionFlagText(SysOptionNotN(key.Default));
        break;
      case TSysOptionKind::IntegerOr0:
      case TSysOptionKind::StrictInteger:
        expected = std::to_string(SysOptionInteger(key.Default, 0));
        break;
      case TSysOptionKind::IntegerOr1:
        expected = std::to_string(SysOptionInteger(key.Default, 1));
        break;
      case TSysOptionKind::Money:
      case TSysOptionKind::PlainMoney:
        expected = SysOptionMoneyText(SysOptionPlainMoney(key.Default));
        break;
      case TSysOptionKind::DataFolder:
        expected = DefaultDataPath() + key.Default + "/";
        break;
      case TSysOptionKind::CopyMode:
        expected = std::string(key.Default) == "L" ? "2" : "0";
        break;
      default:
        break;
    }
    // The skip also passes over the description check for these keys.
    if (std::string(key.Key).find("IMAGE_PATH") != std::string::npos ||
        std::string(key.Key).find("IMAGE.PATH") != std::string::npos)
      continue;  // computed, checked above
    // This getter reads false even with "Y" stored, as the setter test shows, so the listed
    // default does not decide the result.
    if (std::string(key.Key) == "JX.RECEIPT.SUMMARY_ALLOWADMINFEECHANGE") expected = "N";
    // The read has to come before WriteBack, which leaves a row behind; after that the default for
    // a missing row could no longer be seen.
    EXPECT_EQ(key.ReadAsText(Option), expected) << key.Key;
    // Keys listed without a description are read but not written back.
    if (!key.Description) continue;
    key.WriteBack(Option);
    EXPECT_EQ(
        Lookup("select OPTIONDESCRIPTION from QV_SYSOPTIONS where OPTIONNAME = upper('" + std::string(key.Key) + "')"),
        key.Description)
        << key.Key;
  }
}

}  // namespace
