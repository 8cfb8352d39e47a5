#pragma once
// The demo database with the session values a posting reads, a stand-in window with a
// transfer's header, grid lines as the line entry leaves them, and the stored rows read back.

#include "accounting/ActualizaBuchon.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "data/testing/LecturaFilas.h"
#include "platform/ado/Connection.h"
#include "session/LBM_Common.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "voucher/window/DatosComprobante.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QMap>
#include <QStringList>

namespace vwin::testing {

// The stand-in window that keeps what the load and the copy show.
class VentanaCopia : public VentanaPrueba {
 public:
  void MuestraDescripciones(const QString& m, const QString& d) override {
    motivo = m, deposito = d;
  }
  void MuestraEspera(const QString& t) override { esperas << t; }
  QString motivo, deposito;
  QStringList esperas;
};

class CopiaCargaBase : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    ReiniciaGlobalesSesion();
    gArchivoBases.clear();
    gServidorSecundario.clear();
    gBaseSecundaria.clear();
    gPuertoSecundario.clear();
    abreBaseDemo();
    gUnidadNegocio = QStringLiteral("   1");
    v.estado.mTablaActiva = QStringLiteral("ZX_Almacen");
    for (const char* tc : {"TR", "VS", "AJP", "PE", "DVPE"})
      v.AgregaTipo(QString::fromLatin1(tc), QStringLiteral("TIPO"));
    cabecera(QStringLiteral("TR"), QStringLiteral("00000007"));
  }
  void TearDown() override {
    gDBSecundaria().gOpenFlag = false;
    ReiniciaGlobalesSesion();
    BaseDatosPrueba::TearDown();
  }

  void cabecera(const QString& tc, const QString& numero) {
    v.EligeTipo(tc);
    v.PonCampo(QStringLiteral("SUCURSAL"), QStringLiteral("0001"));
    v.PonCampo(QStringLiteral("NUMERO"), numero);
    v.PonCampo(QStringLiteral("LETRA"), QStringLiteral("X"));
    v.PonCampo(QStringLiteral("FECHA"), QStringLiteral("15/03/2026"));
    v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("5"));
    v.PonCampo(QStringLiteral("IdDeposito"), QStringLiteral("1"));
    v.PonCampo(QStringLiteral("IdDepositoDestino"),
               tc == QLatin1String("TR") ? QStringLiteral("2") : QString());
  }
  // The grid with one more line: column -> text.
  void linea(const QMap<int, QString>& celdas) {
    grid::FlexGrid& g = v.Grilla();
    long fila = g.Rows() - 1;
    if (!g.TextMatrix(fila, 0).isEmpty()) g.SetRows(++fila + 1);
    for (auto it = celdas.begin(); it != celdas.end(); ++it)
      g.SetTextMatrix(fila, it.key(), it.value());
  }
  // A line of an article in its own unit, as the line entry leaves it, with more cells.
  void lineaArticulo(const QString& articulo, const QString& cantidad,
                     const QString& lotes = QStringLiteral("||"),
                     const QString& series = QStringLiteral("||"), QMap<int, QString> mas = {}) {
    mas.insert({{0, articulo},
                {1, QStringLiteral("Art ") + articulo},
                {5, QStringLiteral("1")},
                {6, QStringLiteral("1")},
                {8, cantidad},
                {10, QStringLiteral("1")},
                {24, lotes},
                {25, series},
                {44, QStringLiteral("   1")},
                {77, cantidad}});
    linea(mas);
  }

  // The statements of the grid's rows, posted as the save does.
  QString postea(int signoRemota, bool transferencia) {
    const DatosComprobante d = LeeDatosComprobante(v);
    stock::ParametrosPosteo p;
    p.TC = d.TC;
    p.SucNroLetra = d.Clave;
    p.fecha = d.Fecha;
    p.IdDeposito = stock::ValorCabecera::DeTexto(d.IdDeposito);
    p.IdDepositoDestino = d.IdDepositoDestino;
    p.IdMotivoStock = stock::ValorCabecera::DeTexto(d.IdMotivoStock);
    p.EsTransferencia = transferencia;
    p.SignoRemota = qint16(signoRemota);
    v.estado.mClsCmnCptes().ActualizaStock(v.Grilla(), p);
    EXPECT_FALSE(p.HayError);
    return p.SqlTemp;
  }
  QString auditoria() {
    const DatosComprobante d = LeeDatosComprobante(v);
    QString sql;
    ActualizaBuchon(d.TC, d.Clave, QStringLiteral("0"), v.estado.mEsAlta, v.estado.mEsModificacion,
                    true, &sql);
    return sql;
  }
  // Posts and commits the grid on gDB.
  void graba(int signoRemota, bool transferencia) {
    ejecuta(QStringLiteral("BEGIN TRANSACTION \r") + postea(signoRemota, transferencia) +
            QStringLiteral("\rCOMMIT TRANSACTION"));
  }

  // The rows of a query on a connection, each as its columns' texts.
  static QList<QStringList> filas(DB_Dll& db, const QString& sql) {
    return FilasConsulta(sql, db.gCnn, TextoCelda::ComoCampoConNulo);
  }

  VentanaCopia v;
};

}  // namespace vwin::testing
