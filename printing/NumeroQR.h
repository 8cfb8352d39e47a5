#pragma once
// What the image row needs besides the generator: amounts as fixed-width digit runs with
// implied decimals, image files loaded into binary fields (whole, or in 1,024-byte pieces),
// and the tax authority's voucher and document type codes.

#include <QString>
#include <QVariant>

namespace ado {
class Field;
}

namespace impresion {

QString FormateaNroAS400(const QString& numero, qint16 Enteros, qint16 Decimales);

// Failures are silent: the field is left without the file's bytes.
void CargaArchivoEnCampo(ado::Field& campo, const QString& ruta);
void CargaArchivoEnCampoPorPartes(ado::Field& campo, const QString& ruta);
inline constexpr int kTamanoParte = 1024;

// The voucher's own authority code (CodCpteAfip) when it has one, else 0.
qint16 ObtieneTipoCpteAfip(const QString& tc, const QString& letra, const QVariant& codCpteAfip);
// The customer's document type when it is an authority code (a whole number), else 0.
qint16 ObtieneTipoDocAfip(const QString& documentoTipo);

}  // namespace impresion
