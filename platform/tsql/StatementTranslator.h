#pragma once
// One statement's translation: its tree is read, rewritten where the dialects differ and
// written back. The rewrites live in files by concern; they share this state.

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

#include "platform/tsql/Translator.h"
#include "platform/tsql/Tree.h"

namespace tsql::detail {

bool isTextKind(ColumnKind k);
bool isNumberKind(ColumnKind k);
ColumnKind widerNumber(ColumnKind a, ColumnKind b);

struct StatementTranslator {
  const SchemaLookup& schema;
  BatchTemplate* tmpl = nullptr;
  EmitContext output;               // markers for the literals when translating a template
  QHash<QString, QString> aliases;  // upper alias or table name -> table name
  std::vector<QString> tables;

  StatementTranslator(const SchemaLookup& s, BatchTemplate* t) : schema(s), tmpl(t) {
    output.markers = t != nullptr;
  }

  // Fills st.sql (and what the statement is) from st.tokens; throws Failed.
  void translate(Statement& st);
  void rewriteList(Nodes& v);

  QString emitted(const Nodes& v, size_t b, size_t e) const {
    return detail::emitted(output, v, b, e);
  }
  // A literal now in the stored date form: a template fills its slot as a date.
  void markDate(Node& n, const QString& where);

  // Names: owners, hints, variables and the tables a statement names (Names.cpp)
  static bool isHintWord(const Node& n);
  static bool isHintGroup(const Node& g);
  void prepass(Nodes& v);
  void addTable(const QString& name, const QString& alias);
  size_t readTableRef(const Nodes& v, size_t i, QString* nameOut = nullptr,
                      QString* aliasOut = nullptr);
  void collectTables(const Nodes& v);

  // Types of columns and expressions (Types.cpp)
  const TableInfo* tableInfo(const QString& name) const;
  const ColumnInfo* columnIn(const QString& table, const QString& col) const;
  const ColumnInfo* findColumn(const QString& qualifier, const QString& col) const;
  static ColumnKind functionKind(const QString& up);
  ColumnKind typeOf(const Nodes& v, size_t b, size_t e) const;
  ColumnKind typeOfNode(const Node& n) const;
  static std::vector<std::pair<size_t, size_t>> selectItems(const Nodes& v);
  ColumnKind itemKind(const Nodes& v, std::pair<size_t, size_t> item) const;

  // Functions SQLite names or reads otherwise (FunctionRewrites.cpp)
  static QString dateLiteralOrFail(const QString& text, const QString& where);
  void convertDateArg(Nodes& args, const std::vector<std::pair<size_t, size_t>>& parts,
                      size_t index, const QString& fn);
  QString typeName(const Nodes& v, size_t b, size_t e);
  static const Node* convertTypeNode(const Nodes& v, size_t b, size_t e);
  QString declaredTypeOf(const Nodes& v, size_t b, size_t e) const;
  void cutToFirstType(Nodes& args, const std::vector<Range>& parts);
  void rewriteRound(Nodes& args, const std::vector<Range>& parts);
  bool rewriteCollatedCharindex(Nodes& args);
  void rewriteSum(Nodes& v, size_t i, const std::vector<Range>& parts);
  void rewriteConvert(Node& fn, Nodes& args, const std::vector<Range>& parts);
  void rewriteCast(Node& fn, Nodes& args);
  void rewriteDatePart(Node& fn, Nodes& args, const std::vector<Range>& parts);
  void rewriteDateField(Node& fn, Nodes& args, const std::vector<Range>& parts);
  void rewriteFunction(Nodes& v, size_t i);

  // Operators: "+", "/", comparisons, collation and dates (Operators.cpp)
  void rewritePlus(Nodes& v);
  size_t rewriteSegment(Nodes& v, size_t b, size_t e);
  static bool isNull(const Nodes& v, size_t b, size_t e);
  static bool isBinaryAdditive(const Nodes& v, size_t i, size_t b);
  void rewriteDivision(Nodes& v);
  bool isMoney(const Nodes& v, size_t b, size_t e) const;
  static size_t segmentStart(const Nodes& v, size_t end);
  static size_t segmentEnd(const Nodes& v, size_t b);
  void convertLiteralIfDate(Nodes& v, size_t b, size_t e, ColumnKind other, const QString& what);
  static long addCollate(Nodes& v, size_t b, size_t e);
  static bool isNumberLiteral(const Nodes& v, size_t b, size_t e);
  void toNumber(Nodes& v, size_t b, size_t e, const QString& literal);
  void rewriteComparisons(Nodes& v);
  // A LIKE with a constant prefix on a text column as a range of the collation (LikePrefix.cpp)
  void rewritePrefixLike(Nodes& v);

  // SELECT, INSERT, UPDATE, DELETE (Dml.cpp)
  void rewriteTop(Nodes& v);
  void rewriteAliasAssignments(Nodes& v);
  void rewriteOrdering(Nodes& v);
  static void refuseNul(const Nodes& v, size_t b, size_t e, const QString& field);
  std::vector<QString> insertColumns(const Nodes& v, size_t tableAt, size_t* after);
  void convertRowDates(Nodes& items, const std::vector<std::pair<size_t, size_t>>& parts,
                       const QString& table, const std::vector<QString>& cols);
  void translateInsert(Nodes& v, Statement& st);
  void translateDelete(Nodes& v);
  void markAssignments(Nodes& v, size_t set, size_t stop, const QString& table);
  void translateUpdate(Nodes& v);

  // CREATE and ALTER TABLE (Ddl.cpp)
  void rewriteColumnDef(Nodes& v, size_t b, size_t e, Nodes& out);
  void translateDdl(Nodes& v);
};

}  // namespace tsql::detail
