/*
 * Stores lookup masks as fixed-width records and finds them again by table name. AgregaMascara
 * writes what BytesMascara packs; LeeMascara and BuscaMascara unpack through MascaraDeBytes, whose
 * offsets must match the widths in kCampos. Paths go through RutaExistente first, so a file whose
 * name differs only in letter case is used instead of a second one being made beside it.
 */
#include "lookup/MascaraConsulta.h"

#include <QDir>
#include <QFileInfo>

#include "platform/vb/RandomFile.h"
#include "platform/vb/Windows1252.h"

namespace consultas {

namespace {

// The widths add up to 1202, which is kLargoMascara.
const QList<int> kCampos{100, 100, 500, 500, 2};

vb::RandomFile Archivo(const QString& ruta) { return vb::RandomFile(RutaExistente(ruta), kCampos); }

QByteArray Campo(const QString& texto, int ancho) {
  // Cut after the conversion, so that the width counts bytes; one character is one byte here.
  QByteArray b = vb::toWindows1252(texto).left(ancho);
  if (b.size() < ancho) b.append(ancho - b.size(), ' ');
  return b;
}

}  // namespace

QString RutaExistente(const QString& ruta) {
  const QFileInfo info(ruta);
  if (info.exists()) return ruta;
  const QDir carpeta = info.absoluteDir();
  for (const QString& nombre : carpeta.entryList(QDir::Files | QDir::Hidden))
    if (nombre.compare(info.fileName(), Qt::CaseInsensitive) == 0) return carpeta.filePath(nombre);
  return ruta;
}

bool ExisteArchivo(const QString& ruta) { return QFileInfo(RutaExistente(ruta)).isFile(); }

QByteArray BytesMascara(const MascaraConsulta& m) {
  return Campo(m.Titulo, 100) + Campo(m.Tabla, 100) + Campo(m.Campos, 500) +
         Campo(m.Condicion, 500) + Campo(m.FinRegistro, 2);
}

MascaraConsulta MascaraDeBytes(const QByteArray& registro) {
  auto campo = [&](int desde, int ancho) {
    QString s = vb::fromWindows1252(registro.mid(desde, ancho));
    qsizetype e = s.size();
    while (e > 0 && (s[e - 1] == QLatin1Char(' ') || s[e - 1] == QChar(0))) --e;
    return s.left(e);
  };
  MascaraConsulta m;
  m.Titulo = campo(0, 100);
  m.Tabla = campo(100, 100);
  m.Campos = campo(200, 500);
  m.Condicion = campo(700, 500);
  // Taken untrimmed, so the record's end comes back exactly as stored.
  m.FinRegistro = vb::fromWindows1252(registro.mid(1200, 2));
  return m;
}

QString TablaLimpia(const QString& tabla) {
  QString t = tabla;
  t.remove(QChar(0));
  t.remove(QChar(0xFF));
  return t.trimmed();
}

qint64 CantidadMascaras(const QString& ruta) { return Archivo(ruta).recordCount(); }

MascaraConsulta LeeMascara(const QString& ruta, qint64 n) {
  return MascaraDeBytes(Archivo(ruta).GetBytes(n));
}

std::optional<MascaraConsulta> BuscaMascara(const QString& ruta, const QString& tabla) {
  if (!ExisteArchivo(ruta)) return std::nullopt;
  const vb::RandomFile archivo = Archivo(ruta);
  const QString buscada = tabla.trimmed();
  const qint64 total = archivo.recordCount();
  // Records count from 1 and the first match wins, so a later record appended for the same table
  // is not reached.
  for (qint64 n = 1; n <= total; ++n) {
    MascaraConsulta m = MascaraDeBytes(archivo.GetBytes(n));
    if (TablaLimpia(m.Tabla).compare(buscada, Qt::CaseInsensitive) == 0) return m;
  }
  return std::nullopt;
}

void AgregaMascara(const QString& ruta, const MascaraConsulta& m) {
  vb::RandomFile archivo = Archivo(ruta);
  archivo.PutBytes(archivo.recordCount() + 1, BytesMascara(m));
}

}  // namespace consultas
