/*
 * Pins down when TDAOUtils::SortingByPK accepts an order-by text as already sorting by a table's
 * key. A table of cases feeds one parameterized test, which passes the order text and the key
 * order to the function and compares the answer. The accepted cases show that letter case and the
 * spacing around commas do not matter; the rejected ones show that table prefix, column sequence
 * and column count do.
 */
#include "data/storage/dao_utils.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct OrderCase {
  const char* orderBy;
  const char* keyOrder;
  bool sorted;
};

// The trailing blanks are part of the input: orders written without them must still match.
constexpr const char* PaymentKey = "PAYMENTMETHODS.PAYMENTMETHODID  ";
constexpr const char* ValuesKey = "PARCELVALUES.PARCELNBR , PARCELVALUES.TAXYEAR , PARCELVALUES.ASOFDATE  ";
// A descending key is stricter than a plain one: the same three columns without "desc" are refused
// against it, while a plain key accepts "desc" and "asc" alike.
constexpr const char* ValuesKeyDesc =
    "PARCELVALUES.PARCELNBR desc , PARCELVALUES.TAXYEAR desc , PARCELVALUES.ASOFDATE desc  ";

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OrderCase.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << '"' << c.orderBy << "\" against \"" << c.keyOrder << '"';
}

class SortingByPKTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortingByPKTest, AnswersWhetherTheOrderAlreadySortsByTheKey) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(TDAOUtils::SortingByPK(c.orderBy, c.keyOrder), c.sorted) << "order \"" << c.orderBy << "\"";
}

// An order that stops short of the key is refused even when its columns are right so far, and an
// empty order matches only an empty key.
INSTANTIATE_TEST_SUITE_P(
    KeyOrders, SortingByPKTest,
    ::testing::Values(
        OrderCase{"PAYMENTMETHODS.PAYMENTMETHODID desc", PaymentKey, true},
        OrderCase{"paymentmethods.paymentmethodid", PaymentKey, true}, OrderCase{"PAYMENTMETHODID", PaymentKey, false},
        OrderCase{" PAYMENTMETHODS.PAYMENTMETHODID", PaymentKey, false},
        // A longer column that merely begins with the key's name is not the key.
        OrderCase{"PAYMENTMETHODS.PAYMENTMETHODIDX", PaymentKey, false},
        OrderCase{"PAYMENTMETHODS.PAYMENTMETHODCODE, PAYMENTMETHODS.PAYMENTMETHODID", PaymentKey, false},
        OrderCase{"", PaymentKey, false}, OrderCase{"", "", true},
        OrderCase{"PARCELVALUES.PARCELNBR", ValuesKey, false},
        OrderCase{"parcelvalues.parcelnbr desc,PARCELVALUES.TaxYear ,  PARCELVALUES.ASOFDATE asc", ValuesKey, true},
        OrderCase{"PARCELVALUES.PARCELNBR, PARCELVALUES.ASOFDATE, PARCELVALUES.TAXYEAR", ValuesKey, false},
        OrderCase{"PARCELVALUES.PARCELNBR, PARCELVALUES.TAXYEAR", ValuesKey, false},
        OrderCase{"PARCELVALUES.PARCELNBRX, PARCELVALUES.TAXYEAR, PARCELVALUES.ASOFDATE", ValuesKey, false},
        OrderCase{"PARCELVALUES.PARCELNBR, PARCELVALUES.TAXYEAR, PARCELVALUES.ASOFDATE", ValuesKeyDesc, false},
        OrderCase{"PARCELVALUES.PARCELNBR desc, PARCELVALUES.TAXYEAR desc, PARCELVALUES.ASOFDATE DESC", ValuesKeyDesc,
                  true}));

}  // namespace
