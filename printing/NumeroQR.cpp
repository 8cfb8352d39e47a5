/*
 * Prepares values for the image row: amounts become digit runs without a decimal mark, image files
 * are loaded into binary fields, and document codes are reduced to small integers. The functions
 * are independent of one another and share no state. Input that cannot be used leaves the field as
 * it was or gives 0, and does not raise an error to the caller.
 */
#include "printing/NumeroQR.h"

#include "platform/ado/Field.h"
#include "platform/vb/Conversion.h"
#include "ui/common/Formatos.h"

#include <QFile>

#include <cmath>

namespace impresion {

namespace {

// The leading sign and digits a text spells; 0 when none.
qint64 ValorEntero(const QString& texto) {
  const QString t = texto.trimmed();
  qsizetype i = 0;
  bool negativo = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
    negativo = t[i++] == QLatin1Char('-');
  qint64 valor = 0;
  for (; i < t.size() && t[i].isDigit(); ++i) valor = valor * 10 + t[i].digitValue();
  return negativo ? -valor : valor;
}

// Pads the digits and then adds the sign, so the sign is extra to the width: -5 in 3 places gives
// "-005". Longer numbers are not cut.
QString ConCeros(qint64 valor, int enteros) {
  const QString digitos = QString::number(valor < 0 ? -valor : valor)
                              .rightJustified(qMax(enteros, 0), QLatin1Char('0'));
  return valor < 0 ? QLatin1Char('-') + digitos : digitos;
}

}  // namespace

// With a point as separator, 5 whole places and 2 decimals, "12.5" gives "0001250" and "12" gives
// "0001200". Surplus decimals are cut, not rounded: "12.345" gives "0001234".
QString FormateaNroAS400(const QString& numero, qint16 Enteros, qint16 Decimales) {
  const QString separador =
      ObtieneSeparadorDecimal() == QLatin1String(",") ? QStringLiteral(",") : QStringLiteral(".");
  const qsizetype p = numero.indexOf(separador);
  QString entero;
  QString fraccion;
  if (p >= 0) {
    entero = ConCeros(ValorEntero(numero.left(p)), Enteros);
    fraccion = numero.mid(p + 1);
    if (fraccion.trimmed().size() < Decimales)
      fraccion += QString(Decimales - fraccion.trimmed().size(), QLatin1Char('0'));
    else
      fraccion = fraccion.left(Decimales);
  } else {
    // Val always reads a point as the decimal mark, so in a session that uses the comma "12.7"
    // arrives here and is rounded to 13.
    entero = ConCeros(qint64(std::round(vb::Val(numero))), Enteros);
    fraccion = Decimales == 0 ? QString() : QString(Decimales, QLatin1Char('0'));
  }
  return entero + fraccion.trimmed();
}

void CargaArchivoEnCampo(ado::Field& campo, const QString& ruta) {
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = archivo.readAll();
  // The field is written only after a complete read, so a read error cannot leave part of an image
  // in it.
  if (archivo.error() != QFileDevice::NoError) return;
  try {
    campo.setValue(bytes);
  } catch (...) {
  }
}

// Gathers the pieces in memory and sets the field once. A file of 2500 bytes is read as 452, 1024
// and 1024.
void CargaArchivoEnCampoPorPartes(ado::Field& campo, const QString& ruta) {
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadOnly)) return;
  const qint64 largo = archivo.size();
  QByteArray acumulado;
  // The remainder first, then the whole pieces, as the field's chunks were appended.
  qint64 parte = largo % kTamanoParte;
  // An exact multiple such as 2048 starts with a full piece instead of an empty one.
  if (parte == 0) parte = kTamanoParte;
  for (qint64 leido = 0; leido < largo; parte = kTamanoParte) {
    const QByteArray pieza = archivo.read(parte);
    // A short read gives up before the field has been touched.
    if (pieza.size() != parte) return;
    acumulado += pieza;
    leido += parte;
  }
  // An empty file leaves the field alone, whereas CargaArchivoEnCampo would store empty bytes.
  if (acumulado.isEmpty()) return;
  try {
    campo.setValue(acumulado);
  } catch (...) {
  }
}

// Type and letter play no part. Only codes from 1 up to below 1000 pass, which also keeps the
// value within qint16; null or plain text gives 0.
qint16 ObtieneTipoCpteAfip(const QString&, const QString&, const QVariant& codCpteAfip) {
  const double codigo = vb::Val(codCpteAfip.toString());
  return codigo > 0 && codigo < 1000 ? qint16(codigo) : qint16(0);
}

qint16 ObtieneTipoDocAfip(const QString& documentoTipo) {
  bool ok = false;
  // The whole text must be a number: "80" gives 80, while "80.5" or "DNI" gives 0.
  const int codigo = documentoTipo.trimmed().toInt(&ok);
  return ok && codigo > 0 && codigo < 1000 ? qint16(codigo) : qint16(0);
}

}  // namespace impresion
