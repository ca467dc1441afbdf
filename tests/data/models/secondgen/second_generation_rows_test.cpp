/*
 * Checks the behaviour that table and view rows share, using a few families as examples: defaults
 * at creation, setters that cut and report, shared against copied state, comparison, key search,
 * validation and class checks. A new row takes its user and clock from the owner that the fixture
 * installs, so a test that wants another user sets it before making the row. Rows report to their
 * collection, whose two handlers CollectionEvents records. Whether a recorder is attached before
 * or after Add decides whether the reports of the defaults are counted.
 */
#include <gtest/gtest.h>

#include "data/models/all_table_rows.h"
#include "ground/values/null_values.h"

#include <any>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/models/prefixed_tables/qv_sysoptions.h"
#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/views/view_assessmentyearcontrol.h"
#include "data/models/views/view_distinctstreets.h"
#include "data/models/views/view_taxbills.h"
#include "data/models/views/view_taxbills_denials.h"
#include "row_defaults_fixture.h"

namespace {

// What a collection reported, in order: "change" or "new", with the row.
struct CollectionEvents {
  // Both handlers capture this, so a copy of the recorder would stay empty while the original goes
  // on collecting, and no row may report after the recorder is gone.
  explicit CollectionEvents(TCustomModels& collection) {
    collection.OnChangeItem = [this](TCustomModels&, TCustomModel* row) { events.push_back({"change", row}); };
    collection.OnNewItem = [this](TCustomModels&, TCustomModel* row) { events.push_back({"new", row}); };
  }
  int Changes() const {
    int count = 0;
    // The comparison adds 1 for a "change" and 0 for a "new".
    for (const auto& event : events) count += event.kind == "change";
    return count;
  }
  struct Event {
    std::string kind;
    TCustomModel* row;
  };
  std::vector<Event> events;
};

// A business subclass of the contact row, as the tax rules make one.
class TContactProbe : public TCustomQvContact {
 public:
  // Assign must reach this override; the sharing test expects one call in total after Add and
  // Assign.
  void DataInitialized() override { ++initialized; }
  int initialized = 0;
};

const TCustomModel* LineObject(const TStringList& lines, int index) {
  // any_cast matches the exact type, so a line stored with a pointer to a derived row class would
  // throw here instead of being converted.
  return std::any_cast<const TCustomModel*>(lines.Objects(index));
}

class SecondGenerationRowsTest : public RowDefaultsTest {};

TEST_F(SecondGenerationRowsTest, NewContactReportsItsThreeDefaultsBeforeItIsNew) {
  // Five characters more than the column holds, so the default user must come back cut from 35 to
  // 30.
  owner.User = std::string(35, 'u');
  TQvContacts contacts;
  CollectionEvents seen(contacts);
  TCustomQvContact* contact = contacts.Add();

  // Stops the test on a wrong count, because the lines below index events 0 to 3.
  ASSERT_EQ(seen.events.size(), 4u);
  for (int index = 0; index < 3; ++index) EXPECT_EQ(seen.events[index].kind, "change");
  EXPECT_EQ(seen.events[3].kind, "new");
  EXPECT_EQ(seen.events[3].row, contact);
  EXPECT_EQ(contact->GetAsofdate(), owner.Clock);
  EXPECT_EQ(contact->GetLasteditdate(), owner.Clock);
  EXPECT_EQ(contact->GetLastedituser(), std::string(30, 'u'));

  // Equals also needs the same class, so this shows too that the collection makes
  // TDefaultQvContact rows when no class is given.
  TDefaultQvContact expected;
  expected.SetAsofdate(owner.Clock);
  expected.SetLasteditdate(owner.Clock);
  expected.SetLastedituser(std::string(30, 'u'));
  EXPECT_TRUE(contact->Equals(expected)) << "every other column starts empty or 0";
}

TEST_F(SecondGenerationRowsTest, DefaultsEqualToTheEmptyValueReportNothing) {
  owner.User = "";
  TViewTaxbillsDenials denials;
  // Attached before Add, so the count below is that of the defaults alone.
  CollectionEvents seen(denials);
  TCustomViewTaxbillsDenial* denial = denials.Add();
  // Lasteditdate and Amnesty "D" change the row; an empty user and the three
  // zero amounts do not.
  EXPECT_EQ(seen.Changes(), 2);
  EXPECT_EQ(denial->GetAmnesty(), "D");
  EXPECT_EQ(denial->GetPenaltypaid(), Currency());
}

// Each setter compares the given value with the kept one and, when they
// differ, stores it as its column keeps it and reports a change: a text cut
// from a column of four or more characters, or a date with a time of day,
// reports again each time it is set; a text cut to a column of up to three
// characters is compared cut.
TEST_F(SecondGenerationRowsTest, SettersCompareTheGivenValueWithTheKeptOne) {
  // changesFirst is the number of reports from the first call of set, changesAgain the number that
  // a second call with the same value adds.
  struct Case {
    const char* what;
    // Plain function pointers are enough because the lambdas capture nothing; a case that needs
    // outside data could not be written this way.
    void (*set)(TCustomViewTaxbillsDenial&);
    bool (*holds)(const TCustomViewTaxbillsDenial&);
    int changesFirst;
    int changesAgain;
  };
  // With 30 characters given and 25 kept, the second call compares 30 with 25 and reports again,
  // hence 1 and 1. "2019" is cut to "201" before it is compared, hence 1 and 0. The day 45000.75
  // is kept as 45000.0 and so differs again, while -1.25 becomes -1.0, where rounding down would
  // give -2.0.
  const Case cases[] = {
      {"text 25 cut", [](auto& r) { r.SetParcelnbr(std::string(30, 'p')); },
       [](const auto& r) { return r.GetParcelnbr() == std::string(25, 'p'); }, 1, 1},
      {"text 3 cut", [](auto& r) { r.SetTaxperiod("2019"); }, [](const auto& r) { return r.GetTaxperiod() == "201"; },
       1, 0},
      {"text case counts", [](auto& r) { r.SetDeniedby("c"); }, [](const auto& r) { return r.GetDeniedby() == "c"; }, 1,
       0},
      {"memo kept whole", [](auto& r) { r.SetComments(std::string(500, 'm')); },
       [](const auto& r) { return r.GetComments().size() == 500; }, 1, 0},
      {"date keeps the day", [](auto& r) { r.SetDenialdate(45000.75); },
       [](const auto& r) { return r.GetDenialdate() == 45000.0; }, 1, 1},
      {"date before 1899 truncates toward zero", [](auto& r) { r.SetEndofgrace(-1.25); },
       [](const auto& r) { return r.GetEndofgrace() == -1.0; }, 1, 1},
      {"NULL date unchanged", [](auto& r) { r.SetDescasofdate(NullDate); },
       [](const auto& r) { return r.GetDescasofdate() == NullDate; }, 1, 0},
      {"date-time keeps the time", [](auto& r) { r.SetLasteditdate(45000.75); },
       [](const auto& r) { return r.GetLasteditdate() == 45000.75; }, 1, 0},
      {"16-bit", [](auto& r) { r.SetTaxexemptionidCurrent(int16_t{-32768}); },
       [](const auto& r) { return r.GetTaxexemptionidCurrent() == -32768; }, 1, 0},
      {"currency four decimals", [](auto& r) { r.SetHomesteadpercentCurrent(Currency::FromRaw(123456)); },
       [](const auto& r) { return r.GetHomesteadpercentCurrent() == Currency::FromRaw(123456); }, 1, 0},
      {"the value already held", [](auto& r) { r.SetAmnesty("D"); },
       [](const auto& r) { return r.GetAmnesty() == "D"; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh collection for each case, so that no value set by an earlier case can turn a change
    // into a repeat.
    TViewTaxbillsDenials denials;
    TCustomViewTaxbillsDenial* denial = denials.Add();
    // Attached after Add, which leaves the reports of the row's defaults out of the counts.
    CollectionEvents seen(denials);
    c.set(*denial);
    EXPECT_TRUE(c.holds(*denial));
    EXPECT_EQ(seen.Changes(), c.changesFirst);
    c.set(*denial);
    // The recorder is not reset between the two calls, so the expected number is the sum of both.
    EXPECT_EQ(seen.Changes(), c.changesFirst + c.changesAgain);
  }
}

TEST_F(SecondGenerationRowsTest, TextZeroColumnStaysEmptyAndNeverReports) {
  TViewDistinctstreets streets;
  TCustomViewDistinctstreet* street = streets.Add();
  CollectionEvents seen(streets);
  // With room for no characters, the text is cut to nothing before the comparison and equals what
  // the column already holds.
  street->SetQuadrant("NW");
  EXPECT_EQ(street->GetQuadrant(), "");
  EXPECT_EQ(seen.Changes(), 0);
}

TEST_F(SecondGenerationRowsTest, AssignSharesTheStateCloneCopiesTheValues) {
  TQvContacts contacts;
  TCustomQvContact* a = contacts.Add();
  auto* b = static_cast<TContactProbe*>(nullptr);
  // The row class given here is what Add creates, which makes the downcast on the next line valid.
  TQvContacts probes(RowClass<TContactProbe>());
  b = static_cast<TContactProbe*>(probes.Add());
  CollectionEvents probeEvents(probes);

  b->Assign(*a);
  EXPECT_EQ(b->initialized, 1);
  // The same pointer, not equal contents: from here on both rows read and write one state.
  EXPECT_EQ(b->GetObjectState(), a->GetObjectState());
  a->SetCity("Lansing");
  EXPECT_EQ(b->GetCity(), "Lansing");
  EXPECT_EQ(probeEvents.Changes(), 0) << "a change through A does not reach B's collection";

  TDefaultQvContact copy;
  // Clone fills the state the copy already has, so the later change to "Detroit" does not show in
  // it.
  copy.Clone(*a);
  EXPECT_EQ(copy.GetCity(), "Lansing");
  EXPECT_NE(copy.GetObjectState(), a->GetObjectState());
  a->SetCity("Detroit");
  EXPECT_EQ(copy.GetCity(), "Lansing");

  // A row of another family is ignored by both.
  TDefaultQvSysoption option;
  // The option is given a value of its own, so that a wrong copy would have something to bring
  // over.
  option.SetOptionname("SYS.X");
  copy.Assign(option);
  copy.Clone(option);
  EXPECT_EQ(copy.GetCity(), "Lansing");

  // A row whose state was dropped starts over with an empty one.
  copy.SetObjectState(nullptr);
  // Fatal if null, since the check after it reads a column of the fresh state.
  ASSERT_NE(copy.GetObjectState(), nullptr);
  EXPECT_EQ(copy.GetCity(), "");
}

TEST_F(SecondGenerationRowsTest, CloneReportsEachColumnThatChanged) {
  TQvContacts contacts;
  TCustomQvContact* source = contacts.Add();
  source->SetCity("Lansing");
  source->SetZipcode("48933");
  TQvContacts targets;
  TCustomQvContact* target = targets.Add();
  CollectionEvents seen(targets);
  // The fixture's clock and user stand still, so both rows were born with the same defaults and
  // just City and Zipcode differ.
  target->Clone(*source);
  EXPECT_EQ(seen.Changes(), 2) << "the defaults are equal already";
  EXPECT_TRUE(target->Equals(*source));
}

TEST_F(SecondGenerationRowsTest, EqualsNeedsTheSameClassAndEveryColumn) {
  TDefaultQvContact a;
  TDefaultQvContact b;
  TContactProbe business;
  // The casts give the three pointers one common type, which the braced list needs for the loop to
  // deduce it.
  for (TCustomQvContact* row : {static_cast<TCustomQvContact*>(&a), static_cast<TCustomQvContact*>(&b),
                                static_cast<TCustomQvContact*>(&business)}) {
    row->SetEmail("clerk@county.example");
    row->SetSortnameSoundex(512);
  }
  EXPECT_TRUE(a.Equals(a));
  EXPECT_TRUE(a.Equals(b)) << "separate states, equal values";
  // The probe holds the same values as the other two, so the class alone must make the difference.
  // Both directions are tried because a check in one class could accept what the other refuses.
  EXPECT_FALSE(a.Equals(business));
  EXPECT_FALSE(business.Equals(a));
  // One letter changes its case and nothing else, so the comparison of texts must be exact.
  b.SetEmail("Clerk@county.example");
  EXPECT_FALSE(a.Equals(b));
}

TEST_F(SecondGenerationRowsTest, SysoptionFindItemPKCutsTheKeyAndComparesExactly) {
  const std::string fifty(50, 'K');
  TQvSysoptions options;
  options.Add()->SetOptionname("SYS.TAXYEAR");
  TCustomQvSysoption* first = options.Add();
  first->SetOptionname(fifty);
  TCustomQvSysoption* second = options.Add();
  second->SetOptionname(fifty);

  // The key of 60 characters is cut to 50 and then matches two rows; the one added first is
  // returned.
  EXPECT_EQ(options.FindItemPK(fifty + std::string(10, 'x')), first);
  EXPECT_EQ(options.FindItemPK("SYS.TAXYEAR"), options.GetItem(0));
  EXPECT_EQ(options.FindItemPK("sys.taxyear"), nullptr);
  // Twelve characters fit the column, so the trailing blank is not cut away and counts in the
  // comparison.
  EXPECT_EQ(options.FindItemPK("SYS.TAXYEAR "), nullptr);
  EXPECT_EQ(TQvSysoptions().FindItemPK("SYS.TAXYEAR"), nullptr);

  auto baseRows = TQvSysoptions::CreateWithBaseRows();
  // typeid of the dereferenced pointer gives the class the row really has, so a subclass such as
  // the usual default row would fail here.
  EXPECT_EQ(typeid(*baseRows->Add()), typeid(TCustomQvSysoption));
}

TEST_F(SecondGenerationRowsTest, AssessmentYearFindItemPKMatchesYearThenCutUnit) {
  TViewAssessmentyearcontrol years;
  EXPECT_EQ(years.FindItemPK(2024, "012"), nullptr);
  TCustomViewAssessmentyearcontrol* older = years.Add();
  older->SetAssessmentyear(2023);
  older->SetTaxunit("012");
  TCustomViewAssessmentyearcontrol* current = years.Add();
  current->SetAssessmentyear(2024);
  current->SetTaxunit("012");

  // "0123" is cut to "012" before the search. The older row has the same unit, so the year must
  // decide between them.
  EXPECT_EQ(years.FindItemPK(2024, "0123"), current);
  EXPECT_EQ(years.FindItemPK(2023, "012"), older);
  EXPECT_EQ(years.FindItemPK(2025, "012"), nullptr);
  // A shorter key is not taken as a prefix: "01" does not find "012".
  EXPECT_EQ(years.FindItemPK(2024, "01"), nullptr);

  auto baseRows = TViewAssessmentyearcontrol::CreateWithBaseRows();
  EXPECT_EQ(typeid(*baseRows->Add()), typeid(TCustomViewAssessmentyearcontrol));
}

TEST_F(SecondGenerationRowsTest, NewDenialFailsValidationInColumnOrder) {
  TViewTaxbillsDenials denials;
  TCustomViewTaxbillsDenial* denial = denials.Add();
  TStringList messages;
  // Validate has to empty the list first; a line left in it would make seven messages instead of
  // six.
  messages.Add("left from before");

  EXPECT_FALSE(denial->Validate(&messages));
  // Amnesty is missing here because its default "D" is already an allowed value.
  const std::vector<std::string> expected = {
      "'' is not in the list of allowed Deniedby values.",
      "'' is not in the list of allowed Reasonownernotmires values.",
      "'' is not in the list of allowed Reasonnotprincipalres values.",
      "'' is not in the list of allowed Reasonpersonnotowner values.",
      "'' is not in the list of allowed Reasonother values.",
      "'' is not in the list of allowed Basepioverrideyn values.",
  };
  // Guards the index into expected, which has exactly six entries.
  ASSERT_EQ(messages.Count(), static_cast<int>(expected.size()));
  for (int line = 0; line < messages.Count(); ++line) {
    EXPECT_EQ(messages[line], expected[line]);
    EXPECT_EQ(LineObject(messages, line), denial);
  }

  denial->SetDeniedby("T");
  denial->SetReasonownernotmires("N");
  denial->SetReasonnotprincipalres("Y");
  denial->SetReasonpersonnotowner("N");
  denial->SetReasonother("N");
  denial->SetBasepioverrideyn("Y");
  EXPECT_TRUE(denial->Validate(&messages));
  EXPECT_EQ(messages.Count(), 0);
  // The list is optional: with a null pointer the caller gets the verdict alone.
  EXPECT_TRUE(denial->Validate(nullptr));

  // The allowed values are compared with case, so "d" fails where the default "D" passed.
  denial->SetAmnesty("d");
  EXPECT_FALSE(denial->Validate(&messages));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0], "'d' is not in the list of allowed Amnesty values.");
}

TEST_F(SecondGenerationRowsTest, ContactValidatesWithoutMessages) {
  TDefaultQvContact contact;
  // Even this odd state must pass, and the old message must still be removed from the list.
  contact.SetState("??");
  TStringList messages;
  messages.Add("left from before");
  EXPECT_TRUE(contact.Validate(&messages));
  EXPECT_EQ(messages.Count(), 0);
}

TEST_F(SecondGenerationRowsTest, KeyExposingRowsGiveTheirFirstColumnThroughTheirGetter) {
  TQvTaxbillParcelOwners owners;
  TCustomQvTaxbillParcelOwner* owner = owners.Add();
  owner->SetTaxbillid(1234);
  TDefaultQvTaxbillParcelOwner sharing;
  // The second row shares the owner's state, so its key follows the owner's column from 1234 to
  // 99.
  sharing.Assign(*owner);
  // Goes through TCustomModel first, so the interface is looked up on the row's real class as it
  // is for code that knows just the base type.
  auto* exposed = dynamic_cast<IQorExposePK*>(static_cast<TCustomModel*>(&sharing));
  ASSERT_NE(exposed, nullptr);
  EXPECT_EQ(exposed->GetPKValue(), 1234);
  owner->SetTaxbillid(99);
  EXPECT_EQ(exposed->GetPKValue(), 99);

  TDefaultQvContact contact;
  EXPECT_EQ(dynamic_cast<IQorExposePK*>(static_cast<TCustomModel*>(&contact)), nullptr);

  // A subclass's getter is the one asked.
  class TOverridden : public TCustomViewTaxbillsDenial {
   public:
    TSysidDomain GetTaxbillid() const override { return 7; }
  } overridden;
  // The column was not set to 7, so the key can only have come through the virtual getter.
  EXPECT_EQ(overridden.GetPKValue(), 7);
}

TEST_F(SecondGenerationRowsTest, CollectionsAndGetCollectionRefuseRowsOfAnotherClass) {
  TDefaultViewTaxbillsDenial loose;
  EXPECT_EQ(loose.GetCollection(), nullptr);

  TViewTaxbillsDenials denials;
  EXPECT_EQ(denials.Add()->GetCollection(), &denials);

  TCustomModels untyped(RowClass<TDefaultViewTaxbillsDenial>());
  auto* stray = static_cast<TCustomViewTaxbillsDenial*>(untyped.Add());
  // The row itself is of the right class, but the collection it sits in is not, and GetCollection
  // refuses to return it as one.
  EXPECT_THROW(stray->GetCollection(), std::bad_cast);

  // Building the collection with a foreign row class succeeds; the mismatch shows when a row is
  // added.
  TViewTaxbillsDenials wrongRows(RowClass<TDefaultViewTaxbill>());
  EXPECT_THROW(wrongRows.Add(), std::bad_cast);
  // Reading by index must give the same error as adding, so a foreign row does not get out by this
  // way either.
  EXPECT_THROW(wrongRows.GetItem(0), std::bad_cast);
}

TEST_F(SecondGenerationRowsTest, ARowMadeOutsideACollectionHasItsDefaults) {
  TDefaultQvContact contact;
  // The defaults are set when the row is constructed, so no collection is needed for them.
  EXPECT_EQ(contact.GetAsofdate(), owner.Clock);
  EXPECT_EQ(contact.GetLastedituser(), "CLERK");
  TDefaultViewTaxbillsDenial denial;
  EXPECT_EQ(denial.GetAmnesty(), "D");

  TDefaultParcelnote note;
  EXPECT_EQ(note.GetTaxyear(), NullInteger) << "a NULL default, not 0";
  EXPECT_EQ(note.GetSourceapp(), "JX");
  EXPECT_EQ(note.GetIssecureyn(), "N");
  EXPECT_EQ(note.GetCreateuser(), "CLERK");
  TStringList messages;
  // The verdict is ignored because other columns may well be refused; the loop just makes sure
  // that the default "JX" is not.
  note.Validate(&messages);
  for (int line = 0; line < messages.Count(); ++line) {
    EXPECT_EQ(messages.Strings(line).find("Sourceapp"), std::string::npos) << messages.Strings(line);
  }
}

}  // namespace
