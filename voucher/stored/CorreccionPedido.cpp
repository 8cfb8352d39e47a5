// Before an order of branch 9999 is loaded, its stored lines are corrected: internal taxes
// copied from the article, final prices for letter A, and the quantity to invoice capped
// at the quantity prepared.

#include "voucher/stored/Carga.h"

#include "accounting/NumeroComprobante.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "session/ModConfiguracion.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/ExisteArticulo.h"

#include <QStringList>

namespace guardados {

namespace {

// A null is 0; the point as decimal separator.
QString Num(const QVariant& v) {
  return stock::Numero(vb::IsNull(v) ? vb::Currency() : vb::Currency::fromVariant(v));
}

// Gathers the corrections of one stored line without running them. Each of the three checks adds
// at most one UPDATE to sentencias, built as actualiza, its own set clause and donde, so a check
// that finds nothing to correct leaves no trace.
struct Correccion {
  Carga& c;
  ado::Recordset& l;
  ado::RecordsetPtr art;
  bool hay = false;
  QString actualiza, donde;
  QStringList sentencias;

  void Impuestos() {
    double ia = 0, il = 0;
    // hay is tested first because art stays null until the article lookup has run. A line that
    // already holds a tax keeps it: an article tax of 12.5 goes into a line holding 0, but not
    // into one holding 3.
    if (hay && Numero(*art, "Impuestos", ia) && ia > 0 && Numero(l, "Impuestos", il) && il == 0)
      sentencias << actualiza + QStringLiteral(" set impuestos = ") + Num(R(*art, "Impuestos")) +
                        donde;
  }
  // Only a line whose article still exists has an exemption to read.
  void PrecioFinal() {
    if (!c.ajustes.PreciosFinales || !hay || vb::CBool(R(*art, "Exento"))) return;
    // The letter is worked out from the configured CONDIVA and the CondicionIva of the order's
    // header, so c.cab must stand on its row here.
    const QString letra =
        ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")), V(*c.cab, "CondicionIva"));
    double imp = 0, sin = 0, alic = 0, q = 0;
    // The price is raised only while Importe still equals Importe_S_IVA. Once VAT is in IMPORTE
    // the two differ, so loading the same order again does not add it a second time.
    if (!IgualTexto(letra, QStringLiteral("A")) || !Numero(l, "Importe", imp) ||
        !Numero(l, "Importe_S_IVA", sin) || imp != sin || !Numero(l, "AlicIVA", alic) ||
        !Numero(l, "Cantidad", q))
      return;
    // The total comes from the unrounded unit amount; each is rounded as money when written.
    const double unidad = sin * (1 + alic / 100);
    // With a net price of 0.3333, a rate of 21 and quantity 100, unidad is 0.403293: IMPORTE is
    // written as 0.4033 and TOTAL as 40.3293, where the rounded price would have given 40.33.
    sentencias << actualiza + QStringLiteral(" set IMPORTE = ") +
                      stock::Numero(vb::Currency::fromDouble(unidad)) +
                      QStringLiteral(", TOTAL = ") +
                      stock::Numero(vb::Currency::fromDouble(unidad * q)) + donde;
  }
  void Preparacion() {
    if (!c.ajustes.FacturaNPPreparadas || !IgualTexto(T(l, "TC"), QStringLiteral("NP")) ||
        c.a.esModificacion)
      return;
    ado::RecordsetPtr p;
    // The preparation is matched by type, voucher and article, not by line id, and just the first
    // row returned is read.
    gDB().AbrirRecordset(
        QStringLiteral("select * from MV_PREPARACION_DETALLES  where tc = ") +
            stock::Texto(vb::CStr(R(l, "TC"))) + QStringLiteral(" and idcomprobante = ") +
            stock::Texto(vb::CStr(R(l, "IdComprobante"))) + QStringLiteral(" and idarticulo = ") +
            stock::Texto(vb::CStr(R(l, "IdArticulo"))),
        p);
    double prep = 0, fact = 0;
    // Only a shortfall is written: 7 prepared of 10 to invoice lowers the line to 7, while 12
    // prepared leaves the 10. Without a preparation row the line stays as stored.
    if (p && p->State() == ado::adStateOpen && !p->EOF() && Numero(*p, "Cantidadpreparada", prep) &&
        Numero(l, "CANTIDADAFACTURAR", fact) && prep < fact)
      sentencias << actualiza + QStringLiteral(" set cantidadafacturar = ") +
                        Num(R(*p, "Cantidadpreparada")) + donde;
    gDB().CierraRecordset(p);
  }
};

// All corrections of the order in one transaction: either every line is corrected or none.
void Ejecuta(const QStringList& sentencias) {
  if (sentencias.isEmpty()) return;
  gDB().EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION\r\n") +
                           sentencias.join(QStringLiteral("\r\n")) +
                           QStringLiteral("\r\nCOMMIT TRANSACTION"));
  // A failed batch is detected through the connection's Errors collection, so it has to be read
  // straight after the batch.
  if (gDB().gCnn->Errors().Count() == 0) return;
  // The text is copied before the rollback, which runs on the same connection and could replace
  // the errors held there.
  const QString texto = gDB().gCnn->Errors()(0).Description();
  // The @@TRANCOUNT test is needed because a ROLLBACK with no open transaction is itself an error
  // in SQL Server.
  gDB().EjecutaConsultaSQL(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
  dialogs::MsgBox(texto, dialogs::vbOKOnly);
}

}  // namespace

// Reads the header into c.cab, where it stays open, collects the statements of all the lines and
// runs them together at the end. A recordset that did not open raises error 3704; an order without
// a header row returns with nothing changed.
void CorrigeLineasPedido(Carga& c) {
  ado::RecordsetPtr lineas;
  c.cab.reset();
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ") + c.prefijo + QStringLiteral("MV_CPTE  ") +
                           c.clave + QStringLiteral(" ORDER BY ID "),
                       c.cab);
  gDB().AbrirRecordset(
      QStringLiteral("SELECT * FROM ") + c.prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + c.clave,
      lineas);
  if (!c.cab || c.cab->State() != ado::adStateOpen || !lineas ||
      lineas->State() != ado::adStateOpen)
    throw vb::RuntimeError(3704,
                           QStringLiteral("Operation is not allowed when the object is closed."));
  if (c.cab->EOF()) return;
  QStringList sentencias;
  for (; !lineas->EOF(); lineas->MoveNext()) {
    // A fresh Correccion for each line keeps the article and the hay flag of the previous one from
    // leaking in. The where clause uses the line's own id, so repeated articles are updated
    // separately.
    Correccion k{c,
                 *lineas,
                 nullptr,
                 false,
                 QStringLiteral("update ") + c.prefijo + QStringLiteral("mv_cpteinsumos"),
                 QStringLiteral(" where id = ") + vb::CStr(R(*lineas, "id")),
                 {}};
    // The lookup comes before the checks because Impuestos and PrecioFinal depend on hay and art.
    // Preparacion reads only the line and its preparation, so it also works for an article that is
    // not found.
    Paso([&] {
      QString codigo = gUtiles().FormateaCodigo(T(*lineas, "IdArticulo"), 25);
      vb::Currency cantidad, importe;
      QString lote;
      k.hay = ExisteArticulo(codigo, k.art, false, cantidad, importe, lote);
    });
    Paso([&] { k.Impuestos(); });
    Paso([&] { k.PrecioFinal(); });
    Paso([&] { k.Preparacion(); });
    sentencias << k.sentencias;
  }
  // The lines are closed before the updates run against the same table.
  gDB().CierraRecordset(lineas);
  Ejecuta(sentencias);
}

}  // namespace guardados
