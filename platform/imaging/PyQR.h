#pragma once
// The QR image generator of the electronic-invoice data: one call names the picture file,
// the other encodes the thirteen items of the tax authority's voucher QR into it.

#include <QString>
#include <QVariant>

namespace imaging {

class PyQR {
 public:
  // The authority's address that the encoded data follows.
  static constexpr const char* kPrefijoPorOmision = "https://www.afip.gob.ar/fe/qr/?p=";
  // Pixels a module, and the blank border in modules that readers need.
  static constexpr int kPixelesModulo = 4;
  static constexpr int kMargenModulos = 4;

  // Files go to folder; without one, to TEMP, else TMP, else the system's temporary folder.
  explicit PyQR(const QString& folder = QString(),
                const QString& prefijo = QString::fromLatin1(kPrefijoPorOmision));

  // A new empty file of its own (never one that already existed) for the next image.
  QString crearArchivo();

  // Writes the QR picture (PNG) to the file of the last crearArchivo and gives the text it
  // encodes; the empty text when no image was written. The amount comes with two implied
  // decimals (13 + 2 digits) and a rate other than the whole 1 with six (13 + 6).
  QString GenerarImagen(const QVariant& ver, const QVariant& fecha, const QVariant& cuit,
                        const QVariant& ptoVta, const QVariant& tipoCmp, const QVariant& nroCmp,
                        const QVariant& importe, const QVariant& moneda, const QVariant& ctz,
                        const QVariant& tipoDocRec, const QVariant& nroDocRec,
                        const QVariant& tipoCodAut, const QVariant& codAut);

 private:
  QString folder_;
  QString prefijo_;
  QString archivo_;
};

}  // namespace imaging
