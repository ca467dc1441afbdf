/*
 * Copies the rows of a view into up to four parallel lists, so that one index means the same row
 * in each list given; a null pointer skips that list.
 */
#include "reportframework/rules/view_codes_union.h"

#include "ground/values/string_list.h"
#include "data/models/views/view_codes_union.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

void LoadViewCodesUnions(TStringList* codeTypes, TStringList* typeAndCodes, TStringList* descriptions,
                         TStringList* captions) {
  // Emptied before the storage is asked for, so a load that fails leaves no rows of an earlier
  // call behind.
  for (TStringList* list : {codeTypes, typeAndCodes, descriptions, captions})
    if (list) list->Clear();
  TStorage& storage = RequiredStorage();
  // Opened before the rows are loaded and held until they are copied.
  const TModelFrame frame(storage);
  TViewCodesUnion* rows = storage.TViewCodesUnion_ByCreateFirstPage(LoaderEveryRow, "", "TYPEANDCODE");
  for (int i = 0; i < rows->Count(); ++i) {
    const auto& row = *rows->GetItem(i);
    if (codeTypes) codeTypes->Add(row.GetCodetype());
    if (typeAndCodes) typeAndCodes->Add(row.GetTypeandcode());
    if (descriptions) descriptions->Add(row.GetDescription());
    if (captions) captions->Add(CodeAndText(row.GetTypeandcode(), 10, row.GetDescription(), 50));
  }
}
