/*
 * Exercises a roll-up screen over notes in which a list and two detail views work on the same
 * rows. A view service follows the current row of the page, and a second, bound service supplies
 * the rules that the visible view is bound to. Both share one search, and reading a page frees its
 * rows, so the tests watch that the bound rules are dropped or moved to a row of the new page. The
 * usual path is Open, then ShowDetail, then an action of the form, after which BoundRow is
 * compared with the view service's row or with the page.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/models/qor_expose_pk.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/table_models.h"
#include "data/storage/storage.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/model/custom_models.h"
#include "framework/rules/binding_manager.h"
#include "framework/rules/business_rules.h"
#include "framework/screens/list_view.h"
#include "framework/screens/ui_frame.h"
#include "framework/screens/view_business_rollup_form.h"
#include "support/framework/screens/note_rollup_fixture.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// A note that gives its record id as its key, as the bound service needs.
class TKeyedViewNote : public TDefaultParcelnote, public IQorExposePK {
 public:
  int32_t GetPKValue() const override { return GetRecordID(); }
};

// Rules over a page row, or over a new keyed row of their own.
class TKeyedNoteRules : public TQORBusinessRules {
 public:
  explicit TKeyedNoteRules(TCustomModel* row) : TQORBusinessRules(row) {}
  // The base class is built before FOwn, so it reads the pointer while own still holds it; the
  // move then changes the owner but not the address.
  explicit TKeyedNoteRules(std::unique_ptr<TKeyedViewNote> own) : TQORBusinessRules(own.get()), FOwn(std::move(own)) {}
  void Validate() override {
    // The data must be a parcel note for this cast. A single text, "refused", fails the check,
    // which gives the save test a way to choose the outcome.
    if (static_cast<TCustomParcelnote*>(GetData())->GetText() == "refused")
      GetValidateErrors().Add("The note is refused");
  }
  void Delete() override {}

 private:
  std::unique_ptr<TKeyedViewNote> FOwn;
};

// The bound service over the notes: keyed rules that accept everything.
class TBoundNoteService : public TQorViewListViewService {
 public:
  using TQorViewListViewService::TQorViewListViewService;
  // With a row of the page the rules work on that very object. Without one, as for an insert, they
  // get a new note of their own that is not on the page.
  std::unique_ptr<TQORBusinessRules> GenerateBusinessRules(TCustomModel* model) override {
    if (model) return std::make_unique<TKeyedNoteRules>(model);
    return std::make_unique<TKeyedNoteRules>(std::make_unique<TKeyedViewNote>());
  }
};

// A note view: one text box bound to the note's text.
class TNoteView : public TQORUIFrame {
 public:
  explicit TNoteView(QWidget* parent) : TQORUIFrame(parent) {
    edtText = new QLineEdit(this);
    // The name joins the edit to the note's Text property: the prefix edt is cut off.
    edtText->setObjectName("edtText");
    (new QVBoxLayout(this))->addWidget(edtText);
  }
  QLineEdit* edtText;
};

// The notes screen with two detail views over the bound service.
class TViewNotesForm : public TQorViewBusinessRollupForm {
 public:
  explicit TViewNotesForm(TStorage& storage) : FStorage(storage) {
    for (int i = 0; i < 2; ++i) {
      Views.push_back(new TNoteView(this));
      // Puts the views at positions 2 and 3 of the layout that the base form has built, which has
      // to be a vertical box for this cast.
      static_cast<QVBoxLayout*>(layout())->insertWidget(2 + i, Views.back());
    }
    // Called here because a call from the base constructor would not reach the override below, and
    // because the set-up needs FStorage and the views.
    SetupBusinessObjects();
  }

  void SetupBusinessObjects() override {
    TQorViewBusinessRollupForm::SetupBusinessObjects();
    // Both services take a reference to the search, so they are made before it is handed over;
    // afterwards this pointer is empty. The references stay good because the move passes on
    // ownership without moving the object.
    auto search = MakeNoteSearch(FStorage, Probe);
    auto service = std::make_unique<TNoteService>(*search);
    auto bound = std::make_unique<TBoundNoteService>(*search);
    SetBusinessObjects(std::move(search), std::move(service));
    SetBindToViewService(std::move(bound));
  }
  QWidget* GetCurrentView() const override { return Views[Current]; }
  // Null for an index past the last view is what marks a view as unknown.
  QWidget* GetViewByIndex(int index) const override {
    return index < static_cast<int>(Views.size()) ? Views[index] : nullptr;
  }
  // Keeps a record of the picks, so a test can tell a click that did nothing from one that chose
  // the same view again.
  void SelectView(int index) override {
    Current = index;
    Selected.push_back(index);
  }
  void DisplayItemInList(QTreeWidgetItem* item) override {
    const auto* note = static_cast<const TCustomParcelnote*>(ItemRow(item));
    item->setText(0, QString::fromStdString(note->GetParcelnbr()));
    item->setText(1, QString::number(note->GetRecordID()));
  }
  // Fields and properties name the same sort keys in the same order, the first with its direction
  // for the query. Columns other than 0 leave both strings as they came.
  void FieldAndPropertyForColumn(int column, std::string& fields, std::string& properties) override {
    if (column == 0) fields = "parcelnbr,taxyear desc", properties = "Parcelnbr,Taxyear";
  }
  void ReloadDataIntoObjects() override { DoFilter(); }
  // Counts instead of writing, so the count tells whether a save got as far as the storage.
  void InternalApplyUpdates() override { ++Applied; }
  void InternalCancelUpdates() override { FStorage.CancelUpdates(); }
  int ScreenWidth() const override { return 1024; }

  // Null means that the bound service has no rules, as after a page read.
  TCustomModel* BoundRow() const {
    TQORBusinessRules* rules = BindToViewService()->GetBusinessRules();
    return rules ? static_cast<TCustomModel*>(rules->GetData()) : nullptr;
  }
  // Compares addresses, not keys: a row counts as on the page just when it is the same object.
  bool OnPage(const TCustomModel* row) const {
    for (int i = 0; i < Search()->Models->Count(); ++i)
      if (Search()->Models->GetItem(i) == row) return true;
    return false;
  }
  // The binder lists interface pointers, whose address may differ from that of the widget, so the
  // view is cast before the search.
  bool Bound(QWidget* view) {
    const auto& uis = GetBinder().UIs();
    return std::find(uis.begin(), uis.end(), dynamic_cast<IQorBindToBR*>(view)) != uis.end();
  }

  std::vector<TNoteView*> Views;
  int Current = 0;
  int Applied = 0;
  std::vector<int> Selected;
  TNoteSearchProbe Probe;

 private:
  TStorage& FStorage;
};

class ViewBusinessRollupFormTest : public NoteRollupFixture {
 protected:
  void SetUp() override {
    NoteRollupFixture::SetUp();
    // Rows read from storage are made from this class. It must be set before a form reads a page,
    // or the rows would lack the key that the bound service needs.
    storage->ParcelnoteClass = RowClass<TKeyedViewNote>();
    registration = std::make_unique<TFormClassRegistration>("TViewNotesListForm", [] {
      auto list = std::make_unique<TVNSListViewForm>();
      list->lvDisplay->setHeaderLabels({"Parcel", "Key"});
      return list;
    });
  }
  void TearDown() override {
    // The form holds a reference to the storage of the base fixture, so it goes first.
    form.reset();
    NoteRollupFixture::TearDown();
  }

  TViewNotesForm& Open() {
    // On a second call the new form is built before the old one is destroyed. A reference from an
    // earlier Open is dead from then on.
    form = std::make_unique<TViewNotesForm>(*storage);
    form->resize(900, 700);
    form->SetListFormClassName("TViewNotesListForm");
    ShowActive(form.get());
    QApplication::processEvents();
    return *form;
  }
  // Shows the detail of a list row: both services on it, the view bound.
  void ShowDetail(int index) {
    form->SelectListViewItemByIndex(index);
    form->ListDblClick();
  }

  std::unique_ptr<TViewNotesForm> form;
};

// Equal pointers matter here: an edit made through the bound rules changes the very row that the
// list and the view service hold.
TEST_F(ViewBusinessRollupFormTest, TheDetailBindsTheBoundServiceOnTheViewServicesRow) {
  TViewNotesForm& notes = Open();
  ShowDetail(3);
  ASSERT_NE(notes.BoundRow(), nullptr);
  EXPECT_EQ(notes.BoundRow(), notes.ViewService()->GetCurrentItem()) << "the bound service follows the row";
  EXPECT_EQ(notes.Views[0]->edtText->text().toStdString(),
            static_cast<TCustomParcelnote*>(notes.BoundRow())->GetText());
  EXPECT_EQ(notes.GetBinder().BusinessRules().size(), 1u);
  EXPECT_TRUE(notes.Bound(notes.Views[0]));
}

// Each operation reads the rows again, so rules kept from before would point to freed ones.
// Paging, filter and sort must leave the bound service without rules; save and cancel show the
// detail again and must end on a row of the page just read.
TEST_F(ViewBusinessRollupFormTest, PageReadsSaveAndCancelEmptyBothServicesRules) {
  struct Case {
    const char* operation;
    std::function<void(TViewNotesForm&)> run;
    bool detailShownAfter;  // save and cancel show the detail of the row again
  };
  const std::vector<Case> cases = {
      {"next page", [](TViewNotesForm& f) { f.NextPage(); }, false},
      {"prior page", [](TViewNotesForm& f) { f.PriorPage(); }, false},
      {"first page", [](TViewNotesForm& f) { f.FirstPage(); }, false},
      {"last page", [](TViewNotesForm& f) { f.LastPage(); }, false},
      {"filter", [](TViewNotesForm& f) { f.DoFilter(); }, false},
      {"sort", [](TViewNotesForm& f) { f.SortData(); }, false},
      {"save",
       [](TViewNotesForm& f) {
         f.actEdit->trigger();
         f.actSave->trigger();
       },
       true},
      {"cancel",
       [](TViewNotesForm& f) {
         f.actEdit->trigger();
         f.actCancel->trigger();
       },
       true},
  };
  for (const Case& c : cases) {
    TViewNotesForm& notes = Open();
    // There is no prior page on the first one, so this case starts from the second.
    if (std::string(c.operation) == "prior page") notes.NextPage();
    ShowDetail(2);
    ASSERT_NE(notes.BoundRow(), nullptr) << c.operation;
    // Showing the detail collapsed the list; it is opened again for the operations that belong to
    // the list.
    if (!c.detailShownAfter) notes.Rollout->SetCollapsed(false);
    c.run(notes);
    if (c.detailShownAfter) {
      ASSERT_NE(notes.BoundRow(), nullptr) << c.operation;
      EXPECT_TRUE(notes.OnPage(notes.BoundRow())) << c.operation << ": the rules are over a row of the page read";
      EXPECT_EQ(notes.BoundRow(), notes.ViewService()->GetCurrentItem()) << c.operation;
    } else {
      EXPECT_EQ(notes.BoundRow(), nullptr) << c.operation;
      EXPECT_TRUE(notes.GetBinder().BusinessRules().empty()) << c.operation << ": no rules of freed rows stay bound";
    }
    EXPECT_FALSE(notes.Filling()) << c.operation;
  }
}

TEST_F(ViewBusinessRollupFormTest, ViewClickSwitchesTheBoundViewAndKeepsTypedValuesInEdit) {
  TViewNotesForm& notes = Open();
  ShowDetail(1);
  const std::string stored = static_cast<TCustomParcelnote*>(notes.BoundRow())->GetText();

  // A negative index changes nothing.
  const std::vector<IQorBindToBR*> uis = notes.GetBinder().UIs();
  notes.OnViewClick(nullptr, -1);
  EXPECT_TRUE(notes.Selected.empty());
  EXPECT_EQ(notes.GetBinder().UIs(), uis);
  EXPECT_TRUE(notes.Rollout->Collapsed());

  struct Case {
    const char* mode;
    bool edit;
    int from;
    int to;
    std::string textAfter;
  };
  // The second case carries on from the first: view 1 is current by then, so the switch goes back
  // to 0. Outside edit mode the typed text is dropped and the stored one shown; in edit mode it is
  // written to the row first, so the new view shows it.
  for (const Case& c : {Case{"view", false, 0, 1, stored}, Case{"edit", true, 1, 0, "typed before the switch"}}) {
    if (c.edit) notes.actEdit->trigger();
    notes.Views[c.from]->edtText->setText("typed before the switch");
    notes.OnViewClick(nullptr, c.to);
    EXPECT_EQ(notes.Selected.back(), c.to) << c.mode;
    EXPECT_TRUE(notes.Bound(notes.Views[c.to])) << c.mode;
    EXPECT_FALSE(notes.Bound(notes.Views[c.from])) << c.mode;
    EXPECT_EQ(static_cast<TCustomParcelnote*>(notes.BoundRow())->GetText(), c.textAfter) << c.mode;
    EXPECT_EQ(notes.Views[c.to]->edtText->text().toStdString(), c.textAfter)
        << c.mode << ": the new view shows the rules";
  }
  // Leaves edit mode, so the clicks below start from plain viewing.
  notes.actCancel->trigger();

  // A view click from the list collapses it; an unknown view does nothing.
  notes.Rollout->SetCollapsed(false);
  notes.OnViewClick(nullptr, 1);
  EXPECT_TRUE(notes.Rollout->Collapsed());
  const std::size_t picks = notes.Selected.size();
  notes.OnViewClick(nullptr, 5);
  EXPECT_EQ(notes.Selected.size(), picks);
}

// The table comes down to one rule: a handler must be set, and there must be rows, the empty-list
// flag or a pending insert.
TEST_F(ViewBusinessRollupFormTest, ViewClicksAreAllowedWithRowsTheEmptyListFlagOrAPendingInsert) {
  struct Case {
    const char* name;
    bool emptyList;
    bool emptyListView;
    bool inserting;
    bool handler;
    bool allowed;
  };
  const Case cases[] = {
      {"rows", false, false, false, true, true},
      {"rows without a handler", false, false, false, false, false},
      {"empty list", true, false, false, true, false},
      {"empty list with the flag", true, true, false, true, true},
      {"empty list with an insert pending", true, false, true, true, true},
  };
  for (const Case& c : cases) {
    TViewNotesForm& notes = Open();
    // A condition that no row meets, which leaves the list empty.
    if (c.emptyList) notes.SetFilter("1=0");
    notes.EmptyListView = c.emptyListView;
    if (c.inserting) notes.actNew->trigger();
    if (!c.handler) notes.OnViewClick = nullptr;
    EXPECT_EQ(notes.GetAllowViewClick(), c.allowed) << c.name;
    // Ends the insert before the next round replaces the form.
    if (c.inserting) notes.actCancel->trigger();
  }
}

// The two services insert different rows. The view service's new row makes the page longer, while
// the bound service gets no page row and makes one of its own, so BoundRow is not on the page.
// Cancelling must end both inserts and bring the row count back.
TEST_F(ViewBusinessRollupFormTest, NewInsertsInBothServicesAndBindsTheNewRow) {
  TViewNotesForm& notes = Open();
  ShowDetail(0);
  const int rows = notes.Search()->Models->Count();
  notes.actNew->trigger();
  EXPECT_EQ(context.Mode, TQORBusinessRollupForm::ModeInsert);
  EXPECT_TRUE(notes.ViewService()->Inserting());
  EXPECT_TRUE(notes.BindToViewService()->Inserting());
  ASSERT_NE(notes.BoundRow(), nullptr);
  EXPECT_FALSE(notes.OnPage(notes.BoundRow())) << "the bound rules keep their own new row";
  EXPECT_GT(notes.Search()->Models->Count(), rows);
  const auto& bound = notes.GetBinder().BusinessRules();
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound.front(), notes.BindToViewService()->GetBusinessRules());
  EXPECT_TRUE(notes.Views[0]->edtText->text().isEmpty());
  notes.actCancel->trigger();
  EXPECT_FALSE(notes.BindToViewService()->Inserting());
  EXPECT_EQ(notes.Search()->Models->Count(), rows) << "the cancelled insert leaves the page as read";
}

TEST_F(ViewBusinessRollupFormTest, ASaveRefusedByTheBoundRulesStaysInEditAndWritesNothing) {
  for (const std::string text : {"refused", "accepted"}) {
    TViewNotesForm& notes = Open();
    ShowDetail(0);
    // The handlers are called directly, not through their actions, so the abort raised by the
    // refused save reaches the check below.
    notes.actEditExecute();
    // Set on the row, past the edit, so nothing has checked the text before the save does.
    static_cast<TCustomParcelnote*>(notes.BoundRow())->SetText(text);
    const bool refused = text == "refused";
    if (refused) {
      dialogs.QueueMessageAnswer(mrOk);
      EXPECT_THROW(notes.actSaveExecute(), EAbort);
      ASSERT_FALSE(dialogs.Messages().empty());
      EXPECT_EQ(dialogs.Messages().back().Message, "The note is refused");
    } else
      notes.actSaveExecute();
    EXPECT_EQ(notes.Applied, refused ? 0 : 1) << text;
    EXPECT_EQ(context.Mode, refused ? TQORBusinessRollupForm::ModeEdit : TQORBusinessRollupForm::ModeView) << text;
    // A refused save stays in edit mode, so it is cancelled before the next round opens a new
    // form.
    if (refused) notes.actCancelExecute();
  }
}

}  // namespace
