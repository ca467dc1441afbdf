/*
 * Checks the tax storage's XML pump with its real unit of work, and the setting of object
 * properties from XML nodes. The pump syncs elements into TAXROLLTYPES by their code, and plain
 * selects then show what was kept after a success and after a failure.
 */
#include <gtest/gtest.h>

#include "data/models/rows/parcellegals.h"
#include "data/storage/storage.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/xml/set_prop_from_node.h"
#include "importexport/rules/xml/xml_pump.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

class XmlStoragePumpTest : public TaxRulesDatabaseTest {};

// Each table write of the tax storage's pump is one unit of work: applied
// whole, or cancelled whole when an element fails.
TEST_F(XmlStoragePumpTest, EachTableWriteIsOneUnitOfWork) {
  TVNSIbxXMLPump pump(Store());
  TXmlDocument document;
  document.LoadFromText(
      "<taxrolltypes>"
      "<taxrolltype><taxrollcode>PRE</taxrollcode><description>Principal residence</description>"
      "<allowlease>1</allowlease><inherent>0</inherent><certificaterequired>Yes</certificaterequired></taxrolltype>"
      "<taxrolltype><taxrollcode>IFT</taxrollcode><description>Industrial facility</description>"
      "<allowlease>0</allowlease><inherent>0</inherent><certificaterequired>0</certificaterequired></taxrolltype>"
      "</taxrolltypes>");
  // Rows are matched by TAXROLLCODE, so a code that exists is edited and a new one appended.
  pump.SyncTableFromNode(document.Root(), "TAXROLLTYPES", "", "", "TAXROLLCODE");
  EXPECT_EQ(Lookup("select count(*) from TAXROLLTYPES where TAXROLLCODE in ('PRE', 'IFT')"), "2");
  // The inputs 1, 0 and Yes become Y, N and Y, and the element inherent finds its column
  // INHERENTYN without the ending.
  EXPECT_EQ(
      Lookup("select ALLOWLEASE || INHERENTYN || CERTIFICATEREQUIRED from TAXROLLTYPES where TAXROLLCODE = 'PRE'"),
      "YNY");

  // The second element lacks its required description: nothing of the write is kept.
  TXmlDocument failing;
  failing.LoadFromText(
      "<taxrolltypes>"
      "<taxrolltype><taxrollcode>PRE</taxrollcode><description>Changed</description>"
      "<certificaterequired>1</certificaterequired></taxrolltype>"
      "<taxrolltype><taxrollcode>NEW</taxrollcode><certificaterequired>1</certificaterequired></taxrolltype>"
      "</taxrolltypes>");
  // PRE comes first and is valid, so its change is written before NEW fails. That the old
  // description is read afterwards shows the change was undone and not merely left out.
  EXPECT_THROW(pump.SyncTableFromNode(failing.Root(), "TAXROLLTYPES", "", "", "TAXROLLCODE"), EXmlSyncError);
  EXPECT_EQ(Lookup("select DESCRIPTION from TAXROLLTYPES where TAXROLLCODE = 'PRE'"), "Principal residence");
  EXPECT_EQ(Lookup("select count(*) from TAXROLLTYPES where TAXROLLCODE = 'NEW'"), "0");
  // The failed write must close its bracket, or the storage would still be inside a unit of work
  // at the next one.
  EXPECT_FALSE(Store().UpdatesStarted());
}

TEST_F(XmlStoragePumpTest, SetPropFromNodeSetsDatesAndTexts) {
  TDefaultParcellegal legal;
  TXmlDocument document;
  document.LoadFromText("<description><asofdate>2009-12-01</asofdate><text>LOT 4 &amp; 5</text></description>");
  SetPropFromNode(legal, "Asofdate", document.Root().FirstChild("asofdate"));
  SetPropFromNode(legal, "text", document.Root().FirstChild("text"));
  EXPECT_EQ(legal.GetAsofdate(), EncodeDate(2009, 12, 1));
  EXPECT_EQ(legal.GetText(), "LOT 4 & 5");
  try {
    // A name the object doesn't have raises an error that repeats it, so a misspelt property can't
    // pass unnoticed.
    SetPropFromNode(legal, "Acres", document.Root().FirstChild("text"));
    FAIL() << "no error";
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "unknown property name: Acres, ensure that it was declared as Published");
  }
}

}  // namespace
