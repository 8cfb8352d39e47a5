#pragma once
// Rows of a query read straight on a connection, for the tests that check what was written.

#include "platform/ado/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

// How each value becomes text: as the engine gives it (TalCual), that trimmed (Recortado), as
// the program reads a field (regional numbers, Null empty) trimmed (ComoCampo), or that with
// Null written "NULL" (ComoCampoConNulo).
enum class TextoCelda { TalCual, Recortado, ComoCampo, ComoCampoConNulo };

// Every row, each as its columns' texts, on the connection given or gDB's; a refused query
// fails the test and gives no row.
QList<QStringList> FilasConsulta(const QString& sql, const ado::ConnectionPtr& cnn = nullptr,
                                 TextoCelda texto = TextoCelda::TalCual);
// Every row with its columns joined by "|".
QStringList FilasUnidas(const QString& sql, const ado::ConnectionPtr& cnn = nullptr,
                        TextoCelda texto = TextoCelda::TalCual);
// The first column of every row.
QStringList ColumnaConsulta(const QString& sql, const ado::ConnectionPtr& cnn = nullptr,
                            TextoCelda texto = TextoCelda::TalCual);
