#pragma once

#include <memory>
#include <string>

#include "data/models/rows/parcelnotes.h"
#include "taxrules/rules/base/qv_business_rules.h"

class TStorage;

// A parcel note (a PARCELNOTES row). The tax year is optional: 0 stands for
// none and is stored as null.
class TTblParcelNote : public TCustomParcelnote {
 public:
  static constexpr const char* TaxYearRequired = "You must enter a taxyear for this note.";

  // Empty for a year a note can hold (0 or less: none); else why not, naming the years.
  static std::string TaxYearRefusal(int year);

  int GetTaxYearInt() const;
  // The year as text when above 0, else empty.
  std::string GetTaxYearStr() const;
  // 0 (or less) stores null.
  void SetTaxYearInt(int value);

  // Fills an empty create user with the database user and an empty last-edit
  // user with the create user, runs the column checks, then asks for a tax
  // year when the note's category requires one.
  bool Validate(TStringList* messages) override;
};

// Makes TTblParcelNote the storage's PARCELNOTES row class.
void RegisterParcelNoteRowClass(TStorage& storage);

// The rules of one note (not owned, or owned by rules made empty).
class TTblParcelNoteBusinessRules : public TQVBusinessRules {
 public:
  static constexpr const char* DeleteQuestion =
      "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";

  explicit TTblParcelNoteBusinessRules(TTblParcelNote* note);
  ~TTblParcelNoteBusinessRules() override;
  // A new note in the storage's working PARCELNOTES rows: its key drawn from
  // jx_parcelnotes_id, created on the server's date.
  static std::unique_ptr<TTblParcelNoteBusinessRules> CreateEmpty();

  TTblParcelNote* GetParcelNote() const { return FNote; }

  // Raises EVNSBRException with the note's messages, one per line.
  void Validate() override;
  // Marks the note as this program's; the form applies the storage's updates.
  void Save() override;
  // Asks first; No raises EAbort. Otherwise removes the note from the
  // working rows, to be deleted by the next apply.
  void Delete() override;

  // Copies the note to each parcel of the comma-separated list but its own,
  // in one procedure transaction: every copy or, on an error (raised), none.
  // Answers the number of copies.
  int CopyToParcels(const std::string& parcelNbrs);

 private:
  TTblParcelNote* FNote;
};
