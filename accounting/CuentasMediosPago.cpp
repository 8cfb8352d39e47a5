/*
 * Looks up accounts and tells what means of payment they stand for. CuentaIVADF fills the
 * retention and discount accounts from TA_CUENTASIVA, with settings as a fallback for discounts.
 * The EsCuenta functions are thin calls to EsCuentaDe, each with a Regla that says which code
 * comes first, which MedioDePago values count and what is handed back. ExisteCuenta is the search
 * that tries both kinds of code, and EsCuentaDe uses it for cash accounts given by optional code.
 */
#include "accounting/CuentasMediosPago.h"

#include "accounting/Comun.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/ModConfiguracion.h"

using namespace contab;

void CuentaIVADF(QString& CuentaRetIVA, QString& CuentaRetIB, QString& CuentaRetGan,
                 QString& CuentaDescuento, bool EsCobranza) {
  ado::RecordsetPtr rs;
  const QString prefijo = EsCobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
  // A blank column with the CB_ or PG_ prefix falls back to the common one: for a collection
  // CB_RETIVA is read first, then CFI_RETPERC.
  auto columna = [&](const QString& nombre, const QString& alternativa) {
    const QString v = vb::Trim(Valor(rs, prefijo + nombre));
    return v.isEmpty() && !alternativa.isEmpty() ? vb::Trim(Valor(rs, alternativa)) : v;
  };
  PasosConErrores(QStringLiteral("CuentaIVADF"), 5, [&](int& paso) {
    switch (paso) {
      case 1:
        rs = Consulta(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "));
        if (HayFila(rs)) break;
        CuentaRetIVA.clear();
        CuentaRetGan.clear();
        CuentaRetIB.clear();
        // Discounts follow the kind of voucher also when the table is empty.
        CuentaDescuento = Cfg(EsCobranza ? QStringLiteral("CuentaDesCuentosOtorgados")
                                         : QStringLiteral("CuentaDesCuentosObtenidos"));
        // The other steps read columns of the current row, so without a row they must be skipped.
        paso = 5;
        break;
      case 2:
        CuentaRetIVA = columna(QStringLiteral("RETIVA"), QStringLiteral("CFI_RETPERC"));
        break;
      case 3:
        CuentaRetGan = columna(QStringLiteral("RETGAN"), QStringLiteral("CFI_RETIGAN"));
        break;
      case 4:
        CuentaRetIB = columna(QStringLiteral("RETIB"), QStringLiteral("CFI_RETIBTOS"));
        break;
      case 5:
        CuentaDescuento = columna(QStringLiteral("DESCUENTO"), QString());
        if (CuentaDescuento.isEmpty())
          CuentaDescuento = Cfg(EsCobranza ? QStringLiteral("CuentaDesCuentosOtorgados")
                                           : QStringLiteral("CuentaDesCuentosObtenidos"));
        break;
    }
  });
}

// On a hit by optional code CodCuenta is replaced by the account's own code, and PorCodigoOpcional
// turns true if that hit came in the second try. The caller goes on reading the row from LRCS.
bool ExisteCuenta(QString& CodCuenta, ado::RecordsetPtr& LRCS, bool SoloLectura,
                  bool& PorCodigoOpcional) {
  auto busca = [&](bool porOpcional) {
    const QString sql =
        QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) WHERE ") +
        (porOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo")) +
        QStringLiteral(" = ") + Texto(CodCuenta);
    gDB().AbrirRecordset(sql, LRCS, nullptr,
                         SoloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic,
                         SoloLectura ? ado::adLockReadOnly : ado::adLockOptimistic);
    return HayFila(LRCS);
  };
  bool resultado = false;
  vb::RunSteps(
      1, 2,
      [&](int& paso) {
        if (paso == 1) {
          resultado = busca(PorCodigoOpcional);
          if (resultado) CodCuenta = Valor(LRCS, QStringLiteral("codigo"));
          if (resultado) paso = 2;
          return;
        }
        const bool primeroOpcional = PorCodigoOpcional;
        resultado = busca(!primeroOpcional);
        if (resultado && !primeroOpcional) {
          PorCodigoOpcional = true;
          CodCuenta = Valor(LRCS, QStringLiteral("codigo"));
        }
      },
      [&](int) {
        // A fault counts as not found unless the step is repeated and succeeds.
        resultado = false;
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("ExisteCuenta")));
      });
  return resultado;
}

