/*
 * Tests how typed rows and their collections behave: defaults of new rows, setters, validation,
 * temporary keys, key lookups and copying. A row keeps its values in a state object that other
 * rows can share; Assign shares it and Clone copies its values. A collection with SyncCache on
 * adds a twin for each new row to the owner's working collection, and the two rows share one
 * state, so a value set on one shows on the other. The fixture's owner supplies the user, the
 * current date and the temporary key counters, which a table that numbers its rows needs before
 * Add.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/models/all_table_rows.h"
#include "data/models/row_key.h"
#include "data/models/rows/imp_batch.h"
#include "data/models/rows/parcellegals.h"
#include "data/models/rows/parcellevyxs.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/rows/parcels.h"
#include "data/models/rows/parcelvalues.h"
#include "data/models/rows/pvchangereasons.h"
#include "data/models/rows/sy_evt_entries.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/models/rows/taxreceiptvoidreasons.h"
#include "data/models/rows/wgfeepayments.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_typinfo.h"
#include "test_cache_owner.h"

namespace {

// Counts the changes a collection reports for its rows.
struct ChangeCounter {
  explicit ChangeCounter(TCustomModels& rows) {
    // The handler keeps the counter's address, so the counter must not be copied or moved while
    // the collection can still report. A report with a null row is not counted.
    rows.OnChangeItem = [this](TCustomModels&, TCustomModel* row) {
      if (row) ++Count;
    };
  }
  int Count = 0;
};

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

class RowModelsTest : public ::testing::Test {
 protected:
  TTestCacheOwner Owner;
  const TDateTime Today = EncodeDate(2026, 3, 14);
};

TEST_F(RowModelsTest, NewParcelnoteTakesItsDefaults) {
  TParcelnotes notes;
  TCustomParcelnote* note = notes.Add();
  EXPECT_EQ(note->GetRecordID(), -1);
  EXPECT_EQ(note->GetIssecureyn(), "N");
  EXPECT_EQ(note->GetAlert(), "N");
  EXPECT_EQ(note->GetSourceapp(), "JX");
  EXPECT_EQ(note->GetTaxyear(), NullInteger);
  EXPECT_EQ(note->GetCreateuser(), TTestCacheOwner::User);
  EXPECT_EQ(note->GetLastedituser(), TTestCacheOwner::User);
  EXPECT_EQ(note->GetLasteditdate(), Today);  // now, kept as the whole day
  EXPECT_EQ(note->GetCreatedate(), 0.0);
  EXPECT_EQ(note->GetText(), "");
  EXPECT_EQ(note->GetParcelnbr(), "");
}

TEST_F(RowModelsTest, NewParcelTakesItsDefaultsAndLeavesTheRestEmpty) {
  TParcels parcels;
  TCustomParcel* parcel = parcels.Add();
  const std::map<std::string, Variant> expected = {{"Adminfeeyn", "Y"},
                                                   {"Isowneroccupiedyn", "N"},
                                                   {"Issecureyn", "N"},
                                                   {"Coordinates", NullString},
                                                   {"Lasteditdate", Variant::FromDate(Today)},
                                                   {"Lastedituser", TTestCacheOwner::User}};
  // Walking the property table covers every property it lists, so a default that is not in the map
  // above fails here unless it is the empty text or zero.
  for (const TPropInfo* property : parcel->PropTable().Properties()) {
    SCOPED_TRACE(std::string(property->Name));
    const Variant value = property->Get(*parcel);
    auto found = expected.find(std::string(property->Name));
    if (found != expected.end()) {
      EXPECT_EQ(value.AsString(), found->second.AsString());
    } else if (property->Kind == TPropKind::String) {
      EXPECT_EQ(value.AsString(), "");
    } else {
      EXPECT_EQ(value.AsDouble(), 0.0);
    }
  }
}

TEST_F(RowModelsTest, NewImportBatchFailsWithSixteenMessages) {
  TImpBatch batches;
  TCustomImpBatch* batch = batches.Add();
  TStringList messages;
  EXPECT_FALSE(batch->Validate(&messages));
  EXPECT_EQ(Lines(messages), (std::vector<std::string>{
                                 "'' is not in the list of allowed Status values.",
                                 "'' is not in the list of allowed Importoption values.",
                                 "'' is not in the list of allowed Importnewparcelsyn values.",
                                 "'' is not in the list of allowed Ownernamesyn values.",
                                 "'' is not in the list of allowed Propertyaddressyn values.",
                                 "'' is not in the list of allowed Tbillnamesyn values.",
                                 "'' is not in the list of allowed Valuesdatayn values.",
                                 "'' is not in the list of allowed Cappedyn values.",
                                 "'' is not in the list of allowed Acresyn values.",
                                 "'' is not in the list of allowed Preqaagtouse values.",
                                 "'' is not in the list of allowed Preqaagimportmavrel values.",
                                 "'' is not in the list of allowed Mborreplaceyn values.",
                                 "'' is not in the list of allowed Liberpageyn values.",
                                 "'' is not in the list of allowed Townrangesectyn values.",
                                 "'' is not in the list of allowed Xferdateyn values.",
                                 "'' is not in the list of allowed Swampyn values.",
                             }));
  // any_cast needs the exact type stored, so each message must carry its row as a const
  // TCustomModel pointer; any other pointer type would throw.
  for (int i = 0; i < messages.Count(); ++i) {
    EXPECT_EQ(std::any_cast<const TCustomModel*>(messages.Objects(i)), batch);
  }

  // These twelve flags and the four setters below answer the sixteen messages one for one.
  for (const char* flag :
       {"Ownernamesyn", "Propertyaddressyn", "Tbillnamesyn", "Valuesdatayn", "Cappedyn", "Acresyn", "Mborreplaceyn",
        "Liberpageyn", "Townrangesectyn", "Xferdateyn", "Swampyn", "Importnewparcelsyn"}) {
    SetPropValue(*batch, flag, "N");
  }
  batch->SetStatus("P");
  batch->SetImportoption("LPV");
  batch->SetPreqaagtouse("C");
  batch->SetPreqaagimportmavrel("I");
  // The list still holds the sixteen messages from the first call, so a count of zero shows that
  // Validate empties it before it starts.
  EXPECT_TRUE(batch->Validate(&messages));
  EXPECT_EQ(messages.Count(), 0);
}

// The setter decides whether a value is new before cutting it to what the column keeps, so a value
// that loses something on the way counts as a change each time it is set: thirty characters never
// equal the 25 that were kept. Short texts are the exception, as they are cut first.
TEST_F(RowModelsTest, SettersCompareTheGivenValueWithTheKeptOne) {
  TParcelnotes notes;
  TCustomParcelnote* note = notes.Add();
  ChangeCounter changes(notes);
  const std::string thirtyCharacters(30, '7');

  note->SetParcelnbr(thirtyCharacters);
  EXPECT_EQ(note->GetParcelnbr(), thirtyCharacters.substr(0, 25));
  EXPECT_EQ(changes.Count, 1);
  note->SetParcelnbr(thirtyCharacters);  // the given text is longer than the kept one
  EXPECT_EQ(changes.Count, 2);
  note->SetParcelnbr(thirtyCharacters.substr(0, 25));
  EXPECT_EQ(changes.Count, 2);

  note->SetLasteditdate(EncodeDateTime(2024, 3, 12, 15, 30, 0, 0));
  EXPECT_EQ(note->GetLasteditdate(), EncodeDate(2024, 3, 12));
  EXPECT_EQ(changes.Count, 3);
  note->SetLasteditdate(EncodeDateTime(2024, 3, 12, 15, 30, 0, 0));  // a time of day never equals the kept day
  EXPECT_EQ(changes.Count, 4);
  note->SetLasteditdate(EncodeDate(2024, 3, 12));
  EXPECT_EQ(changes.Count, 4);

  // The time of day is dropped towards zero, so -1.5 becomes -1 and not -2. This and the null date
  // are changes five and six.
  note->SetAutoexpiredate(-1.5);
  EXPECT_EQ(note->GetAutoexpiredate(), -1.0);
  note->SetAutoexpiredate(NullDate);
  EXPECT_EQ(note->GetAutoexpiredate(), NullDate);
  EXPECT_EQ(changes.Count, 6);

  note->SetIssecureyn("N");   // already the default
  note->SetIssecureyn("NO");  // a text of up to three characters is cut first
  EXPECT_EQ(changes.Count, 6);
  note->SetIssecureyn("n");
  EXPECT_EQ(note->GetIssecureyn(), "n");
  EXPECT_EQ(changes.Count, 7);
}

// A temporary key is the next number below zero in the table's counter. A mirrored Add draws one
// for the twin and then one for the row; the two share a state, so the row's later number is what
// both show.
TEST_F(RowModelsTest, TemporaryIdsCountDownPerTableAndMirroringDrawsTwice) {
  TParcelnotes plain;
  EXPECT_EQ(plain.Add()->GetRecordID(), -1);
  EXPECT_EQ(plain.Add()->GetRecordID(), -2);
  EXPECT_EQ(Owner.Working<TParcelnotes>().Count(), 0);

  // Starts the count again, so the twins take -1 and -3 and the rows -2 and -4, whatever the plain
  // rows drew.
  Owner.SetCounter(TParcelnotes::Table, 0);
  TParcelnotes mirrored;
  mirrored.SyncCache = true;
  TCustomParcelnote* first = mirrored.Add();
  TCustomParcelnote* second = mirrored.Add();
  EXPECT_EQ(first->GetRecordID(), -2);
  EXPECT_EQ(second->GetRecordID(), -4);

  TParcelnotes& working = Owner.Working<TParcelnotes>();
  ASSERT_EQ(working.Count(), 2);
  EXPECT_EQ(working.GetItem(0)->GetRecordID(), -2);
  EXPECT_EQ(working.GetItem(1)->GetRecordID(), -4);
  EXPECT_EQ(working.GetItem(0)->SyncKeyId, first->SyncKeyId);
  EXPECT_EQ(working.GetItem(0)->GetObjectState(), first->GetObjectState());
  EXPECT_EQ(working.GetItem(0)->TwinItemID, -1);
  EXPECT_EQ(working.GetItem(0)->GetLastedituser(), TTestCacheOwner::User);

  // Another table keeps its own count.
  TPvchangereasons reasons;
  EXPECT_EQ(reasons.Add()->GetChangereasonid(), -1);
}

TEST_F(RowModelsTest, MirroredRowsShareValuesAndLeaveWithTheirTwins) {
  TParcels parcels;
  parcels.SyncCache = true;
  TCustomParcel* parcel = parcels.Add();
  TParcels& working = Owner.Working<TParcels>();
  ASSERT_EQ(working.Count(), 1);
  EXPECT_EQ(working.GetItem(0)->GetParcelnbr(), "");
  parcel->SetParcelnbr("12-34-567-890");
  EXPECT_EQ(working.GetItem(0)->GetParcelnbr(), "12-34-567-890");

  // A finder's row paired with the cached row: once it mirrors, deleting it
  // takes the twin along.
  TParcels found;
  // Assign leads the new row to the cached row's state without adding to the cache, since this
  // collection does not mirror yet.
  found.Add()->Assign(*working.GetItem(0));
  EXPECT_EQ(working.Count(), 1);
  found.SyncCache = true;
  found.Delete(0);
  EXPECT_EQ(working.Count(), 0);

  TCustomParcel* kept = parcels.Add();
  kept->SetParcelnbr("A");
  parcels.SyncCache = false;
  // The first parcel is still in this collection although its twin is gone, so the kept row has to
  // be looked up and not taken as row 0.
  parcels.Delete(parcels.IndexOf(kept));
  EXPECT_EQ(working.Count(), 1) << "a collection that does not mirror leaves the cache alone";

  TParcels cleared;
  cleared.SyncCache = true;
  cleared.Add();
  cleared.Add();
  EXPECT_EQ(working.Count(), 3);
  cleared.Clear();
  EXPECT_EQ(working.Count(), 1);
}

// Every row object of one database row reaches its values through the
// table's state interface, which keeps them as the row's setters would.
TEST_F(RowModelsTest, TheSharedStateIsReachedThroughItsInterface) {
  TDefaultParcel parcel;
  std::shared_ptr<IParcelState> state = parcel.GetObjectState();
  state->SetParcelnbr(std::string(30, '7'));
  state->SetSplitdate(45000.5);
  EXPECT_EQ(parcel.GetParcelnbr(), std::string(25, '7'));
  EXPECT_EQ(parcel.GetSplitdate(), 45000.0);

  TDefaultParcel other;
  other.Assign(parcel);
  EXPECT_EQ(other.GetObjectState(), state);
  ICustomModelState& common = *state;
  TStringList messages;
  // A leftover line shows whether Validate empties the list even when it has nothing to report.
  messages.Add("before");
  EXPECT_TRUE(common.Validate(&messages));
  EXPECT_EQ(messages.Count(), 0);
}

TEST_F(RowModelsTest, ReportedChangeRepairsTheTwin) {
  TParcels parcels;
  parcels.SyncCache = true;
  TCustomParcel* parcel = parcels.Add();
  TCustomParcel* twin = Owner.Working<TParcels>().GetItem(0);
  twin->SetObjectState(std::make_shared<TParcelState>());  // the pairing is lost
  parcel->SetParcelnbr("B");
  EXPECT_EQ(twin->GetParcelnbr(), "");
  // A setter writes to the row's own state and leaves a twin with another state alone. Changed is
  // the step that brings the twin back in line.
  parcel->Changed();
  EXPECT_EQ(twin->GetParcelnbr(), "B");
}

template <class Collection>
concept HasInsert = requires(Collection rows) {
  // Checked at compile time, without a collection being built: the concept holds only if Insert(0)
  // can be called on the typed collection.
  rows.Insert(0);
};

TEST_F(RowModelsTest, InsertExistsInTwoTablesAndDrawsNoKeyOfItsOwn) {
  static_assert(HasInsert<TParcelnotes> && HasInsert<TParcelvalues>);
  static_assert(!HasInsert<TParcels> && !HasInsert<TSyEvtEntries> && !HasInsert<TImpBatch>);

  TParcelnotes plain;
  plain.Add();
  TCustomParcelnote* inserted = plain.Insert(0);
  EXPECT_EQ(plain.GetItem(0), inserted);
  // Insert fills the other defaults but draws no number, so the key stays 0 while the Add above
  // took -1.
  EXPECT_EQ(inserted->GetRecordID(), 0);
  EXPECT_EQ(inserted->GetSourceapp(), "JX");

  TParcelnotes mirrored;
  mirrored.SyncCache = true;
  // The twin is created by a path that does draw: -1 went to the plain row, so the twin took -2,
  // and the inserted row shows it through the shared state.
  EXPECT_EQ(mirrored.Insert(0)->GetRecordID(), -2) << "the twin's temporary key";

  TParcelvalues values;
  values.Add()->SetParcelnbr("SECOND");
  values.Insert(0)->SetParcelnbr("FIRST");
  EXPECT_EQ(values.GetItem(0)->GetParcelnbr(), "FIRST");
  EXPECT_EQ(values.GetItem(1)->GetParcelnbr(), "SECOND");
}

// A text key is cut to its column before the search, as a setter would cut it, so a caller may
// pass a longer one. A date key is not cut to the day, so half a day more already misses. Case
// counts, and of equal keys the first row wins.
TEST_F(RowModelsTest, FindItemPKCutsTextKeysAndComparesDatesExactly) {
  TTaxreceiptvoidreasons reasons;
  EXPECT_EQ(reasons.FindItemPK("A"), nullptr);
  TCustomTaxreceiptvoidreason* a = reasons.Add();
  a->SetReceiptvoidcode("A");
  TCustomTaxreceiptvoidreason* b = reasons.Add();
  b->SetReceiptvoidcode("B");
  TCustomTaxreceiptvoidreason* secondA = reasons.Add();
  secondA->SetReceiptvoidcode("A");

  EXPECT_EQ(reasons.FindItemPK("B"), b);
  EXPECT_EQ(reasons.FindItemPK("A"), a) << "the first of two equal keys";
  // Passing a row searches by its key, so the answer can be another row with the same key.
  EXPECT_EQ(reasons.FindItemPK(*secondA), a);
  EXPECT_EQ(reasons.FindItemPK("a"), nullptr);
  EXPECT_EQ(reasons.FindItemPK("AB"), a) << "a longer key is cut to the column's width";
  EXPECT_EQ(reasons.FindItemPK("BA"), b);

  TParcels parcels;
  TCustomParcel* parcel = parcels.Add();
  parcel->SetParcelnbr(std::string(25, '1'));
  EXPECT_EQ(parcels.FindItemPK(std::string(30, '1')), parcel);
  EXPECT_EQ(parcels.FindItemPK(std::string(24, '1')), nullptr);

  TAssessmentyearcontrol controls;
  TCustomAssessmentyearcontrol* control = controls.Add();
  control->SetAssessmentyear(2026);
  control->SetTaxunit("ABC");
  EXPECT_EQ(controls.FindItemPK(2026, "ABCD"), control);
  EXPECT_EQ(controls.FindItemPK(2026, "abc"), nullptr);

  TParcellegals legals;
  TCustomParcellegal* legal = legals.Add();
  legal->SetParcelnbr("P");
  // Add fills the date part of this key with the current day, so no setter is needed before the
  // search.
  EXPECT_EQ(legals.FindItemPK("P", Today), legal);
  EXPECT_EQ(legals.FindItemPK("P", Today + 0.5), nullptr);

  parcels.DeletePK(std::string(30, '1'));
  EXPECT_EQ(parcels.Count(), 0);
  parcels.DeletePK("none");  // nothing to delete, nothing happens
}

TEST_F(RowModelsTest, EventEntryKeyHoldsSixtyFourBits) {
  TSyEvtEntries entries;
  TCustomSyEvtEntry* entry = entries.Add();
  EXPECT_EQ(entry->GetEntryId(), int64_t{-1});
  EXPECT_EQ(entry->GetEntryStamp(), Today);
  EXPECT_EQ(entry->GetEntryUser(), TTestCacheOwner::User);
  EXPECT_EQ(entry->GetEntryProcess(), "{00000000-0000-0000-0000-000000000000}");

  ChangeCounter changes(entries);
  // 2^40 + 5 does not fit 32 bits, and adding 2^33 leaves the low half at 5. A setter comparing 32
  // bits would miss the second change, and the count would stay at 1.
  const int64_t high = (int64_t{1} << 40) + 5;
  entry->SetEntryId(high);
  entry->SetEntryId(high + (int64_t{1} << 33));  // the low 32 bits stay the same
  EXPECT_EQ(changes.Count, 2);
  EXPECT_EQ(entry->GetEntryId(), high + (int64_t{1} << 33));

  TCustomSyEvtEntry* copy = entries.Add();
  // Clone takes the key along too, replacing the temporary one that Add gave; otherwise Equals
  // would fail here.
  copy->Clone(*entry);
  EXPECT_TRUE(copy->Equals(*entry));
  // The two keys now differ by 2^33 only, so Equals has to compare all 64 bits.
  copy->SetEntryId(high);
  EXPECT_FALSE(copy->Equals(*entry));
}

TEST_F(RowModelsTest, FeePaymentKeyIsCurrency) {
  TWgfeepayments payments;
  TCustomWgfeepayment* payment = payments.Add();
  EXPECT_EQ(payment->GetRecordID(), Currency::FromUnits(-1));
  EXPECT_EQ(payment->GetWgfeesrecordid(), NullInteger);
  payment->SetRecordID(Currency::FromRaw(123456789));
  EXPECT_EQ(GetPropValue(*payment, "RecordID").AsCurrency(), Currency::FromRaw(123456789));

  TWgfeepayments mirrored;
  mirrored.SyncCache = true;
  EXPECT_EQ(mirrored.Add()->GetRecordID(), Currency::FromUnits(-3));  // the twin took -2
  EXPECT_EQ(Owner.Working<TWgfeepayments>().GetItem(0)->GetRecordID(), Currency::FromUnits(-3));
}

TEST_F(RowModelsTest, AssignSharesCloneCopiesEqualsNeedsTheSameClass) {
  TParcelnotes notes;
  TCustomParcelnote* source = notes.Add();
  source->SetText("a note");
  TCustomParcelnote* shared = notes.Add();
  shared->Assign(*source);
  EXPECT_EQ(shared->SyncKeyId, source->SyncKeyId);
  source->SetAlert("Y");
  EXPECT_EQ(shared->GetAlert(), "Y");

  TCustomParcelnote* copy = notes.Add();
  copy->Clone(*source);
  EXPECT_NE(copy->SyncKeyId, source->SyncKeyId);
  EXPECT_NE(copy->GetObjectState(), source->GetObjectState());
  EXPECT_TRUE(copy->Equals(*source));

  TParcelnotes baseRows(RowClass<TCustomParcelnote>());
  TCustomParcelnote* base = baseRows.Add();
  // Clone works between two classes of one family; Equals then fails on the class alone, as the
  // values are the same.
  base->Clone(*source);
  EXPECT_FALSE(base->Equals(*source)) << "a TCustomParcelnote never equals a TDefaultParcelnote";

  TParcels parcels;
  TCustomParcel* parcel = parcels.Add();
  copy->Assign(*parcel);  // another family: nothing happens
  copy->Clone(*parcel);
  EXPECT_TRUE(copy->Equals(*source));
}

TEST_F(RowModelsTest, TypedCollectionExtras) {
  TParcellevyxs levies;
  EXPECT_EQ(levies.Add()->GetCollection(), &levies);
  TDefaultParceldistrict loose;
  EXPECT_EQ(loose.GetCollection(), nullptr);
  // A plain collection can hold the row, but it is not the row's typed collection, so asking for
  // it throws. A row in no collection answers null instead.
  TCustomModels untyped(RowClass<TDefaultParcellevyx>());
  auto* stray = static_cast<TCustomParcellevyx*>(untyped.Add());
  EXPECT_THROW(stray->GetCollection(), std::bad_cast);
  auto exemptions = TTaxesexemptions::CreateWithBaseRows();
  // typeid of a reference to a polymorphic object gives its run-time class, so this checks that
  // the row is exactly the base class and not one derived from it.
  const TCustomTaxesexemption& exemption = *exemptions->Add();
  EXPECT_EQ(typeid(exemption), typeid(TCustomTaxesexemption));
}

TEST_F(RowModelsTest, RowsOfAnotherClassNeverJoin) {
  TParcelnotes notes(RowClass<TDefaultParcel>());
  EXPECT_THROW(notes.Add(), std::bad_cast);
  EXPECT_THROW(notes.Insert(0), std::bad_cast);
  EXPECT_THROW(notes.CreateItem(), std::bad_cast);
  // The failed calls must leave no row behind, in the collection or in its index; -1 is the first
  // key a successful Add would have drawn.
  EXPECT_EQ(notes.Count(), 0);
  EXPECT_EQ(notes.FindKey(KeyText(int32_t{-1})), nullptr);
}

// Uses plain TEST and no owner, so nothing supplies a user or a counter. Add on parcels still
// works and leaves the user empty, while notes need a number and throw.
TEST(RowModelsWithoutStorage, TemporaryKeysNeedAStorage) {
  TParcels parcels;
  EXPECT_EQ(parcels.Add()->GetLastedituser(), "");
  TParcelnotes notes;
  EXPECT_THROW(notes.Add(), std::logic_error);
}

}  // namespace
