#pragma once

#include <QString>
#include <string>

// The program's text is ISO-8859-1; Qt's is Unicode. Characters a user types
// that Latin-1 cannot hold become "?".
inline QString ToQString(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLatin1(const QString& text) {
  return text.toLatin1().toStdString();
}
