#pragma once
// Dates as the suite writes them in SQL text, and the form datetime columns keep on the
// embedded engine: "yyyy-MM-dd hh:mm:ss.zzz".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace tsql {

// Reads a date written as the suite writes them ('dd/mm/yyyy[ hh:mm[:ss]]', 'yyyymmdd[ hh:mm:ss]',
// ISO) and gives the stored form "yyyy-MM-dd hh:mm:ss.zzz"; empty when it is no date. An empty
// text is 1900-01-01 as on SQL Server.
QString storedDateFromLiteral(const QString& literal);
// A datetime as SQL Server's datetime keeps it: in 1/300 s (.111 is .110, .999 the next second).
QDateTime datetimeTicks(const QDateTime& d);
// The stored form of a date and time.
QString storedText(QDate date, QTime time);
// Reads the stored form back; false when text is not in that form or no valid date and time.
bool readStored(const QString& text, QDate& date, QTime& time);

// Stored text of a date value, from stored or written forms; empty when it is no date. style is
// CONVERT's style (0: the regional day/month/year form; 101 and 1: month/day/year).
QString storedDate(const QString& text, int style = 0);

}  // namespace tsql
