/*
 * Stores a parameter's value under a kind tag and renders it as text for the trace. Each setter
 * writes the tag and only the member that belongs to it, so other members may hold older values
 * and the kind decides which one counts.
 */
#include "ground/db/param.h"

#include "ground/db/detail/value_codec.h"

namespace db {

void Param::SetString(std::string_view value) {
  kind_ = Kind::Text;
  text_.assign(value);
}

// The value stands for value * 10^scale: 125000 with scale -4 is 12.5.
void Param::SetScaled(int64_t value, int scale) {
  kind_ = Kind::Integer;
  integer_ = value;
  scale_ = scale;
}

void Param::SetDouble(double value) {
  kind_ = Kind::Double;
  double_ = value;
}

void Param::SetDateTime(TDateTime value) {
  kind_ = Kind::DateTime;
  dateTime_ = value;
}

void Param::SetDate(TDateTime value) {
  kind_ = Kind::Date;
  dateTime_ = value;
}

std::string Param::Describe() const {
  switch (kind_) {
    case Kind::Null:
      return "<NULL>";
    case Kind::Text:
      // Only the first 200 bytes of a longer text are shown, followed by "...".
      return "'" + (text_.size() > 200 ? text_.substr(0, 200) + "..." : text_) + "'";
    case Kind::Integer:
      return detail::FormatScaled(integer_, scale_);
    case Kind::Double:
      return detail::FormatDouble(double_);
    case Kind::DateTime: {
      detail::EngineTimestamp stamp = detail::ToEngineTimestamp(dateTime_);
      return detail::FormatEngineDate(stamp.date) + " " + detail::FormatEngineTime(stamp.time);
    }
    case Kind::Date:
      return detail::FormatEngineDate(detail::ToEngineTimestamp(dateTime_).date);
  }
  return {};
}

}  // namespace db
