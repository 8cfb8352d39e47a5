#pragma once
// The columns a CREATE TABLE text defines, as the upgrade of an older file needs them.

#include <QString>

#include <utility>
#include <vector>

namespace schema {

// The column definitions of a CREATE TABLE text, in order: name (without its quotes) and its
// whole definition. Table constraints and comments are left out.
std::vector<std::pair<QString, QString>> DefinicionesColumnas(const QString& sql);

// Whether ALTER TABLE ADD COLUMN can add a column of this definition to a table with rows (not
// a key, not NOT NULL without a default).
bool SeAgrega(const QString& definicion);

}  // namespace schema
