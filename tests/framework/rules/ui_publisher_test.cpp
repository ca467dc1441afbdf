/*
 * Exercises a publisher that queues changed names and flags and hands them to its subscribers when
 * UpdateUI is called. Two recording subscribers write into one shared journal, which shows the
 * order of the calls between them. The tests queue changes, push them, and then look at what
 * arrived and what is still pending, also after a suspension or an exception.
 */
#include "framework/rules/ui_publisher.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace {

struct PublisherTest : ::testing::Test {
  TQORUIPublisher Publisher;
  std::vector<std::string> Journal;
  std::shared_ptr<TRecordingSubscriber> First = std::make_shared<TRecordingSubscriber>("first", &Journal);
  std::shared_ptr<TRecordingSubscriber> Second = std::make_shared<TRecordingSubscriber>("second", &Journal);

  void SetUp() override {
    Publisher.Subscribe(First);
    Publisher.Subscribe(Second);
    Publisher.Subscribe(First);  // once only
  }
};

TEST_F(PublisherTest, PushesToTheLastSubscribedFirstAndClearsWhatItPushed) {
  Publisher.NotifyPubProps({"TaxYear", "Owner"});
  Publisher.Notify(3);
  Publisher.UpdateUI();
  EXPECT_EQ(Publisher.GetSubscriberCount(), 2);
  EXPECT_EQ(Journal, (std::vector<std::string>{"second:names", "second:flags", "first:names", "first:flags"}));
  // The names arrive in lower case and sorted, not in the order they were queued.
  EXPECT_EQ(First->NameUpdates, std::vector<std::string>{"owner,taxyear"});
  Journal.clear();
  Publisher.UpdateUI();
  EXPECT_TRUE(Journal.empty()) << "nothing pending, no subscriber called";
}

TEST_F(PublisherTest, ChangesPushedWithNobodySubscribedAreDropped) {
  Publisher.UnSubscribe(First.get());
  Publisher.UnSubscribe(Second.get());
  Publisher.NotifyPubProp("taxyear");
  Publisher.Notify(3);
  Publisher.NotifyMetadata();
  Publisher.UpdateUI();
  EXPECT_TRUE(Publisher.ChangedNames().IsEmpty());
  EXPECT_TRUE(Publisher.ChangedFlags().none());
  Publisher.Subscribe(First);
  Publisher.UpdateUI();
  EXPECT_TRUE(Journal.empty()) << "a later subscriber is not told of them";
}

TEST_F(PublisherTest, UpdateAllSendsMetadataAndEveryFlagButNotTheQueuedNames) {
  Publisher.NotifyPubProp("taxyear");
  Publisher.UpdateAll();
  EXPECT_EQ(First->MetadataUpdates, 1);
  EXPECT_EQ(First->FlagUpdates, 1);
  EXPECT_TRUE(First->AllFlags);
  EXPECT_TRUE(First->NameUpdates.empty());
  EXPECT_TRUE(Publisher.ChangedNames().IsEmpty());
}

TEST_F(PublisherTest, SuspensionPushesOnResumeOnlyWhenAnUpdateWasAskedMeanwhile) {
  Publisher.SuspendUpdates();
  Publisher.NotifyPubProp("taxyear");
  // A single resume undoes both suspensions. If they nested, one would still be open at the end of
  // the test and the last ResumeUpdates would push nothing.
  Publisher.SuspendUpdates();  // does not nest
  Publisher.ResumeUpdates();
  EXPECT_TRUE(First->NameUpdates.empty());
  EXPECT_EQ(Publisher.ChangedNames().Count(), 1) << "kept for a later push";

  Publisher.SuspendUpdates();
  Publisher.UpdateUI();
  EXPECT_TRUE(First->NameUpdates.empty());
  Publisher.ResumeUpdates();
  EXPECT_EQ(First->NameUpdates, std::vector<std::string>{"taxyear"});
}

TEST_F(PublisherTest, TheFirstHandlerEndsNotifyErrorAndEarlierSubscribersSeeNothing) {
  Second->Handles = true;
  bool handled = false;
  std::string remaining;
  Publisher.NotifyError("taxyear=Bad", handled, remaining);
  EXPECT_TRUE(handled);
  // The text comes back even though the error was handled: Second does not accept it, so it echoes
  // the message.
  EXPECT_EQ(remaining, "taxyear=Bad");
  EXPECT_EQ(Second->Received.size(), 1u);
  EXPECT_TRUE(First->Received.empty());
}

TEST_F(PublisherTest, AnUnhandledErrorPassesEverySubscriberWithTheCurrentAnswer) {
  Second->Accepts = true;
  bool handled = false;
  std::string remaining = "stale";
  // Second is asked first and answers with the empty text. First is offered that answer instead of
  // the original message, and its echo replaces "stale".
  Publisher.NotifyError("?taxyear=Old", handled, remaining);
  EXPECT_FALSE(handled);
  EXPECT_EQ(First->Received, std::vector<std::string>{""});
  EXPECT_EQ(remaining, "");
}

TEST_F(PublisherTest, ASecondFocusRequestReplacesTheFirst) {
  Publisher.RequestFocus(4);
  Publisher.RequestFocus(9);
  TQorUIFlags seen;
  struct FlagCatcher : TRecordingSubscriber {
    TQorUIFlags* Into;
    explicit FlagCatcher(TQorUIFlags* into) : TRecordingSubscriber("catcher"), Into(into) {}
    // Keeps the full set, where the base class notes only whether all flags are on. The using line
    // below is needed because this override hides the overload for name lists.
    void DoUpdates(const TQorUIFlags& flags) override { *Into = flags; }
    using TRecordingSubscriber::DoUpdates;
  };
  Publisher.Subscribe(std::make_shared<FlagCatcher>(&seen));
  Publisher.UpdateUI();
  EXPECT_TRUE(seen.test(9));
  EXPECT_FALSE(seen.test(4));
  EXPECT_THROW(Publisher.Notify(256), std::out_of_range);
}

TEST_F(PublisherTest, AFailingSubscriberKeepsThePendingChangesForTheNextPush) {
  Second->ThrowsOnUpdate = true;
  Publisher.NotifyPubProp("taxyear");
  // Second is called first, so its exception ends the push before First is reached, and the queue
  // has not been emptied by then.
  EXPECT_THROW(Publisher.UpdateUI(), std::runtime_error);
  EXPECT_TRUE(First->NameUpdates.empty());
  Second->ThrowsOnUpdate = false;
  Publisher.UpdateUI();
  EXPECT_EQ(First->NameUpdates, std::vector<std::string>{"taxyear"});
}

}  // namespace
