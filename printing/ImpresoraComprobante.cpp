/*
 * Finds the printer set up for a voucher type and letter in TA_CONFIG_IMP_CPTE and returns its
 * name, copies, lines and default destination through the reference arguments. The row of the
 * given user wins, or of this computer and system user when none is given; a row without a user is
 * the fallback.
 */
#include "data/Dll_Entorno.h"
#include "data/ModErrores.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/RuntimeError.h"
#include "printing/ConsultaImpresion.h"
#include "printing/DatosComprobanteImpresion.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <limits>

namespace impresion {

namespace {

// The leading number of a text (0 when none), rounded half to even; beyond Integer raises 6.
int NumeroInicial(const QString& texto) {
  // Text after the number is ignored and a comma counts as the decimal sign: "2,5 x" gives 2,
  // "3,5" gives 4 and "x2" gives 0.
  static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)"));
  const QRegularExpressionMatch m = numero.match(texto);
  if (!m.hasMatch()) return 0;
  const double v = vb::Round(m.captured(0).trimmed().replace(u',', u'.').toDouble());
  if (v > std::numeric_limits<qint16>::max() || v < std::numeric_limits<qint16>::min())
    throw vb::RuntimeError(6, QStringLiteral("Desbordamiento"));
  return int(v);
}

}  // namespace

void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora,
                                 int& CantCopias, int& CantLineas, QString& DestinoDefault,
                                 QString& Usuario) {
  if (Usuario.trimmed().isEmpty())
    Usuario = gEntorno().ObtieneNombreEquipo() + u'|' + gEntorno().ObtieneUsuarioSistema();
  const QString sql = QStringLiteral(
      "SELECT * FROM TA_CONFIG_IMP_CPTE with(nolock) WHERE TC = ? AND LETRA = ? AND ");
  ado::RecordsetPtr rs;
  vb::RunSteps(
      1, 3,
      [&](int& n) {
        if (n == 1) {
          rs = AbreConsulta(sql + QStringLiteral("USUARIO = ?"), {TC, Letra, Usuario});
        } else if (n == 2) {
          if (rs->EOF()) rs = AbreConsulta(sql + QStringLiteral("USUARIO IS NULL"), {TC, Letra});
        } else if (rs->EOF()) {
          // With no row at all, CantLineas and DestinoDefault keep what the caller passed in.
          Impresora.clear();
          CantCopias = 0;
        } else {
          Impresora = TextoCampo(rs, "impresora").trimmed();
          CantCopias = NumeroInicial(TextoCampo(rs, "CantCopias"));
          CantLineas = NumeroInicial(TextoCampo(rs, "CantLineas"));
          DestinoDefault = TextoCampo(rs, "DestinoDefault").trimmed();
        }
      },
      [](int) {
        // One override cursor is taken off before the error box opens, so a wait cursor does not
        // stay over it.
        QGuiApplication::restoreOverrideCursor();
        return vb::AnswerOfBox(
            InformaError(ErrorActual(), 18, QStringLiteral("ObtieneImpresoraComprobante")));
      });
}

}  // namespace impresion
