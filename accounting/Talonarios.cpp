/*
 * Checks voucher numbers against the numbering books and moves a book forward once a number is
 * used. ValidaNumeracionComprobante looks for the book whose range holds the number and leaves its
 * control number in gTalonarioActual; ActualizaTalonario calls it first and then works on that
 * book, so the two depend on this shared variable and on their order. The move is either built as
 * SQL text for the caller's batch or run directly. Where V_TA_CPTE has no such row,
 * TA_Comprobantes is tried, and after that at most a register row is produced.
 */
#include "accounting/Talonarios.h"

#include "accounting/Comun.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/Strings.h"
#include "session/ModConfiguracion.h"
#include "ui/common/Formatos.h"
#include "ui/common/UtilArchivos.h"

using namespace contab;

// Control number of the book last matched by ValidaNumeracionComprobante, which sets it when a
// range holds the number. It is global, so another validation between matching and use could point
// it to another book.
qint16 gTalonarioActual = 0;

const QString kLetrasValidas = QStringLiteral("A,B,C,E,R,X,M");

bool EsLetraValida(const QString& letra) {
  return letra.size() == 1 && kLetrasValidas.split(QLatin1Char(',')).contains(letra.toUpper());
}

// Letter a with _ULTIMO_NRO gives A_ULTIMO_NRO. The result is put into SQL as a bare column name,
// so a letter outside the list, or a blank one, raises an error instead of reaching the statement.
QString ColumnaLetra(const QString& letra, const QString& sufijo) {
  const QString l = vb::Trim(letra).toUpper();
  if (!EsLetraValida(l))
    throw vb::RuntimeError(vb::vbErrInvalidCall,
                           QStringLiteral("La letra ") + l +
                               QStringLiteral(" no es válida, la misma debe ser ") +
                               kLetrasValidas);
  return l + sufijo;
}

QString ColumnaVence(const QString& letra) {
  return QStringLiteral("Vence") + ColumnaLetra(letra, QString());
}

namespace {

// A flag of a book: empty or Null is off; otherwise every value but the negative ones is on.
bool Bandera(const QString& valor) { return !valor.isEmpty() && ValorBooleano(valor, true); }

// A changeable book with both limits at 0 has no range; without this test, 0 to 0 would refuse
// every positive number.
bool SinRango(const ado::RecordsetPtr& rs, const QString& letra) {
  return Bandera(Valor(rs, QStringLiteral("Modificanumeracion"))) &&
         Entero(Valor(rs, ColumnaLetra(letra, QStringLiteral("_NRO_DESDE")))) == 0 &&
         Entero(Valor(rs, ColumnaLetra(letra, QStringLiteral("_NRO_HASTA")))) == 0;
}

QString Libro(const QString& codigo, const QString& resto) {
  return QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + Texto(codigo) +
         resto;
}

}  // namespace

QString ObtieneTCNumeracion(const QString& TC) {
  // A setting such as NUM_FC lets one type draw its numbers from the books of another; without it
  // the type uses its own.
  const QString alias = vb::Trim(Cfg(QStringLiteral("NUM_") + vb::Trim(TC)));
  return alias.isEmpty() ? TC : alias;
}

