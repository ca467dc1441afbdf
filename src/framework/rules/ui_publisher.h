#pragma once

#include <bitset>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ground/values/persistent.h"
#include "ground/values/string_list.h"

class QObject;

// Numbered change flags 0 to 255; their meaning belongs to the publisher's owner.
using TQorUIFlags = std::bitset<256>;

// A screen part that shows a business object.
class IQORUISubscriber {
 public:
  virtual ~IQORUISubscriber() = default;
  // The given change flags are pending.
  virtual void DoUpdates(const TQorUIFlags& flags) = 0;
  // The given property names (lower case) changed.
  virtual void DoUpdates(const TStringList& names) = 0;
  // Read-only states, lengths, limits or lookup items changed.
  virtual void DoMetadataUpdates() = 0;
  // A validation message text is offered; the answer is what remains refused
  // (empty when the user accepted every warning).
  virtual void ReceiveError(const std::string& msg, bool& handled, std::string& newMsg) = 0;
  virtual void RequestFocus(const std::string& propName, bool& focused) = 0;
  // Drops the screen references; later calls do nothing.
  virtual void DetachUI() = 0;
};

// The base of every subscriber: messages pass through unchanged, focus
// requests are ignored. A subclass's constructor hands its UI to SetUI.
class TQORUIUpdater : public IQORUISubscriber {
 public:
  // Keeps the screen part served (the control or form), or drops the screen
  // references with nullptr.
  virtual void SetUI(QObject* ui) = 0;
  void DetachUI() override { SetUI(nullptr); }
  void DoMetadataUpdates() override {}
  void ReceiveError(const std::string& msg, bool& handled, std::string& newMsg) override { newMsg = msg; }
  void RequestFocus(const std::string& propName, bool& focused) override {}
};

// Carries what changed on a business object to the screens that show it, in
// one push (UpdateUI).
class TQORUIPublisher : public TPersistent {
 public:
  TQORUIPublisher() = default;
  virtual ~TQORUIPublisher() = default;
  TQORUIPublisher(const TQORUIPublisher&) = delete;
  TQORUIPublisher& operator=(const TQORUIPublisher&) = delete;

  // Each subscriber at most once, in subscription order.
  void Subscribe(std::shared_ptr<IQORUISubscriber> subscriber);
  void UnSubscribe(const IQORUISubscriber* subscriber);
  int GetSubscriberCount() const { return static_cast<int>(FSubscribers.size()); }

  // Flags outside 0 to 255 raise std::out_of_range.
  void Notify(int flag);
  void Notify(const TQorUIFlags& flags);
  // Queues the lower-cased name.
  void NotifyPubProp(std::string_view propName);
  // Queues each name, from the last to the first.
  void NotifyPubProps(std::initializer_list<std::string_view> propNames);
  void NotifyMetadata();
  // The latest focus request replaces an earlier one.
  void RequestFocus(int flag);

  // Suspension does not nest: one resume ends it, pushing when UpdateUI was
  // called meanwhile.
  void SuspendUpdates();
  void ResumeUpdates();
  bool Suspended() const { return FSuspended; }

  // Pushes the pending changes to every subscriber, the last subscribed first.
  void UpdateUI();
  // Metadata and every flag, then a push (queued names are not sent).
  void UpdateAll();

  // Offers a validation text to the subscribers, the last subscribed first,
  // until one handles it; newMsg is what remains refused.
  virtual void NotifyError(const std::string& msg, bool& handled, std::string& newMsg);

  const TStringList& ChangedNames() const { return FChangedNames; }
  const TQorUIFlags& ChangedFlags() const { return FChangedFlags; }

 protected:
  // Queues the property names that belong to each pending flag; nothing here.
  virtual void MapFlagsToProps() {}

 private:
  std::vector<std::shared_ptr<IQORUISubscriber>> FSubscribers;
  TStringList FChangedNames;
  TQorUIFlags FChangedFlags;
  TQorUIFlags FMetadataFlags;
  TQorUIFlags FFocusFlags;
  bool FInUpdate = false;
  bool FSuspended = false;
  bool FUpdatePending = false;
};
