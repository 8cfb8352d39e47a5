// One workstation of the two-station numbering test: proposes and saves vouchers of one type
// on a shared database file, and writes one line per voucher saved ("G number") and per
// number found taken ("T number").

#include "accounting/GrabacionNumerada.h"
#include "accounting/NumeroComprobante.h"
#include "accounting/tests/BaseContable.h"
#include "data/DB_Dll.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 5) return 2;
  const QString ruta = QString::fromLocal8Bit(argv[1]);
  const QString tc = QString::fromLocal8Bit(argv[2]);
  const int cuantos = atoi(argv[3]);
  QFile salida(QString::fromLocal8Bit(argv[4]));
  if (!salida.open(QIODevice::WriteOnly | QIODevice::Text)) return 3;
  QTextStream out(&salida);
  // Both stations start at once: opening may have to wait for the other one.
  for (int i = 0; i < 50 && !gDB().gOpenFlag; ++i) {
    if (i > 0) QThread::msleep(100);
    AbreBaseContable(ruta);
  }
  if (!gDB().gOpenFlag) {
    out << "E no se pudo abrir la base\n";
    return 4;
  }
  for (int i = 0; i < cuantos; ++i) {
    for (int intento = 0;; ++intento) {
      if (intento > 500) return 5;
      QString suc, nro, letra;
      bool modifica = false;
      Obtener_Nro_Comprobante(tc, suc, nro, letra, modifica, true, QString(), QString(), false);
      const QString stock = QStringLiteral(
                                "INSERT INTO ZX_ALMACEN (TC, IdComprobante, "
                                "IdComplemento, Secuencia, IdArticulo, Cantidad) "
                                "VALUES ('%1', '%2', 0, 1, '101', 1)")
                                .arg(tc, suc + nro + letra);
      const ResultadoGrabacion r =
          GrabaComprobanteNumerado(tc, QStringLiteral("STOCK"), suc, nro, letra, {stock});
      if (r.estado == EstadoGrabacion::Grabado) {
        out << "G " << nro << "\n";
        break;
      }
      if (r.estado == EstadoGrabacion::Error) {
        out << "E " << r.mensaje << "\n";
        return 6;
      }
      out << "T " << nro << " " << r.mensaje << "\n";
    }
  }
  out.flush();
  return 0;
}
