#pragma once

#include "ground/values/qor_variant.h"

namespace db {
class Param;
}

// Binds an optional argument: an empty text, a zero of any number, money or
// date kind, false, Empty and Null all send NULL; any other value is bound
// as it is (true as 1). An object raises EVariantTypeCastError.
void SetParamOrNull(db::Param& param, const Variant& value);

// Binds a value exactly as it is: Empty and Null send NULL, a date kind binds
// as a date-time, true and false as 1 and 0. An object raises
// EVariantTypeCastError.
void SetParamValue(db::Param& param, const Variant& value);
