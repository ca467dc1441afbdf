/*
 * Fills a test database with a large, predictable set of parcels, owners and tax bills.
 * BuildTaxBills checks the count, commits the levies of the period, and then has the server make
 * the bills in blocks, each block one statement in its own transaction. Every block reads the
 * levies back from TAXES, so they must be committed before the first block starts.
 * BuiltParcelNumber repeats in C++ the parcel formula of the SQL text, so the two must change
 * together.
 */
#include "tax_bill_builder.h"

#include <algorithm>
#include <stdexcept>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

// Both strides are prime, so for a count that is no multiple of them, i * stride mod count gives
// each value from 0 to count - 1 once. With a count of 1000, bills 1 and 2 get parcels 919 and 838
// but owners 729 and 458.
constexpr int ParcelStride = 7919;
constexpr int OwnerStride = 104729;
constexpr int BlockBills = 5000;

// Pads to the width of lpad(..., 7, '0') in the block: 7919 becomes "0007919". The value must be
// non-negative and have at most seven digits, as the pad length is unsigned.
std::string SevenDigits(long long value) {
  std::string digits = std::to_string(value);
  return std::string(7 - digits.size(), '0') + digits;
}

// One execute block making bills first..end-1 of n.
void BuildBillBlock(db::Database& database, db::Transaction& transaction, int first, int end, const std::string& n,
                    const std::string& p) {
  db::Statement block(database, &transaction);
  // The loop runs inside the server, and names with a colon are variables of the block. The keys
  // of the contact and the bill come back through "returning" because later inserts need them. The
  // levy amounts are fixed by code, and any code not listed gets 79.16. They fit the taxable value
  // of 83217: 4.5123 mills give 375.50 and 0.9512 mills give 79.16.
  block.ExecuteText(
      "execute block as\n"
      "  declare i integer = " +
      std::to_string(first) +
      "; declare parcel varchar(25); declare owner varchar(40); declare bill integer;\n"
      "  declare contact integer; declare tax integer; declare levy numeric(18,4);\n"
      "begin\n"
      "  while (i < " +
      std::to_string(end) +
      ") do begin\n"
      "    parcel = '47-' || lpad(mod(cast(i as bigint) * " +
      std::to_string(ParcelStride) + ", " + n +
      "), 7, '0');\n"
      "    owner = 'OWNER ' || lpad(mod(cast(i as bigint) * " +
      std::to_string(OwnerStride) + ", " + n +
      "), 7, '0');\n"
      "    insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,\n"
      "      TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,\n"
      "      OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,\n"
      "      UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE)\n"
      "    values (:parcel, '01', '02N', '03W', '', '401', '401', '01', '', '33020', '33020', '', '2000-01-01', '',\n"
      "      '2000-01-01', :owner, 'MAIN ST ' || :i, 1, '2000-01-01', 0, '2000-01-01', :i + 1, '', '2000-01-01',\n"
      "      :owner, '', '2000-01-01');\n"
      "    insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME) values (0, :owner, :owner)\n"
      "      returning CONTACTID into :contact;\n"
      "    insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)\n"
      "      values (0, :parcel, 'OWNER', :contact, '');\n"
      "    insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, OWNERSORTNAME, TBILLSORTNAME, TAXUNIT, VILLAGECODE,\n"
      "      ADMINFEEYN, PROPERTYCLASS, DEFERREDYN, TAXABLE_CURRENT, TAXABLE_ORIGINAL, TAXABLE_SETTLEMENT,\n"
      "      HOMESTEAD_CURRENT, HOMESTEAD_ORIGINAL, HOMESTEAD_SETTLEMENT, HOMESTEADPERCENT_CURRENT)\n"
      "    values (0, :parcel, " +
      p +
      ", :owner, :owner, '01', '', 'Y', '401', 'N', 83217, 83217, 83217,\n"
      "      33286.8, 33286.8, 33286.8, 40) returning TAXBILLID into :bill;\n"
      "    for select TAXID, case UITAXCODE when 'FEE' then 13.53 when 'CNTY' then 375.50 when 'DRAIN' then 45\n"
      "        when 'SCHOP' then 898.76 else 79.16 end\n"
      "      from TAXES where TAXPERIOD = " +
      p +
      " into :tax, :levy do\n"
      "      insert into TAXBILLDETAILS (TAXBILLDETAILID, TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT,\n"
      "        LEVY_ORIGINAL, LEVY_SETTLEMENT) values (0, :bill, :parcel, " +
      p +
      ", :tax, :levy, :levy, :levy);\n"
      "    i = i + 1;\n"
      "  end\n"
      "end");
}

}  // namespace

std::string BuiltParcelNumber(int i, int count) {
  // The product is made in long long, since from i = 271182 on it would overflow a 32-bit int.
  return "47-" + SevenDigits(static_cast<long long>(i) * ParcelStride % count);
}

void BuildTaxBills(db::Database& database, int count, const std::string& period) {
  // A multiple of a stride would make numbers repeat; with a count of 7919 every parcel would be
  // number 0.
  if (count <= 0 || count % ParcelStride == 0 || count % OwnerStride == 0)
    throw std::invalid_argument("BuildTaxBills: the count does not scramble");
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement levies(database, &transaction);
  const std::string p = "'" + period + "'";
  for (const char* levy : {"'FEE', 'Administration fee', 'A', 0", "'CNTY', 'County operating', 'M', 4.5123",
                           "'DRAIN', 'Drain assessment', 'S', 0", "'SCHOP', 'School operating', 'H', 18",
                           "'TWP', 'Township operating', 'M', 0.9512"}) {
    levies.ExecuteText(
        "insert into TAXES (TAXID, TAXPERIOD, UITAXCODE, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE,"
        " PENALTYYN, INTERESTYN) values (0, " +
        p + ", " + levy + ", 'Y', 'Y')");
  }
  // The same transaction object is started again for each block, so the levies' work has to end
  // here.
  transaction.Commit();
  // Blocks of a few thousand bills, each committed: one block for every bill
  // would keep an undo log of millions of records.
  const std::string n = std::to_string(count);
  // The end is exclusive and cut to the count: 12000 bills make blocks from 0, 5000 and 10000, the
  // last with 2000 bills.
  for (int first = 0; first < count; first += BlockBills) {
    transaction.Start();
    BuildBillBlock(database, transaction, first, std::min(count, first + BlockBills), n, p);
    transaction.Commit();
  }
}
