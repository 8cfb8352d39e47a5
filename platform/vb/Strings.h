#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

namespace vb {

inline const QString vbCrLf = QStringLiteral("\r\n");
inline const QString vbNewLine = QStringLiteral("\r\n");
inline const QString vbCr = QStringLiteral("\r");
inline const QString vbLf = QStringLiteral("\n");
inline const QString vbTab = QStringLiteral("\t");
inline const QString vbNullChar = QString(QChar(0));
inline const QString vbNullString;

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

// Positions are 1-based and count QString characters. A start or length below
// the allowed raises 5, as the original runtime does.
qsizetype Len(const QString& s);
QString Left(const QString& s, qsizetype length);
QString Right(const QString& s, qsizetype length);
// length -1: to the end.
QString Mid(const QString& s, qsizetype start, qsizetype length = -1);
// The Mid statement: overwrites from start, never changing the length of target.
void MidAssign(QString& target, qsizetype start, const QString& replacement, qsizetype length = -1);

// 0 when not found or start is past the end; an empty find gives start.
qsizetype InStr(const QString& s, const QString& find, CompareMethod compare = vbBinaryCompare);
qsizetype InStr(qsizetype start, const QString& s, const QString& find,
                CompareMethod compare = vbBinaryCompare);
// start -1: from the end.
qsizetype InStrRev(const QString& s, const QString& find, qsizetype start = -1,
                   CompareMethod compare = vbBinaryCompare);

// Blanks (U+0020) only; tabs and line breaks stay.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);

// Replace: the result begins at start (as the original runtime does); count -1 is all.
QString Replace(const QString& expression, const QString& find, const QString& replacement,
                qsizetype start = 1, qsizetype count = -1, CompareMethod compare = vbBinaryCompare);
// Split of an empty text is an empty list; an empty delimiter gives the whole text.
QStringList Split(const QString& expression, const QString& delimiter = QStringLiteral(" "),
                  qsizetype limit = -1, CompareMethod compare = vbBinaryCompare);
QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));

QString Space(qsizetype count);
QString String(qsizetype count, QChar character);
// The first character of the text; an empty text raises 5.
QString String(qsizetype count, const QString& character);
QString StrReverse(const QString& s);

// -1, 0 or 1. Text compare ignores case.
int StrComp(const QString& a, const QString& b, CompareMethod compare = vbBinaryCompare);

// Windows-1252: Chr(128) is the euro sign, Chr(255) U+00FF; outside 0..255 raises 5.
QString Chr(int code);
// The Windows-1252 code of the first character ('?' when it has none); empty raises 5.
int Asc(const QString& s);
// UTF-16 code units; outside -32768..65535 raises 5.
QString ChrW(int code);
int AscW(const QString& s);

// LSet/RSet into a field of a width: padded with blanks, cut to the width.
QString LSet(const QString& s, qsizetype width);
QString RSet(const QString& s, qsizetype width);

}  // namespace vb
