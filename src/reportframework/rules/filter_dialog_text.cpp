#include "reportframework/rules/filter_dialog_text.h"

#include "ground/values/qor_strings_lists.h"

std::string EncodeFilterDialogText(const TStringList& criteria) { return URLJoin(criteria); }

void DecodeFilterDialogText(const std::string& text, TStringList& criteria) { URLSplit(text, criteria); }
