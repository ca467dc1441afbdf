#pragma once

#include <map>
#include <string>

// Where the program remembers which optional messages the user switched off:
// one flag per message key, true (show) until switched off. The program keeps
// them in the User option file, section [SHOW_OPTIONAL_MESSAGES].
class IOptionalMessageStore {
 public:
  virtual ~IOptionalMessageStore() = default;

  virtual bool ReadShowMessage(const std::string& key) = 0;
  virtual void WriteShowMessage(const std::string& key, bool show) = 0;
};

// Keeps the flags for the life of the process only.
class TMemoryOptionalMessageStore : public IOptionalMessageStore {
 public:
  bool ReadShowMessage(const std::string& key) override;
  void WriteShowMessage(const std::string& key, bool show) override;

 private:
  std::map<std::string, bool> FShow;
};

// The installed store; an in-memory one until the program installs its own.
IOptionalMessageStore& OptionalMessageStore();

// Installs a store (not owned; nullptr restores the in-memory default) and
// returns the one it replaces.
IOptionalMessageStore* SetOptionalMessageStore(IOptionalMessageStore* store);
