#include <gtest/gtest.h>

#include <string>

#include "data/dictionary/order_by_clause.h"

namespace {

struct OrderByCase {
  const char* orderBy;
  const char* cleaned;
};

const OrderByCase kOrderByCases[] = {
    {"", ""},
    {"   ", ""},
    {"PARCELNBR", "parcelnbr"},
    // An upper-case "asc" item repeated by the next one: two items, bare comma.
    {"TaxYear, ParcelNbr ASC, parcelnbr", "taxyear,parcelnbr"},
    {"taxyear desc, taxyear", "taxyear desc,taxyear"},
    {"a, a, a", "a"},
    {"a, b, a", "a,b,a"},
    {"  PARCELS.PARCELNBR  Desc ,TAXYEAR   ", "parcels.parcelnbr  desc,taxyear"},
    // Only the direction word goes, not letters of a longer name.
    {"name ascii, x asc nulls last", "name ascii,x nulls last"},
    // Quoted literals and identifiers keep their case; their commas split nothing.
    {"case when STATUS = 'Paid, Late' then 0 else 1 end", "case when status = 'Paid, Late' then 0 else 1 end"},
    {"\"OwnerName\" DESC, ParcelNbr", "\"OwnerName\" desc,parcelnbr"},
    {"COALESCE(Owner, Payer) asc", "coalesce(owner, payer)"},
};

TEST(CleanedOrderByClause, NormalisesEveryItem) {
  for (const OrderByCase& c : kOrderByCases) EXPECT_EQ(CleanedOrderByClause(c.orderBy), c.cleaned) << c.orderBy;
}

}  // namespace
