#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "ground/values/qor_classes.h"
#include "ground/values/qor_variant.h"
#include "ground/values/string_list.h"

class TPersistent;
class TCustomModels;
class TQORUIPublisher;

// Guards one data object (a row model or any object with published
// properties): checks each proposed value before it is stored, collects the
// messages of failed checks ("property=text" lines, "?" before the name for a
// warning), asks questions through an event, and validates, saves and
// deletes the data as a whole. The data object is not owned.
class TQORCustomBusinessRules {
 public:
  // Sender, question, buttons, answer (a modal result: 6 Yes, 7 No).
  using TAskQuestionEvent =
      std::function<void(TQORCustomBusinessRules& sender, const std::string& question, TMsgDlgButtons buttons,
                         int& answer)>;
  // Makes the rules object that checks one item of a collection property.
  using TRulesFactory = std::function<std::unique_ptr<TQORCustomBusinessRules>(TPersistent* item)>;

  explicit TQORCustomBusinessRules(TPersistent* data);
  virtual ~TQORCustomBusinessRules();
  TQORCustomBusinessRules(const TQORCustomBusinessRules&) = delete;
  TQORCustomBusinessRules& operator=(const TQORCustomBusinessRules&) = delete;

  TPersistent* GetData() const { return FData; }

  // A false condition adds the message (CollectErrors), then raises
  // EValidationException with it (RaiseOnError).
  void BRCheck(bool condition, const std::string& message);
  void BRDisallow(bool condition, const std::string& message);
  // The collected messages joined by line breaks.
  std::string ErrorText() const;
  // The texts of the collected messages without their property parts.
  std::string GetValidateText() const;
  // Sets each named value on the data object, in list order.
  void SetPropValueGroup(int group, const TNamedVariantList& values);

  // The collected messages as one text (lines joined by line breaks).
  virtual std::string GetConstructorValidateErrorText() const;
  virtual TStringList& GetValidateErrors() { return FValidateErrors; }
  const TStringList& GetValidateErrors() const { return FValidateErrors; }
  virtual bool ValidateDataProp(const std::string& propName, const Variant& value) { return true; }
  virtual bool ValidateCollectionDataProp(const std::string& collectionPropName, const std::string& propName,
                                          int index, const Variant& value) {
    return true;
  }
  virtual bool ValidateDataPropGroup(int group, const TNamedVariantList& values) { return true; }
  // The handler's answer; 0 without a handler.
  virtual int DoAskQuestion(const std::string& question, TMsgDlgButtons buttons);
  virtual void Validate() = 0;
  virtual void Save() {}
  // Each set raises for an unknown property and for a value that does not
  // convert to the property's type; nothing is stored then.
  virtual void SetPropertyWithValidate(const std::string& propName, const Variant& value);
  virtual void SetCollectionPropertyWithValidate(const std::string& collectionPropName, const std::string& propName,
                                                 int index, const Variant& value);
  virtual void SetPropertyGroupWithValidate(int group, const TNamedVariantList& values);
  // The limits of a numeric spin control; false means none.
  virtual Variant GetPropertyMinValue(const std::string& propName) { return Variant(false); }
  virtual Variant GetPropertyMaxValue(const std::string& propName) { return Variant(false); }
  virtual void AfterInsert() {}
  // The rules that check one item of a collection edited in a grid; none by default.
  virtual TRulesFactory CollectionPropBRClass(const std::string& collectionPropName) { return {}; }

  TAskQuestionEvent OnAskQuestion;
  bool RaiseOnError = false;
  bool CollectErrors = true;

 protected:
  // Sets a property of the data object by name or by a "_" path through
  // object properties.
  void StoreProperty(const std::string& propName, const Variant& value);
  // The collection held by the object property of that name; nullptr when none.
  TCustomModels* CollectionProperty(const std::string& collectionPropName) const;

 private:
  TPersistent* FData;
  TStringList FValidateErrors;
};

// Rules whose changes reach bound screens through their own publisher; a
// refused value is offered to the screens, which may accept its warnings.
class TQORCustomBindableBusinessRules : public TQORCustomBusinessRules {
 public:
  explicit TQORCustomBindableBusinessRules(TPersistent* data);
  ~TQORCustomBindableBusinessRules() override;

  void SetPropertyWithValidate(const std::string& propName, const Variant& value) override;
  void SetCollectionPropertyWithValidate(const std::string& collectionPropName, const std::string& propName,
                                         int index, const Variant& value) override;
  void SetPropertyGroupWithValidate(int group, const TNamedVariantList& values) override;
  // Created on first use.
  virtual TQORUIPublisher& GetPublisher();

 protected:
  // Offers the collected messages to the bound screens; answers what remains
  // refused (empty when nothing was collected or every warning was accepted).
  std::string OfferErrors();

 private:
  std::unique_ptr<TQORUIPublisher> FPublisher;
};

// The base of every product rules class.
class TQORBusinessRules : public TQORCustomBindableBusinessRules {
 public:
  using TQORCustomBindableBusinessRules::TQORCustomBindableBusinessRules;
  virtual void Delete() = 0;
  // Called when the edit is cancelled.
  virtual void BeforeCancel() {}
};

class TQORBusinessRulesWithPublisher : public TQORBusinessRules {
 public:
  using TQORBusinessRules::TQORBusinessRules;
};
