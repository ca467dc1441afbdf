/*
 * Checks that a model row's column can be reached by name, in whatever case, through a published
 * property table. TPublishedRow puts such a table over the getter and setter of the shared test
 * row, and the free property functions look names up in it; the plain row is the counter case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ground/values/qor_typinfo.h"
#include "test_rows.h"

namespace {

// A row class publishing its column the way the generated property tables do.
class TPublishedRow : public TNumberRow {
 public:
  const TPropTable& PropTable() const override {
    // Static, so the table and its entries are built once and outlive the returned reference.
    static const TPropInfo properties[] = {
        MakeProp<TPropKind::Integer, &TPublishedRow::GetNumber, &TPublishedRow::SetNumber>("Number"),
    };
    static const TPropTable table("TPublishedRow", nullptr, properties);
    return table;
  }
};

TEST(ModelProperties, ColumnsAreReadAndWrittenByName) {
  TCustomModels rows([] { return std::make_unique<TPublishedRow>(); });
  std::vector<TCustomModel*> changed;
  rows.OnChangeItem = [&](TCustomModels&, TCustomModel* item) { changed.push_back(item); };
  TCustomModel& row = *rows.Add();

  SetPropValue(row, "NUMBER", Variant(int32_t{42}));
  EXPECT_EQ(GetPropValue(row, "number"), Variant(int32_t{42}));
  EXPECT_EQ(changed, std::vector<TCustomModel*>{&row});  // through the setter, so the change is reported
  EXPECT_THROW(GetPropValue(row, "Missing"), EPropertyError);
}

TEST(ModelProperties, TheBaseRowPublishesNothing) {
  TNumberRow row;
  EXPECT_EQ(GetPropInfo(row, "Number"), nullptr);
}

}  // namespace
