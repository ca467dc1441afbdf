/*
 * Checks a reference-counted list of name and value parameters built from a flat sequence of
 * alternating names and values. Names match in either case, and a name is stored just while it has
 * a non-empty value. The tests cover building, changing and sharing the list.
 */
#include "ground/values/qor_params.h"

#include <gtest/gtest.h>

namespace {

// A last name without a value is dropped. A repeated name replaces the earlier line, spelling
// included: a, 1, A, 2 leaves A=2.
TEST(QorParams, PairsBecomeNameValueLines) {
  const struct {
    std::vector<std::string> pairs;
    std::vector<std::string> names;
    std::vector<std::string> values;
  } cases[] = {
      {{"a", "1", "b"}, {"a"}, {"1"}},
      {{"a", ""}, {}, {}},
      {{"parcelnbr", "12-345", "year", "2004"}, {"parcelnbr", "year"}, {"12-345", "2004"}},
      {{"a", "1", "A", "2"}, {"A"}, {"2"}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    const QORStringParams params = QORParams(c.pairs);
    // Has to be an ASSERT: the loop below runs to the list's own count and would index past the
    // expected vectors if that were larger.
    ASSERT_EQ(params->GetCount(), static_cast<int>(c.names.size()));
    for (int i = 0; i < params->GetCount(); ++i) {
      EXPECT_EQ(params->GetName(i), c.names[static_cast<size_t>(i)]);
      EXPECT_EQ(params->GetValueFromIndex(i), c.values[static_cast<size_t>(i)]);
    }
  }
}

TEST(QorParams, ValuesByNameIgnoreCaseAndEmptyValuesDelete) {
  const QORStringParams params = QORParams({"ParcelNbr", "12-345", "Year", "2004"});
  EXPECT_EQ(params->GetValue("parcelnbr"), "12-345");
  EXPECT_EQ(params->GetValue("missing"), "");
  params->SetValue("YEAR", "2005");
  EXPECT_EQ(params->GetValue("year"), "2005");
  EXPECT_EQ(params->GetCount(), 2);
  params->SetValue("year", "");
  EXPECT_EQ(params->GetCount(), 1);
  params->SetValueFromIndex(0, "99");
  EXPECT_EQ(params->GetValue("ParcelNbr"), "99");
  params->SetValueFromIndex(0, "");
  EXPECT_EQ(params->GetCount(), 0);
  EXPECT_THROW(params->GetName(0), EStringListError);
}

TEST(QorParams, SharedUntilTheLastHolderLetsGo) {
  std::weak_ptr<IQORStringParamList> watch;
  {
    QORStringParams first = TQORStringParamList::CreateAsInterface({"a", "1"});
    QORStringParams second = first;
    // The weak pointer watches the object without keeping it alive.
    watch = first;
    first.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(second->GetValue("a"), "1");
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