namespace {

// What sets one kind of payment account apart from another. efectivo also clears the description
// beforehand and widens the search by optional code.
struct Regla {
  bool primeroCodigo;  // the account's code is tried first
  QStringList medios;
  bool exigeBanco;
  bool devuelveCodigo;
  bool efectivo;
};

// Only one of the two codes is searched: the second is used when the first is empty. With
// primeroCodigo, an empty CodCuenta and CodOpcional "12", the search is for CodigoOpcional 12.
bool EsCuentaDe(const Regla& r, const QString& CodOpcional, QString& CodCuenta,
                QString& DescCuenta) {
  if (r.efectivo) DescCuenta.clear();
  const QString& primero = r.primeroCodigo ? CodCuenta : CodOpcional;
  const QString& segundo = r.primeroCodigo ? CodOpcional : CodCuenta;
  bool porOpcional;
  QString codigo;
  if (!primero.isEmpty()) {
    codigo = vb::Trim(primero);
    porOpcional = !r.primeroCodigo;
  } else if (!vb::Trim(segundo).isEmpty()) {
    codigo = vb::Trim(segundo);
    porOpcional = r.primeroCodigo;
  } else {
    return false;
  }
  ado::RecordsetPtr rs;
  bool encontrado;
  // ExisteCuenta tries the account's code as well when no optional code matches; the other branch
  // names a single column to search.
  if (r.efectivo && porOpcional) {
    bool opcional = true;
    encontrado = ExisteCuenta(codigo, rs, true, opcional);
  } else {
    encontrado = gDB().ExisteEnTabla(
        QStringLiteral("ma_cuentas"), codigo,
        porOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo"), &rs, 8,
        QString(), true);
  }
  // Leaves before the row's values are handed out, so the caller's code keeps its value, and so
  // does the description except for cash.
  if (!encontrado || !HayFila(rs)) return false;
  const QString medio = vb::Trim(Valor(rs, QStringLiteral("MedioDePago")));
  bool es = false;
  for (const QString& m : r.medios) es = es || medio.compare(m, Qt::CaseInsensitive) == 0;
  if (r.exigeBanco)
    es = es && vb::Trim(Valor(rs, QStringLiteral("TipoVista")))
                       .compare(QStringLiteral("BC"), Qt::CaseInsensitive) == 0;
  // The outputs are filled even when the account is of another kind, so callers must go by the
  // returned value.
  DescCuenta = vb::Trim(Valor(rs, QStringLiteral("Descripcion")));
  if (r.devuelveCodigo) CodCuenta = vb::Trim(Valor(rs, QStringLiteral("Codigo")));
  return es;
}

}  // namespace

bool EsCuentaEfectivo(const QString& CodOpcional, QString& DescCuenta, const QString& CodCuenta) {
  // EsCuentaDe needs a variable it may change; with devuelveCodigo false the copy just serves the
  // search.
  QString codigo = CodCuenta;
  return EsCuentaDe({true,
                     {QStringLiteral("EF"), QStringLiteral("RI"), QStringLiteral("RG"),
                      QStringLiteral("RB"), QStringLiteral("RO")},
                     false,
                     false,
                     true},
                    CodOpcional, codigo, DescCuenta);
}

bool EsCuentaCheque(const QString& CodOpcional, QString& DescCuenta, const QString& CodCuenta) {
  QString codigo = CodCuenta;
  return EsCuentaDe({true, {QStringLiteral("CH")}, false, false, false}, CodOpcional, codigo,
                    DescCuenta);
}

bool EsCuentaTarjeta(const QString& CodOpcional, QString& DescCuenta, const QString& CodCuenta) {
  QString codigo = CodCuenta;
  return EsCuentaDe({true, {QStringLiteral("TJ")}, false, false, false}, CodOpcional, codigo,
                    DescCuenta);
}

// Here the optional code comes first and CodCuenta receives the account's own code. Besides the
// payment means CH, the account must have TipoVista BC, which EsCuentaCheque does not ask for.
bool EsCuentaChequeBanco(const QString& CodOpcional, QString& CodCuenta, const QString&,
                         QString& DescCuenta) {
  return EsCuentaDe({false, {QStringLiteral("CH")}, true, true, false}, CodOpcional, CodCuenta,
                    DescCuenta);
}

bool EsCuentaDC(const QString& CodOpcional, QString& CodCuenta, const QString&,
                QString& DescCuenta) {
  return EsCuentaDe({false, {QStringLiteral("DC")}, false, true, false}, CodOpcional, CodCuenta,
                    DescCuenta);
}

bool EsCuentaDB(const QString& CodOpcional, QString& CodCuenta, const QString&,
                QString& DescCuenta) {
  return EsCuentaDe({false, {QStringLiteral("DB")}, false, true, false}, CodOpcional, CodCuenta,
                    DescCuenta);
}
