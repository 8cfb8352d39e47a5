/*
 * Finds the registration type of a voucher type and the next entry number within a month, period
 * and registration type. Both run their queries as numbered steps under PasosConErrores and share
 * results between steps through captured variables. Nothing is reserved: the number is merely
 * read, so it holds until another entry is stored with it.
 */
#include "accounting/NumeracionAsientos.h"

#include "accounting/Comun.h"
#include "data/DB_Dll.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

using namespace contab;

namespace {
// ValidaTCRegistraciones trims these blanks to an empty type and so counts such vouchers among the
// entries without type.
const QString kSinTipo = QStringLiteral("    ");
}

QString ObtieneTipoRegCont(const QString& TC) {
  QString resultado, subdiario;
  bool encontrado = false;
  PasosConErrores(QStringLiteral("ObtieneTipoRegCont$"), 2, [&](int& paso) {
    if (paso == 1) {
      ado::RecordsetPtr rs =
          Consulta(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE "
                                  "TC = ") +
                   Texto(CodigoTC(TC)));
      if (!HayFila(rs)) {
        resultado = kSinTipo;
        paso = 2;
        return;
      }
      subdiario = Valor(rs, QStringLiteral("Subdiario"));
      encontrado = true;
    } else if (encontrado) {
      // The code must also exist in MA_SUBDIARIOS; an assignment to a subdiary missing there
      // counts as no type.
      resultado = HayFila(Consulta(QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  "
                                                  "WHERE CODIGO = ") +
                                   Texto(subdiario)))
                      ? subdiario
                      : kSinTipo;
    }
  });
  return resultado;
}

qint32 ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo,
                              const std::optional<QString>& TipoReg) {
  const QString mes = QString::number(Entero(MesOperativo));
  const QString periodo = QString::number(Entero(Periodo));
  // Codes are right-aligned: only the trailing blanks go, or "   1" would count as "1".
  const QString tipo = TipoReg ? vb::RTrim(*TipoReg) : QString();
  // The three queries share this condition, so both tables are searched over the same set. The
  // parentheses matter: AND binds tighter than OR, and without them the ÿRS entries would escape
  // the period filter.
  const QString condicion =
      QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") + mes +
      (tipo.isEmpty()
           ? QStringLiteral(" AND (TIPO_REG = ") + Texto(QChar(0xFF) + QStringLiteral("RS")) +
                 QStringLiteral(" OR TIPO_REG = '') AND PERIODO = ")
           : QStringLiteral(" AND TIPO_REG = ") + Texto(tipo) + QStringLiteral(" AND PERIODO = ")) +
      periodo;
  auto maximo = [](const QString& sql) -> std::optional<qint32> {
    ado::RecordsetPtr rs = Consulta(sql);
    // MAX over no rows still returns one row, holding Null.
    if (!HayFila(rs) || vb::IsNull(rs->Fields(QStringLiteral("Nro_Asiento")).Value()))
      return std::nullopt;
    return qint32(Entero(rs->Fields(QStringLiteral("Nro_Asiento")).Value()));
  };
  qint32 candidato = 1;
  bool ocupado = false;
  const bool completo =
      PasosConErrores(QStringLiteral("ValidaTCRegistraciones"), 3, [&](int& paso) {
        switch (paso) {
          case 1:
            candidato = maximo(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM "
                                              "@ADMIN_MV_ASIENTOS") +
                               condicion)
                            .value_or(0) +
                        1;
            break;
          case 2:
            ocupado = maximo(QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM "
                                            "@ADMIN_MV_ASIENTOSCCOSTO") +
                             condicion + QStringLiteral(" AND [NUMERO ASIENTO] = ") +
                             QString::number(candidato))
                          .has_value();
            break;
          case 3:
            // With 41 as the highest ledger number the candidate is 42. If the cost-centre table
            // holds 42 and goes up to 57, the answer is 58; if it lacks 42, 42 stands whatever
            // lies above.
            if (!ocupado) break;
            if (auto m = maximo(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] "
                                               "FROM @ADMIN_MV_ASIENTOSCCOSTO") +
                                condicion))
              candidato = *m + 1;
            break;
        }
      });
  return completo ? candidato : 0;
}