namespace {

bool EsExterno(const QString& TC) {
  const QString v =
      gDB().DatosTabla(QStringLiteral("V_TA_CPTE"), vb::Trim(TC), QStringLiteral("EXTERNO"),
                       QStringLiteral("CODIGO"), 8, QString(), true);
  return Bandera(v);
}

// Steps 9 to 11: expiry and the range of the book found.
bool RangoDelLibro(const ado::RecordsetPtr& rs, const QString& TC, qint64 numero,
                   const QString& Letra, const QString& Fecha, QString& Mensaje, bool resultado) {
  const QString vence = Valor(rs, ColumnaVence(Letra));
  // Whole days are compared, so a book still serves on its expiry date. An empty Fecha skips the
  // test, which is how ActualizaTalonario calls it.
  if (!Fecha.isEmpty() && !vence.isEmpty() && vb::CDate(vence).date() < vb::CDate(Fecha).date()) {
    Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC +
              QStringLiteral(" Control nro: ") + QString::number(gTalonarioActual) +
              QStringLiteral(
                  " se encuenta vencida...! Debe dar de alta un nuevo talonario para "
                  "el comprobante ") +
              TC;
    resultado = false;
  }
  const qint64 desde = Entero(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_NRO_DESDE"))));
  const qint64 hasta = Entero(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_NRO_HASTA"))));
  auto fuera = [&](const QString& parametro, qint64 limite) {
    Mensaje += vb::vbCr + QStringLiteral("El Nomero de comprobante (") + QString::number(numero) +
               QStringLiteral(") no respeta el parametro ") + parametro +
               QStringLiteral(" del comprobante (") + QString::number(limite) +
               QStringLiteral(") , Nro de Control: ") + QString::number(gTalonarioActual);
    resultado = false;
  };
  // One reason is enough: after an expired book or a first limit broken, the later tests add
  // nothing to the message.
  if (resultado && numero < desde) fuera(QStringLiteral("NRO DESDE"), desde);
  if (resultado && numero > hasta) fuera(QStringLiteral("NRO HASTA"), hasta);
  return resultado;
}

}  // namespace

bool ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                 QString& Letra, QString& Mensaje, const QString& Fecha) {
  const qint64 numero = Entero(Numero);
  // A number of 0 or less fails from the start, though an external type or a book without range
  // still accepts it.
  bool resultado = numero > 0;
  // Exact membership: a substring test let "," or "A,B" through as a letter.
  if (!vb::Trim(Letra).isEmpty() && !EsLetraValida(vb::Trim(Letra))) {
    Mensaje =
        QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + kLetrasValidas;
    return false;
  }
  if (vb::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
  bool externo = EsExterno(TC);
  if (externo) {
    // Even for an external type these three refuse R and X, and a blank letter has just become X,
    // so it is refused too. Mensaje is left as it came.
    if (EsTipo(TC, {QStringLiteral("FCC"), QStringLiteral("NDC"), QStringLiteral("NCC")}) &&
        (EsTipo(Letra, {QStringLiteral("R")}) || EsTipo(Letra, {QStringLiteral("X")})))
      return false;
    Mensaje.clear();
    return true;
  }
  const QString codigo = CodigoTC(TC);
  ado::RecordsetPtr rs = Consulta(
      QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = ") + Texto(codigo) +
      QStringLiteral(" and ") + ColumnaLetra(Letra, QStringLiteral("_SUC_DEFAULT")) +
      QStringLiteral(" = ") + QString::number(Entero(Sucursal)));
  // With books of 1 to 100 and 101 to 200, number 150 selects the second. The walk goes on after a
  // match, so where ranges overlap the last book wins.
  for (; HayFila(rs); rs->MoveNext()) {
    externo = Bandera(Valor(rs, QStringLiteral("Externo")));
    if (externo || SinRango(rs, Letra)) break;
    const qint64 desde = Entero(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_NRO_DESDE"))));
    const qint64 hasta = Entero(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_NRO_HASTA"))));
    if (numero >= desde && numero <= hasta)
      gTalonarioActual = qint16(Entero(Valor(rs, QStringLiteral("TALONARIO"))));
  }
  // The loop has moved past the matching row, so the book is read again by its control number.
  rs = Consulta(
      Libro(codigo, QStringLiteral(" and Talonario = ") + QString::number(gTalonarioActual)));
  if (!HayFila(rs)) {
    Mensaje = QStringLiteral("Debe configurar la numeracioN de Comprobantes");
    return false;
  }
  if (externo || SinRango(rs, Letra)) {
    Mensaje.clear();
    return true;
  }
  resultado = RangoDelLibro(rs, TC, numero, Letra, Fecha, Mensaje, resultado);
  Mensaje += vb::vbCr + vb::vbCr +
             QStringLiteral(
                 "Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a "
                 "Intentarlo");
  if (resultado) Mensaje.clear();
  return resultado;
}

QString SentenciaRegistroNumero(const QString& TC, const QString& Sucursal, qint64 Numero,
                                const QString& Letra) {
  // The line breaks on both sides keep the insert apart from the UPDATE it may be appended to.
  return vb::vbCrLf +
         QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (") +
         Texto(CodigoTC(TC)) + QStringLiteral(",") + Texto(Sucursal4(Entero(Sucursal))) +
         QStringLiteral(",") + Texto(Numero8(Numero)) + QStringLiteral(",") + Texto(Letra) +
         QStringLiteral(")") + vb::vbCrLf;
}

namespace {

// The state of one advance: what the steps share.
struct Avance {
  // TC and Letra are references: ActualizaTalonario replaces them after this struct is built, and
  // codigo and columna must see the new values.
  QString& TC;
  const QString& SistemaCpte;
  const QString& Sucursal;
  // The next number the book will give; the voucher itself used numero - 1.
  const qint64 numero;
  QString& Letra;
  const bool GeneraSentencia;
  QString& SentenciaSQL;
  const bool RegistraControl;
  const bool OmiteActualizacion;

  QString codigo() const { return CodigoTC(TC); }
  QString columna() const { return ColumnaLetra(Letra, QStringLiteral("_ULTIMO_NRO")); }

  // Only ever forward, also when another station moved the book in between.
  QString condicionAvance() const {
    // A book already at 45 is not set back to 42. The IS NULL part is needed because comparing
    // Null with a number is not true in SQL, and a book without a last number would stay still.
    return QStringLiteral(" AND (") + columna() + QStringLiteral(" IS NULL OR ") + columna() +
           QStringLiteral(" < ") + QString::number(numero) + QStringLiteral(")");
  }

  QString actualizacion(const QString& tabla, const QString& donde, bool directa) const {
    QString set = QStringLiteral(" UPDATE ") + tabla + QStringLiteral(" SET ") + columna() +
                  QStringLiteral(" = ") + QString::number(numero);
    if (directa)
      set += QStringLiteral(", FechaHora_Modificacion = ") +
             Texto(vb::Format(vb::Now(), FmtFechaHora()));
    return set + donde + condicionAvance();
  }

  void agregaRegistro(const QString& sistema) {
    if (sistema.compare(QStringLiteral("Contable"), Qt::CaseInsensitive) == 0 || RegistraControl ||
        EsTipo(TC, {QStringLiteral("OC")}))
      SentenciaSQL += SentenciaRegistroNumero(TC, Sucursal, numero - 1, Letra);
  }

  bool mismaSucursal(const ado::RecordsetPtr& rs) const {
    // Compared as numbers, so that 0001 equals a stored 1.
    return gUtiles().ConvierteDoble(Sucursal) ==
           gUtiles().ConvierteDoble(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_SUC_DEFAULT"))));
  }

  // One book row of V_TA_CPTE or of the fallback table.
  void aplica(const ado::RecordsetPtr& rs, const QString& tabla, const QString& donde,
              bool soloAvanza) {
    if (vb::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
    const QString sistema = tabla == QLatin1String("V_TA_CPTE")
                                ? Valor(rs, QStringLiteral("Sistema"))
                                : vb::Trim(SistemaCpte);
    // A book of another branch is not moved, but the used number is still registered, so
    // that no other save takes it.
    const bool mueve = mismaSucursal(rs) && !(soloAvanza && !avanza(rs));
    if (GeneraSentencia) {
      // The update replaces what SentenciaSQL held, and the register row is then appended after
      // it. With OmiteActualizacion a V_TA_CPTE book gives the row alone, as the first call of
      // GrabaComprobanteNumerado needs.
      if (mueve && !(soloAvanza && OmiteActualizacion))
        SentenciaSQL = actualizacion(tabla, donde, false);
      agregaRegistro(sistema);
    } else if (mueve) {
      gDB().EjecutaConsultaSQL(actualizacion(tabla, donde, true));
      // The voucher is saved already: a refused advance is reported, not passed over.
      if (gDB().gCnn->Errors().Count() > 0) LanzaErrorDe(*gDB().gCnn, ado::adProviderError);
    }
  }

  bool avanza(const ado::RecordsetPtr& rs) const {
    const QString ultimo = Valor(rs, columna());
    return ultimo.isEmpty() || Entero(ultimo) + 1 <= numero;
  }
};

}  // namespace

void ActualizaTalonario(QString& TC, const QString& SistemaCpte, const QString& Sucursal,
                        const QString& Numero, QString& Letra, bool GeneraSentencia,
                        QString& SentenciaSQL, bool RegistraControl, bool OmiteActualizacion) {
  const QString original = TC;
  Avance a{TC,           SistemaCpte,     Sucursal,          Entero(Numero), Letra, GeneraSentencia,
           SentenciaSQL, RegistraControl, OmiteActualizacion};
  ado::RecordsetPtr rs;
  bool hecho = false;
  PasosConErrores(QStringLiteral("ActualizaTalonario"), 4, [&](int& paso) {
    switch (paso) {
      case 1: {
        TC = ObtieneTCNumeracion(TC);
        QString mensaje;
        // Called for its effects: it points gTalonarioActual to the book and turns a blank letter
        // into X. Its verdict does not stop the advance.
        ValidaNumeracionComprobante(TC, Sucursal, Numero, Letra, mensaje, QString());
        break;
      }
      case 2: {
        const QString donde = QStringLiteral(" WHERE CODIGO = ") + Texto(a.codigo()) +
                              QStringLiteral(" AND TALONARIO=") + QString::number(gTalonarioActual);
        rs = Consulta(Libro(
            a.codigo(), QStringLiteral(" AND TALONARIO =") + QString::number(gTalonarioActual)));
        if (HayFila(rs)) a.aplica(rs, QStringLiteral("V_TA_CPTE"), donde, true), hecho = true;
        break;
      }
      case 3: {
        if (hecho) break;
        // The fallback book is advanced in its own table, where it is read.
        const QString donde = QStringLiteral(" WHERE CODIGO = ") + Texto(a.codigo()) +
                              QStringLiteral(" AND SISTEMA = ") + Texto(vb::Trim(SistemaCpte)) +
                              QStringLiteral(" AND TALONARIO = ") +
                              QString::number(gTalonarioActual);
        rs = Consulta(QStringLiteral("SELECT * FROM TA_Comprobantes") + donde);
        // soloAvanza is false here, so OmiteActualizacion has no effect on this table; the
        // condition in the UPDATE still keeps the book from going back.
        if (HayFila(rs))
          a.aplica(rs, QStringLiteral("TA_Comprobantes"), donde, false), hecho = true;
        break;
      }
      case 4: {
        if (hecho) break;
        rs = Consulta(Libro(a.codigo(), QString()));
        if (!HayFila(rs)) {
          dialogs::MsgBox(QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado "
                                         "el comprobante configurado"),
                          dialogs::vbCritical + dialogs::vbOKOnly, QStringLiteral("ATENCION"));
        } else if (Bandera(Valor(rs, QStringLiteral("Externo")))) {
          // For an external type no statement is handed back, not even a register row.
          SentenciaSQL.clear();
        } else if (GeneraSentencia && RegistraControl) {
          // No book holds the number: it is registered all the same.
          SentenciaSQL += SentenciaRegistroNumero(TC, Sucursal, a.numero - 1, Letra);
        }
        break;
      }
    }
  });
  // TC was replaced by its alias for the lookups; the caller gets its own type back, while a blank
  // Letra comes back as X.
  TC = original;
}
