/*
 * Rebuilds the print rows of one receipt in AUX_MV_CPTE under one user key and hands back the
 * formulas for its report. genera drives the run: it clears the old rows, loads the applications
 * and the ledger rows, lets the later steps write rows and add to the shared totals, and builds
 * the formulas from those totals. The steps go through paso, which gathers failures in fallas_,
 * and a single failure is enough to undo the run. The other functions are the database and text
 * helpers that the steps share.
 */
#include "printing/ReciboImpresion.h"

#include "accounting/CuentasMediosPago.h"
#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "printing/ConsultaImpresion.h"
#include "printing/GeneraAuxiliarRecibo.h"
#include "printing/SentenciasImpresion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "ui/codelookup/ComandoPropio.h"

#include "platform/vb/StepRunner.h"

namespace impresion {

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

// Passed over without a box by the procedure's own rule; still a failure of the run.
bool EsErrorSilencioso(const vb::RuntimeError& e) {
  return e.Number == 401 || e.Number == ado::adSqlError;
}

}  // namespace

bool IgualTexto(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The column name is put in capitals because lee stores its keys that way; code that calls value()
// on a row directly must pass capitals itself.
QString TextoDe(const ReciboImpresion::Registro& r, const char* columna) {
  return gUtiles().ObtieneValorCampo(r.value(QString::fromLatin1(columna).toUpper()));
}

vb::Currency MonedaDe(const QVariant& valor) {
  return gUtiles().ConvierteMoneda(gUtiles().ObtieneValorCampo(valor));
}

ReciboImpresion::ReciboImpresion(const QString& TC, const QString& Sucursal, const QString& Numero,
                                 const QString& Letra, const QString& Cuenta,
                                 qint32 CopiasPorPagina, qint32 Items, const QString& Puesto)
    : tc_(TC),
      sucursal_(Sucursal),
      numero_(Numero),
      letra_(Letra),
      cuenta_(Cuenta),
      puesto_(Puesto),
      copiasPorPagina_(CopiasPorPagina),
      items_(Items) {}

// The ledger, the applications and the voucher header are queried with this form, while
// AUX_MV_CPTE is written and read back with tc_ as it was given. Mixing the two can miss rows.
QString ReciboImpresion::tcCodigo() const { return gUtiles().FormateaCodigo(tc_.trimmed(), 4); }

bool ReciboImpresion::paso(const QString& nombre, const std::function<void()>& cuerpo) {
  // Once a step has been answered with Leave, the later ones do not start and report false.
  if (abandona_) return false;
  return vb::RunStep(cuerpo, [&](int) {
    const vb::RuntimeError e = ErrorActual();
    const QString falla = nombre + QStringLiteral(": ") + e.Description;
    // These errors are logged and the run goes on to the next step, but the entry in fallas_ still
    // makes it end in a rollback.
    if (EsErrorSilencioso(e)) {
      fallas_ << falla;
      AgregaLineaRegistro(RegistroErroresUsuario(), kRutina, MensajeError(e), 0);
      return vb::ErrorAnswer::Next;
    }
    const vb::ErrorAnswer respuesta = vb::AnswerOfBox(InformaError(e, 18, kRutina));
    // Retry records nothing, so a step that succeeds at a second attempt does not spoil the run.
    // Any other answer counts as a failure.
    if (respuesta != vb::ErrorAnswer::Retry) fallas_ << falla;
    if (respuesta == vb::ErrorAnswer::Leave) abandona_ = true;
    return respuesta;
  });
}

QList<ReciboImpresion::Registro> ReciboImpresion::lee(const QString& sql,
                                                      const QVariantList& valores) {
  const ado::RecordsetPtr rs = AbreConsulta(sql, valores);
  QList<Registro> filas;
  // A statement that leaves no open recordset gives an empty list, the same as a query without
  // rows.
  if (rs->State() != ado::adStateOpen) return filas;
  for (; !rs->EOF(); rs->MoveNext()) {
    Registro r;
    for (int i = 0; i < rs->Fields().Count(); ++i)
      r.insert(rs->Fields(i).Name().toUpper(), rs->Fields(i).Value());
    filas << r;
  }
  return filas;
}

void ReciboImpresion::ejecuta(const QString& sql, const QVariantList& valores) {
  const ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn)
    throw vb::RuntimeError(ado::adNoConnection,
                           QStringLiteral("No hay conexión con la base de datos."));
  // Old errors are cleared first, because whatever stands in the list after the statement is taken
  // as its refusal and raised.
  cnn->Errors().Clear();
  EjecutaConValores(cnn, sql, valores);
  if (!ErrorDe(*cnn).isEmpty()) LanzaErrorDe(*cnn, 3709);
}

// The key columns every row from here starts with. Tipo 1 marks the first copy, the one that
// copias later reads to make the others.
ReciboImpresion::FilaImpresion ReciboImpresion::claveFila() const {
  return {{QStringLiteral("Usuario"), puesto_},
          {QStringLiteral("TC"), tc_},
          {QStringLiteral("IdComprobante"), identificador()},
          {QStringLiteral("IdComplemento"), QStringLiteral("0")},
          {QStringLiteral("Tipo"), QStringLiteral("1")}};
}

