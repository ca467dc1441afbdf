#pragma once

#include <QString>
#include <string>

#include "ground/values/text_basics.h"

// The program's text is ISO-8859-1; Qt's is Unicode. Characters a user types
// that Latin-1 cannot hold become "?".
inline QString ToQString(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLatin1(const QString& text) {
  return text.toLatin1().toStdString();
}

// Each Latin-1 character through Recase; characters outside Latin-1 are left
// for the conversion.
template <char (*Recase)(char)>
QString RecaseLatin1Text(const QString& text) {
  QString result = text;
  for (QChar& ch : result) {
    if (ch.unicode() <= 0xFF) ch = QChar(static_cast<uchar>(Recase(static_cast<char>(ch.unicode()))));
  }
  return result;
}

// Upper case as the program's text has it (UpperCase): "straße" stays
// "STRAßE" where Qt would write "STRASSE".
inline QString UpperCaseText(const QString& text) {
  return RecaseLatin1Text<Latin1Upper>(text);
}
inline QString LowerCaseText(const QString& text) {
  return RecaseLatin1Text<Latin1Lower>(text);
}
