#pragma once

#include <functional>
#include <memory>
#include <string>

class TTblParcel;
class TTblParcelBusinessRules;

// A page of the parcel screen that edits one of the parcel's lists through
// the screen's modes. The host puts its screen into edit mode when editing
// starts, saves and cancels through its own commands (which call
// ApplyUpdates and CancelUpdates), and keeps its list position around a
// change the page stores at once (a delete). The page works on its own copy
// of the parcel's PARCELS row, read afresh after every change.
class TParcelEditingPage {
 public:
  virtual ~TParcelEditingPage();

  virtual bool Editing() const = 0;
  virtual void ApplyUpdates() = 0;
  virtual void CancelUpdates() = 0;
  const std::string& ParcelNbr() const { return FParcelNbr; }

  // Editing starts (the screen enters edit mode); Save and Cancel run the
  // screen's save and cancel (without them the page applies and cancels
  // itself); editing starts or ends; a change is about to be stored, and was.
  std::function<void()> OnEditStarting;
  std::function<void()> OnSave;
  std::function<void()> OnCancel;
  std::function<void(bool editing)> OnEditingChanged;
  std::function<void()> OnChanging;
  std::function<void()> OnChanged;

  static constexpr const char* DeleteQuestion =
      "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";

 protected:
  // The host's save (else ApplyUpdates) and cancel (else CancelUpdates).
  void SaveThroughHost();
  void CancelThroughHost();
  // The delete warning; true for Yes.
  static bool ConfirmDelete();
  // Reads the parcel's PARCELS row afresh ("Parcel not found" unless exactly
  // one) and makes new edit rules over a copy of it.
  void ReadParcel(const std::string& parcelNbr);
  // Drops the copy and its rules; their lists live on the storage's heap,
  // which an apply or a cancel of the storage frees.
  void ReleaseParcel();
  TTblParcel* Parcel() const { return FParcel.get(); }
  TTblParcelBusinessRules* Rules() const { return FRules.get(); }

 private:
  std::unique_ptr<TTblParcel> FParcel;
  std::unique_ptr<TTblParcelBusinessRules> FRules;
  std::string FParcelNbr;
};
