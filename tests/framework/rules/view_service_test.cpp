/*
 * Tests how a view service walks over the page of a search and keeps business rules for the row it
 * stands on. Page builds a new list of rows and puts it into the shared search, which plays the
 * part of a loaded or refreshed page; moving the service then asks GenerateBusinessRules for rules
 * over the current row. The plain service and the list service run through the same template, so
 * their differences show: the list service finds rows by key and keeps its rules while the key at
 * its position stays the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/qor_expose_pk.h"
#include "data/models/rows/parcelnotes.h"
#include "foundation/services/model/custom_models.h"
#include "framework/rules/binding_manager.h"
#include "framework/rules/business_rules.h"
#include "framework/rules/qor_search.h"
#include "framework/rules/view_service.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"

namespace {

// A note that gives its record id as its key.
class TKeyedNote : public TDefaultParcelnote, public IQorExposePK {
 public:
  int32_t GetPKValue() const override { return GetRecordID(); }
};

// Rules over a page row, or over a new row of their own.
class TNoteRules : public TQORBusinessRules {
 public:
  explicit TNoteRules(TCustomModel* row, int generation) : TQORBusinessRules(row), Generation(generation) {}
  // The base is given the raw pointer before FOwn takes over the row. Moving the unique_ptr
  // changes the owner but not the address, so the base's pointer stays good.
  explicit TNoteRules(std::unique_ptr<TKeyedNote> own, int generation)
      : TQORBusinessRules(own.get()), Generation(generation), FOwn(std::move(own)) {}
  void Validate() override { ++Validations; }
  void Delete() override {}
  void AfterInsert() override { Note().SetParcelnbr("NEW"); }
  TCustomParcelnote& Note() const { return static_cast<TCustomParcelnote&>(*GetData()); }

  const int Generation;
  int Validations = 0;

 private:
  std::unique_ptr<TKeyedNote> FOwn;
};

template <class Base>
class TNoteService : public Base {
 public:
  using Base::Base;
  // Without a model the rules own a fresh row. Built rises with each set made, so a changed
  // Generation shows that rules were rebuilt; a refused row throws before it is counted.
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override {
    if (model && static_cast<TCustomParcelnote*>(model)->GetParcelnbr() == "BAD")
      throw std::runtime_error("refused row");
    if (model) return std::make_unique<TNoteRules>(model, ++Built);
    return std::make_unique<TNoteRules>(std::make_unique<TKeyedNote>(), ++Built);
  }
  int Built = 0;
};

class ViewServiceTest : public ::testing::Test {
 protected:
  TCustomModels* Page(std::vector<std::pair<int, std::string>> rows) {
    // Earlier pages stay alive until the fixture ends, since rules built over their rows may still
    // be in use.
    pages.push_back(std::make_unique<TCustomModels>([] { return std::make_unique<TKeyedNote>(); }));
    for (const auto& [key, parcel] : rows) {
      auto* note = static_cast<TCustomParcelnote*>(pages.back()->Add());
      note->SetRecordID(key);
      note->SetParcelnbr(parcel);
    }
    search.Models = pages.back().get();
    return search.Models;
  }
  static TNoteRules* Rules(const TQORViewService& service) {
    return static_cast<TNoteRules*>(service.GetBusinessRules());
  }

  TQORSearch search;
  std::vector<std::unique_ptr<TCustomModels>> pages;
};

TEST_F(ViewServiceTest, MovesOverThePageAndOffItsEnds) {
  TNoteService<TQORViewService> service(search);
  Page({});
  service.First();
  EXPECT_EQ(service.Position(), -1);
  EXPECT_TRUE(service.GetEOF());
  EXPECT_TRUE(service.GetIsEmpty());
  EXPECT_EQ(service.GetCurrentItem(), nullptr);

  Page({{1, "A"}, {2, "B"}});
  service.Last();
  ASSERT_FALSE(service.GetIsEmpty());
  EXPECT_EQ(Rules(service)->GetData(), search.Models->GetItem(1));
  // Leaving the last row gives -1, not 2, the same position as on an empty page.
  service.Next();
  EXPECT_EQ(service.Position(), -1);
  EXPECT_TRUE(service.GetEOF());
  EXPECT_TRUE(service.GetIsEmpty());
}

TEST_F(ViewServiceTest, InsertOnAnEmptyPageMakesAOneRowPage) {
  TNoteService<TQORViewService> plain(search);
  TNoteService<TQorViewListViewService> listed(search);
  // Each service gets its own empty page. After the loop search.Models is still the page of
  // listed, which the checks below rely on.
  for (TQORViewService* service : std::initializer_list<TQORViewService*>{&plain, &listed}) {
    TCustomModels* page = Page({});
    service->Insert();
    EXPECT_EQ(page->Count(), 1);
    EXPECT_EQ(service->Position(), 0);
    EXPECT_FALSE(service->GetEOF());
    EXPECT_TRUE(service->Inserting());
    ASSERT_FALSE(service->GetIsEmpty());
    Rules(*service)->Note().SetParcelnbr("TYPED");
    EXPECT_EQ(static_cast<TCustomParcelnote*>(page->GetItem(0))->GetParcelnbr(), "TYPED")
        << "the page row shows the new row's values";
  }
  EXPECT_EQ(Rules(listed)->Note().GetParcelnbr(), "TYPED");
  EXPECT_NE(Rules(listed)->GetData(), search.Models->GetItem(0)) << "the list service's rules keep their own row";
}

TEST_F(ViewServiceTest, ListServiceKeepsRulesAndEditsOnTheSameKey) {
  TNoteService<TQorViewListViewService> service(search);
  TQORBindingManager binder;
  service.SetRelatedBinder(&binder);
  Page({{1, "A"}, {2, "B"}, {3, "C"}});
  service.SetPos(1);
  const int first = Rules(service)->Generation;
  Rules(service)->Note().SetText("pending");
  service.SetPos(1);
  EXPECT_EQ(Rules(service)->Generation, first);

  // Position 1 holds key 2 on both pages, so neither the rules nor the unsaved text are thrown
  // away, although the row object is another one.
  Page({{7, "X"}, {2, "B"}, {9, "Z"}});  // a refreshed page, the same key at the position
  service.SetPos(1);
  EXPECT_EQ(Rules(service)->Generation, first);
  EXPECT_EQ(Rules(service)->Note().GetText(), "pending");
  ASSERT_EQ(binder.BusinessRules().size(), 1u);

  // Position 0 has key 7, so the rules for key 2 are dropped and made anew on the way back.
  service.SetPos(0);
  service.SetPos(1);
  EXPECT_NE(Rules(service)->Generation, first) << "moving away and back rebuilds";
  EXPECT_EQ(binder.BusinessRules(), std::vector<TQORCustomBindableBusinessRules*>{Rules(service)});
  service.Next();
  service.Next();
  EXPECT_TRUE(service.GetIsEmpty());
  EXPECT_TRUE(binder.BusinessRules().empty());
}

TEST_F(ViewServiceTest, FindMovesByEqualsOrByKey) {
  TNoteService<TQORViewService> plain(search);
  TNoteService<TQorViewListViewService> listed(search);
  TCustomModels* page = Page({{1, "A"}, {2, "B"}, {3, "C"}});
  TKeyedNote wanted;
  // The copy takes over record id 3, so a changed parcel breaks the whole-row comparison but not
  // the search by key.
  wanted.Clone(*page->GetItem(2));
  wanted.SetParcelnbr("other");
  EXPECT_TRUE(listed.Find(wanted));
  EXPECT_EQ(listed.Position(), 2);
  EXPECT_FALSE(plain.Find(wanted)) << "the plain service compares whole rows";
  wanted.SetParcelnbr("C");
  EXPECT_TRUE(plain.Find(wanted));
  EXPECT_EQ(plain.Position(), 2);

  TDefaultParcelnote keyless;
  try {
    listed.Find(keyless);
    FAIL();
  } catch (const EAssertionFailed& error) {
    EXPECT_EQ(std::string(error.what()),
              std::string(keyless.PropTable().ClassName()) + " must implement IQorExposePK interface");
  }
}

TEST_F(ViewServiceTest, QuestionsReachTheServicesHandler) {
  TNoteService<TQORViewService> service(search);
  // No handler is set yet, and the answer is then 0.
  EXPECT_EQ(service.DoAskQuestion("Save?", {}), 0);
  Page({{1, "A"}});
  service.First();
  TQORCustomBusinessRules* asked = nullptr;
  service.OnAskQuestion = [&](TQORCustomBusinessRules* sender, const std::string& question, TMsgDlgButtons,
                              int& answer) {
    asked = sender;
    answer = question == "Save?" ? 6 : 7;
  };
  EXPECT_EQ(Rules(service)->DoAskQuestion("Save?", {}), 6);
  EXPECT_EQ(asked, service.GetBusinessRules());
  // Asked through the service itself, the question has no rules as its sender, so the handler gets
  // null.
  EXPECT_EQ(service.DoAskQuestion("Other?", {}), 7);
  EXPECT_EQ(asked, nullptr);
  service.Validate();
  EXPECT_EQ(Rules(service)->Validations, 1);
}

TEST_F(ViewServiceTest, RefusedRowLeavesNoRules) {
  TNoteService<TQorViewListViewService> service(search);
  Page({{1, "A"}, {2, "BAD"}});
  service.First();
  EXPECT_THROW(service.Next(), std::runtime_error);
  // The position has already moved when the rules are built, and it stays on the refused row.
  EXPECT_EQ(service.Position(), 1);
  EXPECT_TRUE(service.GetIsEmpty());
  service.First();
  EXPECT_FALSE(service.GetIsEmpty()) << "the service is still usable";
}

}  // namespace
