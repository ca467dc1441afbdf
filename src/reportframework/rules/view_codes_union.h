#pragma once

class TStringList;

// The rows of VIEW_CODES_UNION by type and code into the lists given (each
// emptied first): code types, type-and-codes, descriptions, and captions of
// the type-and-code with three blanks cut to 10, then the description, the
// whole cut to 50.
void LoadViewCodesUnions(TStringList* codeTypes, TStringList* typeAndCodes, TStringList* descriptions,
                         TStringList* captions);
