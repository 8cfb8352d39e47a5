#pragma once
// The send log read back by the tests of every folder that mails.

#include "data/testing/LecturaFilas.h"

#include <QString>
#include <QStringList>

// The log's rows in the order they were written: one column, or several joined by "|".
QStringList EnviosRegistrados(const QString& columnas, TextoCelda texto = TextoCelda::TalCual);
