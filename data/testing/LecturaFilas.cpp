/*
 * Reads a whole query into lists of texts that tests can compare with literals. FilasConsulta does
 * the reading and turns each cell into text through Texto; FilasUnidas and ColumnaConsulta only
 * reshape its result, so a refused query gives them an empty list too.
 */
#include "data/testing/LecturaFilas.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

namespace {

QString Texto(const QVariant& v, TextoCelda texto) {
  switch (texto) {
    case TextoCelda::TalCual:
      return v.toString();
    case TextoCelda::Recortado:
      return v.toString().trimmed();
    case TextoCelda::ComoCampo:
      return gUtiles().ObtieneValorCampo(v).trimmed();
    case TextoCelda::ComoCampoConNulo:
      // Null is tested on the raw value, because once converted it could not be told from an empty
      // text.
      return v.isNull() ? QStringLiteral("NULL") : gUtiles().ObtieneValorCampo(v).trimmed();
  }
  return {};
}

}  // namespace

QList<QStringList> FilasConsulta(const QString& sql, const ado::ConnectionPtr& cnn,
                                 TextoCelda texto) {
  QList<QStringList> r;
  ado::Recordset rs;
  if (!rs.Open(sql, cnn ? cnn : gDB().gCnn)) {
    ADD_FAILURE() << "query refused: " << sql.toStdString();
    return r;
  }
  for (; !rs.EOF(); rs.MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs.Fields().Count(); ++i) f << Texto(rs.Fields(i).Value(), texto);
    r << f;
  }
  return r;
}

QStringList FilasUnidas(const QString& sql, const ado::ConnectionPtr& cnn, TextoCelda texto) {
  QStringList r;
  for (const QStringList& f : FilasConsulta(sql, cnn, texto)) r << f.join(QLatin1Char('|'));
  return r;
}

QStringList ColumnaConsulta(const QString& sql, const ado::ConnectionPtr& cnn, TextoCelda texto) {
  QStringList r;
  // value(0) gives an empty text for a row without columns, where indexing would assert.
  for (const QStringList& f : FilasConsulta(sql, cnn, texto)) r << f.value(0);
  return r;
}
