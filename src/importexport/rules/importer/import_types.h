#pragma once

class TStringList;

// The import types a clerk may choose, in the order offered, with their key
// numbers (the import-type box of the tax-roll wizard and the import
// preference panel). "Partial Tax Roll" is offered without an importer.
void ImportTypes(TStringList& captions, TStringList& keys);
