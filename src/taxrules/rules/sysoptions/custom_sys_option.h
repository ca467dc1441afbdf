#pragma once

#include <functional>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/sysoptions/sys_option_kinds.h"

// The value type of each kind of option.
template <TSysOptionKind Kind>
struct TSysOptionValue {
  using Type = std::string;
};
template <> struct TSysOptionValue<TSysOptionKind::YesNo> { using Type = bool; };
template <> struct TSysOptionValue<TSysOptionKind::NotN> { using Type = bool; };
template <> struct TSysOptionValue<TSysOptionKind::IntegerOr0> { using Type = int; };
template <> struct TSysOptionValue<TSysOptionKind::IntegerOr1> { using Type = int; };
template <> struct TSysOptionValue<TSysOptionKind::StrictInteger> { using Type = int; };
template <> struct TSysOptionValue<TSysOptionKind::Money> { using Type = Currency; };
template <> struct TSysOptionValue<TSysOptionKind::PlainMoney> { using Type = Currency; };
template <> struct TSysOptionValue<TSysOptionKind::Date> { using Type = TDateTime; };
template <> struct TSysOptionValue<TSysOptionKind::CopyMode> { using Type = int; };

// The parcel-number edit as the edit handlers see it.
class IParcelNbrEdit {
 public:
  virtual ~IParcelNbrEdit() = default;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool value) = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& value) = 0;
};

// Reads and writes the rows of QV_SYSOPTIONS through the program's storage,
// one typed getter and setter per key.
class TCustomSysOption {
 public:
  using TNotifyHandler = std::function<void(void* sender)>;

  TCustomSysOption() = default;
  virtual ~TCustomSysOption() = default;

  // The value of the key (upper-cased). A row holding the empty text gives
  // the empty text; only a missing row gives the default.
  void GetSystemOption(const std::string& key, const std::string& defaultValue, std::string& value);
  std::string ReadOption(const std::string& key, const std::string& defaultValue);
  // Stores the key upper-cased ("INI." rows keep the case of their section
  // and key). With OwnTransaction the write commits on its own and an error
  // rolls it back.
  void SetSystemOption(const std::string& key, const std::string& value, const std::string& description);

#define SYS_OPTION(getter, setter, key, kind, defaultValue, description) \
  TSysOptionValue<TSysOptionKind::kind>::Type getter();                  \
  void setter(const TSysOptionValue<TSysOptionKind::kind>::Type& value);
#define SYS_OPTION_READ(getter, key, kind, defaultValue) TSysOptionValue<TSysOptionKind::kind>::Type getter();
#include "taxrules/rules/sysoptions/sys_option_keys.def"
#undef SYS_OPTION
#undef SYS_OPTION_READ

  // At most two characters; a longer one raises EAssertionFailed.
  std::string GetCountyNumber();
  void SetCountyNumber(const std::string& value);
  // Copy modes: 0 copy, 1 move, 2 link.
  int GetCopyModeForDocuments();
  void SetCopyModeForDocuments(int value);
  int GetCopyModeForImages();
  void SetCopyModeForImages(int value);
  // Folders ending in their separator; blank means "images" under the updates folder.
  std::string GetSysImagePath();
  void SetSysImagePath(const std::string& value);
  std::string GetSysSecuredImagePath();
  void SetSysSecuredImagePath(const std::string& value);
  // Trimmed on read and on write.
  std::string GetVNSSysAlert();
  void SetVNSSysAlert(const std::string& value);
  // The admin fee of a payment is never changeable: always false.
  bool GetReceiptAllowAdminChange() { return false; }
  void SetReceiptAllowAdminChange(bool value);
  // The county's collection fee is not shown: always false.
  bool GetCountyCollectFees() { return false; }
  // The first three characters, read and stored.
  std::string GetLastTaxPeriod();
  void SetLastTaxPeriod(const std::string& value);
  // The day from which the tentative values of the year are shown.
  TDateTime DisplayTentativeDate(int year);

  // Parcel-number masks.
  std::string GetPartialParcelNbrFormat();
  std::string GetFullParcelNbrFormat();
  std::string GetBlankParcelNbr();
  static void MaskParcelNbrCond(const std::string& value, const std::string& mask, const std::string& literal,
                                int blankLength, const std::string& prefix, std::string& result);
  // MaskParcelNbrCond with its defaults (the full mask, its blank length and
  // the options' literal, no prefix), the options read once for every number
  // it is given.
  static std::function<std::string(const std::string&)> ParcelNbrConditioner();

  // Parcel-number edit handlers: a change of an edit left blank (or showing
  // the blank parcel number) empties it and clears its modified flag.
  void ParcelNbrChange(void* sender, IParcelNbrEdit* edit);
  void ParcelNbrExit(void* sender);

  TNotifyHandler ChainedOnChange;
  bool OwnTransaction = true;
  TNotifyHandler ChainedOnExit;
  bool UseCache = false;
};

class TSysOption : public TCustomSysOption {
 public:
  void ParcelNbrClick(void* sender, IParcelNbrEdit* edit) { ParcelNbrChange(sender, edit); }
};

class TCachedSysOption : public TSysOption {
 public:
  TCachedSysOption() { UseCache = true; }
};

class TGlobalCacheableSysOption : public TCustomSysOption {};

class TSysWebExpOption : public TCustomSysOption {};

// The one process-wide accessor; reads through the cache.
extern TGlobalCacheableSysOption gGlobalSysOption;

// The suite's updates folder on the metadata server, ending in its
// separator; the data folder while the suite has none.
std::string SysOptionUpdatesFolder();