void ReciboImpresion::fija(FilaImpresion& fila, const QString& columna, const QVariant& valor) {
  // An existing column is overwritten in place, so a column set twice still appears once in the
  // INSERT. The name is matched exactly, capitals included.
  for (auto& c : fila)
    if (c.first == columna) {
      c.second = valor;
      return;
    }
  fila.append({columna, valor});
}

void ReciboImpresion::grabaFila(const FilaImpresion& fila) {
  QStringList columnas;
  QVariantList valores;
  // Names and values are gathered in the same pass because the values are bound by position.
  for (const auto& c : fila) {
    columnas << c.first;
    valores << c.second;
  }
  ejecuta(TextoInsert(QStringLiteral("AUX_MV_CPTE"), columnas), valores);
}

void ReciboImpresion::abreListas() {
  paso(QStringLiteral("Aplicaciones"), [&] {
    // Grouping joins several applications of one origin voucher on the same account into a single
    // row with their sum.
    aplicados_.filas = lee(
        QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, "
                       "TC_PRINT, IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                       "LETRA_ORIGEN From MV_APLICACION  WHERE TC_PRINT = ? AND "
                       "IDCOMPROBANTE_PRINT = ? GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                       "TC_PRINT, IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                       "LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"),
        {tcCodigo(), identificador()});
  });
  // Read through the user's security view of the ledger, as every ledger read of the suite.
  paso(QStringLiteral("Asientos"), [&] {
    asientos_.filas = lee(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? "
                                         "AND NUMERO = ? AND LETRA = ? ORDER BY Id"),
                          {tcCodigo(), sucursal_, numero_, letra_});
  });
  // The longer list leads: 3 ledger rows against 2 applications set this to true, while 2 against
  // 2 leave the applications in charge.
  guiaAsientos_ = asientos_.filas.size() > aplicados_.filas.size();
}

ResultadoImpresion ReciboImpresion::genera(QStringList& Formulas) {
  // Kept so that a failed run can give the caller back the formulas it came with.
  const QStringList originales = Formulas;
  const ado::ConnectionPtr cnn = gDB().gCnn;
  // One transaction, so that a run that fails leaves no half-written receipt to render.
  const bool transaccion = cnn && cnn->State() == ado::adStateOpen;
  if (transaccion) cnn->BeginTrans();
  paso(QStringLiteral("IncluirCuitLibrador"),
       [&] { cuitLibrador_ = IgualTexto(Cfg(QStringLiteral("IncluirCuitLibrador")), "SI"); });
  paso(QStringLiteral("CuentaIVADF"), [&] {
    // Only the discount account is kept from this call; the other three results are dropped.
    QString iva, ib, gan;
    CuentaIVADF(iva, ib, gan, cuentaDescuento_, EsUno(tc_, {"CB", "CBFP", "CBCT"}));
  });
  // Clears every row under this user key, whichever voucher it belongs to, before new ones are
  // written.
  paso(QStringLiteral("Limpieza"),
       [&] { ejecuta(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?"), {puesto_}); });
  abreListas();
  const bool conDatos = !aplicados_.filas.isEmpty() || !asientos_.filas.isEmpty();
  if (conDatos) {
    bucleImpresion();
    otrosAplicados();
    // The filler must precede the copies: its rows are then repeated in each copy, and its count
    // sees the first copy alone.
    filasRelleno();
    copias();
    importesEncabezado();
    paso(QStringLiteral("Formulas"), [&] {
      // The caller's first formula stays in front and the rest are replaced. An empty list gets an
      // empty first entry, so the new formulas start at index 1 either way.
      QStringList nuevas{Formulas.isEmpty() ? QString() : Formulas.first()};
      nuevas << formulas();
      Formulas = nuevas;
    });
  }
  // With both lists empty and no failure the result is correct with 0 vouchers, and Formulas is
  // left untouched.
  ResultadoImpresion r;
  r.comprobantes = conDatos ? 1 : 0;
  r.fallas = fallas_;
  r.correcto = fallas_.isEmpty();
  if (transaccion) {
    if (r.correcto) {
      cnn->CommitTrans();
    } else {
      // The rollback also brings back the rows that the cleanup had deleted, so they are deleted
      // again here, outside the transaction. Otherwise an earlier receipt could be printed in
      // place of this one.
      cnn->RollbackTrans();
      cnn->Errors().Clear();
      EjecutaConValores(cnn, QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?"),
                        {puesto_});
    }
  }
  if (!r.correcto) Formulas = originales;
  return r;
}

ResultadoImpresion GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal,
                                                     const QString& Numero, const QString& Letra,
                                                     const QString& Cuenta, QStringList& Formulas,
                                                     qint32 CopiasPorPagina, qint32 Items,
                                                     const QString& Puesto) {
  ReciboImpresion recibo(TC, Sucursal, Numero, Letra, Cuenta, CopiasPorPagina, Items,
                         Puesto.isEmpty() ? gMaquinaUsuario : Puesto);
  return recibo.genera(Formulas);
}

}  // namespace impresion
