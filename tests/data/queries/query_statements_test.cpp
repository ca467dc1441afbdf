/*
 * Checks the builders of SQL text as plain functions, without opening a database. A query object
 * gives the table and its key columns; the page builders combine it with a key, a page size, a
 * where text and an order, and return the statement line by line. Where templates, key order terms
 * and the check of order texts are also tested alone, since the page statements are put together
 * from them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/queries/query_fragments.h"
#include "data/queries/query_statements.h"

namespace {

const TQueryObject Contacts{"QV_CONTACTS", {"CONTACTID"}};
// A key of two columns, whose order here is the order in which key conditions and sort terms are
// written.
const TQueryObject Tbillsum{"VIEW_IMP_TBILLSUM", {"BATCHID", "PARCELNBR"}};

TEST(QueryStatementsTest, NextAndPriorPagesOfContactsFromKey42) {
  EXPECT_EQ(QueryKeyedPageLines(Contacts, TQueryPage::Next, "42", 15, "", ""),
            (std::vector<std::string>{"       select first 15 *", "         from QV_CONTACTS",
                                      "      where (((CONTACTID > 42)))", "        order by ",
                                      "        qv_contacts.contactid"}));
  // A prior page turns both the comparison and the sort direction, so the 15 rows kept are those
  // nearest to key 42.
  EXPECT_EQ(QueryKeyedPageLines(Contacts, TQueryPage::Prior, "42", 15, "", ""),
            (std::vector<std::string>{"       select first 15 *", "         from QV_CONTACTS",
                                      "      where (((CONTACTID < 42)))", "        order by ",
                                      "        qv_contacts.contactid desc"}));
}

TEST(QueryStatementsTest, FirstPageOfAnImportBatchOrdersByParcelThenTheKey) {
  EXPECT_EQ(QueryPageLines(Tbillsum, TQueryPage::First, 2147483647, "batchid=17", "parcelnbr"),
            (std::vector<std::string>{"       select first 2147483647 *", "         from VIEW_IMP_TBILLSUM",
                                      "      where (batchid=17)", "        order by ",
                                      "        parcelnbr,view_imp_tbillsum.batchid,view_imp_tbillsum.parcelnbr"}));
}

TEST(QueryStatementsTest, OrderClauses) {
  struct Case {
    std::string Order;
    bool Descending;
    std::string Clause;
  };
  const TQueryObject taxes{"VIEW_TAXES", {"TAXID"}};
  // The key term is appended to give rows with equal sort values a fixed order, unless the order
  // already names the key. In the third case the caller's "desc" on TAXID stays and no ascending
  // term follows.
  for (const Case& c : std::vector<Case>{
           {"", false, "view_taxes.taxid"},
           {"", true, "view_taxes.taxid desc"},
           {"VIEW_TAXES.TAXID desc", false, "view_taxes.taxid desc"},
           {"UITaxCode ASC", false, "uitaxcode,view_taxes.taxid"},
           {"Description desc", true, "description desc,view_taxes.taxid desc"},
           // Quoted text keeps its case and its comma; a case expression is one term.
           {"case entry_type when 'E' then 0 when 'C' then 1 else 2 end, entry_id", false,
            "case entry_type when 'E' then 0 when 'C' then 1 else 2 end,entry_id,view_taxes.taxid"},
           {"coalesce(DESCRIPTION, 'A,b')", false, "coalesce(description, 'A,b'),view_taxes.taxid"},
       }) {
    SCOPED_TRACE(c.Order);
    EXPECT_EQ(QueryOrderClause(c.Order, QueryKeyOrderTerm(taxes, c.Descending)), c.Clause);
  }
}

// The blanks are part of the raw terms, which are compared exactly here. The finished clauses in
// the test above no longer have them.
TEST(QueryStatementsTest, KeyOrderTermsKeepTheirBlanks) {
  EXPECT_EQ(QueryKeyOrderTerm(Contacts, false), "QV_CONTACTS.CONTACTID  ");
  EXPECT_EQ(QueryKeyOrderTerm(Contacts, true), "QV_CONTACTS.CONTACTID desc  ");
  EXPECT_EQ(QueryKeyOrderTerm(Tbillsum, false), "VIEW_IMP_TBILLSUM.BATCHID , VIEW_IMP_TBILLSUM.PARCELNBR  ");
}

TEST(QueryStatementsTest, WhereTemplatesTakeTheConditionInTheirOneSlot) {
  EXPECT_EQ(QueryKeyedWhere("", "((CONTACTID > 42))"), "((CONTACTID > 42))");
  // The template follows format rules, so a literal percent sign is written twice and comes out
  // once.
  EXPECT_EQ(QueryKeyedWhere("LASTNAME like 'SM%%' and %s", "((CONTACTID > 42))"),
            "LASTNAME like 'SM%' and ((CONTACTID > 42))");
  // Refused are a template with no slot, one with two, one with a slot of another kind and one
  // with a lone percent sign.
  for (const std::string bad : {"LASTNAME = 'X'", "%s or %s", "%d and %s", "%s and 50%"}) {
    SCOPED_TRACE(bad);
    try {
      QueryKeyedWhere(bad, "((CONTACTID > 42))");
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      // The message has to quote the whole template, so that a caller can tell which text was at
      // fault.
      EXPECT_NE(std::string(e.what()).find("\"" + bad + "\""), std::string::npos) << e.what();
    }
  }
}

TEST(QueryStatementsTest, FirstPageAndFilterWhereTextsAreWrittenAsPassed) {
  // This where text is no template: a single percent sign stays as it is, unlike in the keyed
  // pages.
  EXPECT_EQ(QueryPageLines(Contacts, TQueryPage::First, 2, "LASTNAME like 'SM%'", "")[2],
            "      where (LASTNAME like 'SM%')");
  // An empty where text drops its line, leaving four lines instead of five.
  EXPECT_EQ(QueryPageLines(Contacts, TQueryPage::Last, 2, "", "").size(), 4u);
  EXPECT_EQ(QueryFilterLines(Contacts, ""),
            (std::vector<std::string>{"       select QV_CONTACTS.* ", "         from QV_CONTACTS"}));
  EXPECT_EQ(QuerySqlLines(Contacts, "from QV_CONTACTS Order by SortName"),
            (std::vector<std::string>{"       select QV_CONTACTS.* ", "from QV_CONTACTS Order by SortName"}));
  // Key values arrive as finished SQL literals, already quoted and with inner quotes doubled; the
  // builder just places them.
  EXPECT_EQ(QueryPKLines(Tbillsum, {"17", "'01''A'"}),
            (std::vector<std::string>{"select *", "  from VIEW_IMP_TBILLSUM", " where BATCHID = 17",
                                      "   and PARCELNBR = '01''A'"}));
}

TEST(QueryFragmentsTest, OrdersAreListsOfSortTerms) {
  EXPECT_NO_THROW(CheckQueryOrder("case entry_type when 'E' then 0 when 'C' then 1 else 2 end, entry_id"));
  // Words are judged whole and outside quotes: "fromdate" is not "from", and 'select' is a
  // literal.
  EXPECT_NO_THROW(CheckQueryOrder("fromdate desc, 'select'"));
  for (const std::string bad : {"(select max(x) from y)", "1 union select 1", "x; drop table y"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(CheckQueryOrder(bad), EQueryFragmentError);
  }
  // The page builder refuses a bad order itself, so callers need not check it first.
  EXPECT_THROW(QueryPageLines(Contacts, TQueryPage::First, 2, "", "(select 1 from rdb$database)"), EQueryFragmentError);
}

}  // namespace
