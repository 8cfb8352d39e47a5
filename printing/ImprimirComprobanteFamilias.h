#pragma once
// The voucher print's selection by voucher family and the payment legend: which records the
// report selects, how its lines sort and which report files print each copy.

#include <QString>
#include <QStringList>

namespace impresion {

// The state of the voucher print that the families read and write.
struct EstadoFamilia {
  QString tc, id, complemento, codigo, letra, destinoDefault;
  bool omiteNumero = false;
  int& destino;
  QStringList& orden;
  QString& seleccion;
  QString& archivoReporte;
  QStringList& archivos;  // copies 1 to 4
};

// A type of no family changes nothing; the stock types STK5 and STK7 are left to the caller.
void AplicaFamilia(EstadoFamilia& e);

// A stock voucher type of no family whose own report (type and letter, "VS-X") exists: the
// mail, which fills the print rows first, prints that report rather than the load report.
bool TieneInformePropioStock(const QString& tc, const QString& letra);
// Its selection: the print rows of this voucher and this workstation, and its report files.
void AplicaInformePropioStock(EstadoFamilia& e);

// The "PieDePagina" formula of a type FC or FP: how it was paid, then the configured legend.
QString FormulaPieDePagina(const QString& TC, const QString& IdComprobante);

}  // namespace impresion
