/*
 * Reads the stored width lines, finds the text of one table, converts between that text and
 * numbers, and rewrites the file with one line replaced. Both the search and the rewrite go
 * through LeeLineasAnchos, so a rewrite also puts loosely written lines back in quoted form.
 * Nothing is kept in memory between calls: each one reads the file again.
 */
#include "lookup/AnchosConsulta.h"

#include <QDir>
#include <QFile>

#include "lookup/MascaraConsulta.h"
#include "platform/vb/TextFile.h"
#include "platform/vb/Windows1252.h"

namespace consultas {

namespace {

// Input # of one quoted value from pos; pos moves past the comma that follows it.
QString ValorCitado(const QString& linea, qsizetype& pos) {
  while (pos < linea.size() && linea[pos] == QLatin1Char(' ')) ++pos;
  QString valor;
  if (pos < linea.size() && linea[pos] == QLatin1Char('"')) {
    // From "MA_CUENTAS","900|1200|" the first call finds the closing quote at 11 and the comma at
    // 12, returns MA_CUENTAS and leaves pos at 13, on the next quote. Without a closing quote the
    // value runs to the end of the line and the next one comes out empty.
    const qsizetype fin = linea.indexOf(QLatin1Char('"'), pos + 1);
    valor = linea.mid(pos + 1, fin < 0 ? -1 : fin - pos - 1);
    pos = fin < 0 ? linea.size() : fin + 1;
    const qsizetype coma = linea.indexOf(QLatin1Char(','), pos);
    pos = coma < 0 ? linea.size() : coma + 1;
  } else {
    const qsizetype coma = linea.indexOf(QLatin1Char(','), pos);
    // Only an unquoted value is trimmed; a quoted one keeps its inner spaces.
    valor = linea.mid(pos, coma < 0 ? -1 : coma - pos).trimmed();
    pos = coma < 0 ? linea.size() : coma + 1;
  }
  return valor;
}

QString Citado(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

QString RutaAnchos(const QString& carpeta) {
  return RutaExistente(QDir(carpeta).filePath(QStringLiteral("CONSULTASLEN.QDX")));
}

QString RutaAnchosAux(const QString& carpeta) {
  return QDir(carpeta).filePath(QStringLiteral("CONSULTASLEN.AUX"));
}

QList<LineaAnchos> LeeLineasAnchos(const QString& ruta) {
  QList<LineaAnchos> lineas;
  if (!QFile::exists(ruta)) return lineas;
  for (const QString& linea : vb::readLines(ruta)) {
    if (linea.trimmed().isEmpty()) continue;
    qsizetype pos = 0;
    // Both calls move the same pos, so the table has to be read before the widths.
    const QString tabla = ValorCitado(linea, pos);
    lineas.append({tabla, ValorCitado(linea, pos)});
  }
  return lineas;
}

std::optional<QString> AnchosDeTabla(const QString& carpeta, const QString& tabla) {
  std::optional<QString> anchos;
  for (const LineaAnchos& l : LeeLineasAnchos(RutaAnchos(carpeta)))
    if (l.first.compare(tabla, Qt::CaseInsensitive) == 0) anchos = l.second;
  return anchos;
}

// Reading stops at the first item that is not a number: "1200,5|900|x|300|" gives 1200.5 and 900.
// Text after the last bar is ignored.
QList<double> AnchosDeTexto(const QString& anchos) {
  QList<double> lista;
  QString resto = anchos;
  for (qsizetype barra = resto.indexOf(QLatin1Char('|')); barra >= 0;
       barra = resto.indexOf(QLatin1Char('|'))) {
    QString t = resto.left(barra).trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double w = t.toDouble(&ok);
    if (!ok) break;
    lista << w;
    resto = resto.mid(barra + 1);
  }
  return lista;
}

// 1200 and 900 give "1200|900|". The last bar is needed too, as AnchosDeTexto takes only widths
// that a bar closes.
QString TextoDeAnchos(const QList<long>& anchos) {
  QString s;
  for (long w : anchos) s += QString::number(w) + QLatin1Char('|');
  return s;
}

void ReescribeAnchos(const QString& carpeta, const QString& tabla, const QString& anchos) {
  const QString ruta = RutaAnchos(carpeta);
  const QString aux = RutaAnchosAux(carpeta);
  QStringList salida;
  for (const LineaAnchos& l : LeeLineasAnchos(ruta))
    if (l.first.compare(tabla, Qt::CaseInsensitive) != 0)
      salida << Citado(l.first) + QLatin1Char(',') + Citado(l.second);
  salida << Citado(tabla) + QLatin1Char(',') + Citado(anchos);
  // An AUX file left by an earlier rewrite goes first, so the new one starts empty.
  QFile::remove(aux);
  vb::writeLines(aux, salida, vb::TextEncoding::Windows1252);
  // QFile::rename does not replace an existing file, so the old one has to be gone before the AUX
  // file takes its name.
  QFile::remove(ruta);
  QFile::rename(aux, QDir(carpeta).filePath(QStringLiteral("CONSULTASLEN.QDX")));
}

}  // namespace consultas
