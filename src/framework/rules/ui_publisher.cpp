/*
 * Collects what changed as flags and property names and pushes it to the subscribers when UpdateUI
 * runs, the latest subscriber first. The Notify methods only record, so many changes can share one
 * push, after which the record is cleared. Between SuspendUpdates and ResumeUpdates a push is
 * merely remembered.
 */
#include "framework/rules/ui_publisher.h"

#include <algorithm>

#include "ground/values/qor_strings_chars.h"

void TQORUIPublisher::Subscribe(std::shared_ptr<IQORUISubscriber> subscriber) {
  if (!subscriber) return;
  for (const auto& known : FSubscribers)
    if (known == subscriber) return;
  FSubscribers.push_back(std::move(subscriber));
}

void TQORUIPublisher::UnSubscribe(const IQORUISubscriber* subscriber) {
  std::erase_if(FSubscribers, [subscriber](const auto& known) { return known.get() == subscriber; });
}

void TQORUIPublisher::Notify(int flag) {
  FChangedFlags.set(static_cast<size_t>(flag));
}

void TQORUIPublisher::Notify(const TQorUIFlags& flags) {
  FChangedFlags |= flags;
}

void TQORUIPublisher::NotifyPubProp(std::string_view propName) {
  FChangedNames.Add(LowerCase(propName));
}

void TQORUIPublisher::NotifyPubProps(std::initializer_list<std::string_view> propNames) {
  for (auto name = std::rbegin(propNames); name != std::rend(propNames); ++name) NotifyPubProp(*name);
}

void TQORUIPublisher::NotifyMetadata() {
  FMetadataFlags.set();
}

void TQORUIPublisher::RequestFocus(int flag) {
  TQorUIFlags focus;
  focus.set(static_cast<size_t>(flag));
  // Replaces the earlier request, so the last one before a push wins.
  FFocusFlags = focus;
}

void TQORUIPublisher::SuspendUpdates() {
  // Suspensions do not nest: after two calls here, one ResumeUpdates ends both.
  if (FSuspended) return;
  FSuspended = true;
  FUpdatePending = false;
}

void TQORUIPublisher::ResumeUpdates() {
  if (!FSuspended) return;
  // Cleared before UpdateUI, which would otherwise only mark the update as pending again. However
  // many calls were held back, one push follows.
  FSuspended = false;
  if (FUpdatePending) {
    FUpdatePending = false;
    UpdateUI();
  }
}

void TQORUIPublisher::UpdateUI() {
  if (FSuspended) {
    FUpdatePending = true;
    return;
  }
  // A subscriber that calls UpdateUI while being updated returns here instead of starting a nested
  // push.
  if (FInUpdate) return;
  struct InUpdateScope {
    bool& flag;
    explicit InUpdateScope(bool& f) : flag(f) { flag = true; }
    // Also runs when a subscriber throws; the resets below are then skipped, and the recorded
    // changes stay for the next push.
    ~InUpdateScope() { flag = false; }
  } scope(FInUpdate);

  FChangedFlags |= FFocusFlags;
  // With nobody subscribed, what changed is dropped without being named.
  if (!FSubscribers.empty()) {
    MapFlagsToProps();
    // A subscriber may unsubscribe while it is updated: push to a copy.
    const auto subscribers = FSubscribers;
    // The copied pointers keep a subscriber alive until the loop ends, even if it unsubscribes
    // meanwhile.
    for (auto it = subscribers.rbegin(); it != subscribers.rend(); ++it) {
      IQORUISubscriber& subscriber = **it;
      if (FMetadataFlags.any()) subscriber.DoMetadataUpdates();
      // With all flags set the flag update covers everything, so the names are not sent.
      if (!FChangedFlags.all() && !FChangedNames.IsEmpty()) subscriber.DoUpdates(FChangedNames);
      if (FChangedFlags.any()) subscriber.DoUpdates(FChangedFlags);
    }
  }
  FChangedFlags.reset();
  FMetadataFlags.reset();
  FChangedNames.Clear();
  FFocusFlags.reset();
}

void TQORUIPublisher::UpdateAll() {
  NotifyMetadata();
  Notify(TQorUIFlags().set());
  UpdateUI();
}

void TQORUIPublisher::NotifyError(const std::string& msg, bool& handled, std::string& newMsg) {
  newMsg = msg;
  const auto subscribers = FSubscribers;
  for (auto it = subscribers.rbegin(); it != subscribers.rend(); ++it) {
    // Passed as a copy because newMsg is also the output; the next subscriber is offered the text
    // this one left.
    std::string offered = newMsg;
    (*it)->ReceiveError(offered, handled, newMsg);
    if (handled) break;
  }
}
