#pragma once

// The text utilities used throughout the program, in one include.

#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_clauses.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/qor_strings_pieces.h"
#include "ground/values/qor_strings_scrambler.h"
#include "ground/values/qor_strings_sql.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
