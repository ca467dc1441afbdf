#pragma once

// The text utilities used throughout the program, in one include.

#include "foundation/values/qor_strings_chars.h"
#include "foundation/values/qor_strings_clauses.h"
#include "foundation/values/qor_strings_flags.h"
#include "foundation/values/qor_strings_lists.h"
#include "foundation/values/qor_strings_message.h"
#include "foundation/values/qor_strings_money_dates.h"
#include "foundation/values/qor_strings_pieces.h"
#include "foundation/values/qor_strings_scrambler.h"
#include "foundation/values/qor_strings_sql.h"
#include "foundation/values/qor_strings_url.h"
#include "foundation/values/string_list.h"
#include "foundation/values/text_basics.h"
