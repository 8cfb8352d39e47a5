/*
 * Turns thirteen voucher values into a compact JSON object, appends its Base64 form to a prefix
 * and stores the QR symbol of that text as a PNG. crearArchivo has to run first, because it sets
 * the path in archivo_ that GenerarImagen writes to; without a path nothing is generated. The PNG
 * bytes come from a cache shared by the process, so repeated data skips the encoding but is still
 * written to the current file.
 */
#include "platform/imaging/PyQR.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <cmath>

#include "platform/imaging/QrPng.h"
#include "platform/vb/UserFolders.h"

namespace imaging {

namespace {

QString temporaryFolder() {
  for (const char* name : {"TEMP", "TMP"}) {
    const QString v = qEnvironmentVariable(name).trimmed();
    if (!v.isEmpty()) return v;
  }
  return vb::UserTempPath();
}

// Tells typed integers from text, because impliedDecimals scales only text: the int 1 stays 1,
// while the text "1" with six decimals becomes 0.000001.
bool isWholeType(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short ||
         t == QMetaType::UInt || t == QMetaType::ULongLong;
}

// Digits (with an optional minus) become a number; any other text stays text.
QJsonValue wholeNumber(const QVariant& v) {
  if (isWholeType(v)) return QJsonValue(v.toLongLong());
  bool ok = false;
  // "00045" gives 45; an empty text or a number beyond 64 bits fails the conversion and stays
  // text.
  const qlonglong n = v.toString().trimmed().toLongLong(&ok);
  return ok ? QJsonValue(n) : QJsonValue(v.toString().trimmed());
}

// A run of digits with implied decimals, as the amounts come; a whole value as it is.
QJsonValue impliedDecimals(const QVariant& v, int decimals) {
  if (isWholeType(v)) return QJsonValue(v.toLongLong());
  bool ok = false;
  const qlonglong n = v.toString().trimmed().toLongLong(&ok);
  // With two decimals "000000000001250" gives 1250 / 100 = 12.5; text that is no whole number,
  // "12.50" included, gives 0.
  return ok ? QJsonValue(double(n) / std::pow(10.0, decimals)) : QJsonValue(0);
}

// The picture goes into the file crearArchivo made, which only this run reads back: a write
// that fails leaves it empty.
bool writeFile(const QByteArray& bytes, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // QFile buffers what it is given, so a full disk may show only at the flush.
  if (file.write(bytes) == bytes.size() && file.flush()) return true;
  file.resize(0);
  return false;
}

}  // namespace

PyQR::PyQR(const QString& folder, const QString& prefijo)
    : folder_(folder.isEmpty() ? temporaryFolder() : folder), prefijo_(prefijo) {}

QString PyQR::crearArchivo() {
  QTemporaryFile file(QDir(folder_).filePath(QStringLiteral("QR_XXXXXX.png")));
  // Otherwise the file would be deleted when this method returns, and its name would be free
  // again.
  file.setAutoRemove(false);
  // A failure also clears the previous path, so the next GenerarImagen cannot overwrite an earlier
  // voucher's picture.
  archivo_ = file.open() ? file.fileName() : QString();
  return archivo_;
}

QString PyQR::GenerarImagen(const QVariant& ver, const QVariant& fecha, const QVariant& cuit,
                            const QVariant& ptoVta, const QVariant& tipoCmp, const QVariant& nroCmp,
                            const QVariant& importe, const QVariant& moneda, const QVariant& ctz,
                            const QVariant& tipoDocRec, const QVariant& nroDocRec,
                            const QVariant& tipoCodAut, const QVariant& codAut) {
  if (archivo_.isEmpty()) return QString();
  QJsonObject datos;
  datos.insert(QStringLiteral("ver"), wholeNumber(ver));
  datos.insert(QStringLiteral("fecha"), fecha.toString().trimmed());
  datos.insert(QStringLiteral("cuit"), wholeNumber(cuit));
  datos.insert(QStringLiteral("ptoVta"), wholeNumber(ptoVta));
  datos.insert(QStringLiteral("tipoCmp"), wholeNumber(tipoCmp));
  datos.insert(QStringLiteral("nroCmp"), wholeNumber(nroCmp));
  datos.insert(QStringLiteral("importe"), impliedDecimals(importe, 2));
  datos.insert(QStringLiteral("moneda"), moneda.toString().trimmed());
  datos.insert(QStringLiteral("ctz"), impliedDecimals(ctz, 6));
  datos.insert(QStringLiteral("tipoDocRec"), wholeNumber(tipoDocRec));
  datos.insert(QStringLiteral("nroDocRec"), wholeNumber(nroDocRec));
  datos.insert(QStringLiteral("tipoCodAut"), tipoCodAut.toString().trimmed());
  datos.insert(QStringLiteral("codAut"), wholeNumber(codAut));
  // QJsonObject keeps its keys sorted, so equal values give equal text whatever the insertion
  // order, and the cache can match it.
  const QString texto =
      prefijo_ +
      QString::fromLatin1(QJsonDocument(datos).toJson(QJsonDocument::Compact).toBase64());
  const QByteArray png = QrPngCache::shared().png(texto, kPixelesModulo, kMargenModulos);
  return !png.isEmpty() && writeFile(png, archivo_) ? texto : QString();
}

}  // namespace imaging
