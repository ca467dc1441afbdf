#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ground/values/string_list.h"

// Name=value parameters handed to a form when it opens ("parcelnbr" and a
// parcel number). Shared by reference count: the list lives as long as its
// last holder. For one thread at a time.
class IQORStringParamList {
 public:
  virtual ~IQORStringParamList() = default;
  virtual int GetCount() = 0;
  virtual std::string GetName(int index) = 0;
  // The value of the first line with that name (without regard to case), or
  // the empty text.
  virtual std::string GetValue(std::string_view name) = 0;
  // Replaces or adds the pair; an empty value deletes it.
  virtual void SetValue(std::string_view name, std::string_view value) = 0;
  virtual std::string GetValueFromIndex(int index) = 0;
  virtual void SetValueFromIndex(int index, std::string_view value) = 0;
};

using QORStringParams = std::shared_ptr<IQORStringParamList>;

class TQORStringParamList : public IQORStringParamList {
 public:
  // A list holding the pairs (name, value, name, value...); an odd last
  // element is ignored.
  static QORStringParams CreateAsInterface(std::initializer_list<std::string_view> pairs);
  static QORStringParams CreateAsInterface(const std::vector<std::string>& pairs);

  int GetCount() override;
  std::string GetName(int index) override;
  std::string GetValue(std::string_view name) override;
  void SetValue(std::string_view name, std::string_view value) override;
  std::string GetValueFromIndex(int index) override;
  void SetValueFromIndex(int index, std::string_view value) override;

 private:
  TStringList list_;
};

QORStringParams QORParams(std::initializer_list<std::string_view> pairs);
QORStringParams QORParams(const std::vector<std::string>& pairs);
