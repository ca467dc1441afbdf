#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_models.h"

class TCustomIniFile;

// A street text whose parts are given instead of parsed: Raw is the text as it
// follows the house number, in upper case ("N MAIN ST").
class TAdrsException : public TCustomModel {
 public:
  void Clone(const TCustomModel& source) override;

  std::string Raw;
  std::string StreetDir;
  std::string StreetName;
  std::string StreetType;
  std::string Quadrant;
};

// The address exceptions of the suite's options, plus the check that the open
// tax database puts first (its street index).
class TAdrsExceptions : public TCustomModels {
 public:
  // Takes an upper-case street text; answers a row or nullptr.
  using TCheckException = std::function<const TAdrsException*(const std::string& text)>;

  TAdrsExceptions();

  TAdrsException* Add() { return static_cast<TAdrsException*>(TCustomModels::Add()); }
  TAdrsException* GetItem(int index) const { return static_cast<TAdrsException*>(TCustomModels::GetItem(index)); }

  // The text trimmed and upper-cased is offered to the check first, then
  // compared exactly with the rows' Raw texts. A blank text finds nothing.
  const TAdrsException* Find(std::string_view text) const;

  // Sets or (with an empty function) clears the check.
  void SetOnCheckException(TCheckException check) { FOnCheckException = std::move(check); }

  // Replaces the rows with the entries of section "AdrsExceptions": key the
  // street text, value "direction,name,type,quadrant" (quoted fields allowed,
  // missing trailing fields empty); both trimmed and upper-cased.
  void Load(TCustomIniFile& options);

 private:
  TCheckException FOnCheckException;
};
