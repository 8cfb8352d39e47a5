/*
 * Reads the posting settings once, when the object is created, and works out the sign of a voucher
 * type from its row in V_TA_CPTE and from fixed lists of types. The counting and splitting of lot
 * and series lists is handed to lotes, and each posting run to a PosteoStock that lives for that
 * one call and works with this object. A configuration changed later is not seen by an object that
 * already exists.
 */
#include "stock/ClsCmnCptes.h"

#include "stock/ListaSeriesLotes.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Numeric.h"
#include "session/ModConfiguracion.h"
#include "stock/LiteralStock.h"
#include "stock/PosteoStock.h"

#include <QStringList>

using namespace stock;

namespace {

bool EnLista(const QString& tc, std::initializer_list<const char*> lista) {
  for (const char* t : lista)
    if (Igual(tc, QLatin1String(t))) return true;
  return false;
}

}  // namespace

// The marker ELDELGRID is recognised with blanks around it, and blank text becomes Nulo; other
// text goes on untrimmed.
ValorCabecera ValorCabecera::DeTexto(const QString& texto) {
  if (Igual(texto.trimmed(), QStringLiteral("ELDELGRID"))) return DelGrid();
  if (EsBlanco(texto)) return Nulo();
  return De(texto);
}

ClsCmnCptes::ClsCmnCptes() {
  PIVA = Moneda(Cfg(QStringLiteral("PIVA")));
  AsientosXStock = Igual(Cfg(QStringLiteral("AsientosXStock")).trimmed(), QStringLiteral("SI"));
  EntregadoMostrador =
      Igual(Cfg(QStringLiteral("entregado_mostrador")).trimmed(), QStringLiteral("SI"));
  // A length that is no number, 0 or beyond a 16-bit number keeps the default of 100.
  const double largo = vb::Round(vb::Val(Cfg(QStringLiteral("LenDescripcion"))));
  // The range is tested on the double, before the narrowing cast. A setting of 250 gives 250,
  // while 40000 would not fit and gives 100.
  gLenDesc = largo >= 1 && largo <= 32767 ? qint16(largo) : qint16(100);
}

qint16 ClsCmnCptes::ObtieneSignoComprobante(const QString& TC, bool LibroIVA) {
  // Decided before the table is read: in the book these two types give -1 even without a row, and
  // no message appears.
  if (LibroIVA && EnLista(TC, {"NC", "ENC"})) return -1;
  qint16 signo = 0;
  ConReintento(QStringLiteral("ObtieneSignoComprobante%"), [&] {
    ado::RecordsetPtr rs =
        Consulta(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO=") +
                 Texto(Codigo(TC.trimmed(), 4)));
    if (rs->EOF()) {
      dialogs::MsgBox(
          QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
          dialogs::vbCritical | dialogs::vbOKOnly, QStringLiteral("Aviso al operador!!!"));
      signo = 0;
      return;
    }
    const QString es = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("ES"))).trimmed();
    // For stock, the row's ES wins over the lists: FC gives -1 when ES is blank, but 1 when ES is
    // E.
    if (!LibroIVA) {
      if (Igual(es, QStringLiteral("E")))
        signo = 1;
      else if (Igual(es, QStringLiteral("S")))
        signo = -1;
      else if (EnLista(TC, {"IR", "AJP", "FCC", "NDC", "LNDC", "FPC", "NC", "RMC"}))
        signo = 1;
      else if (EnLista(TC, {"VS", "AJN", "FC", "ND", "FP", "NCC", "LNCC", "RM", "TR"}))
        signo = -1;
      else
        signo = 1;
      return;
    }
    const QVariant signoLibro = rs->Fields(QStringLiteral("Signo")).Value();
    const QString sistema = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Sistema")));
    const QString debeHaber = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("DebeHaber")));
    // For the book the order of the tests is the rule: the types named first ignore the row's
    // Signo, so FC stays 1 even with a Signo of -1. NCC takes its Signo when there is one, and -1
    // only when it is null.
    if (Igual(TC, QStringLiteral("ND")))
      signo = DebitoProveedor ? -1 : 1;
    else if (EnLista(TC, {"FCC", "NDC", "LNDC", "FC", "TK", "TKFC", "FP", "FPC"}))
      signo = 1;
    else if (!vb::IsNull(signoLibro))
      signo = qint16(gUtiles().ConvierteEntero(signoLibro));
    else if (EnLista(TC, {"NCC", "LNCC", "NCP", "NCCP"}))
      signo = -1;
    else if (Igual(sistema, QStringLiteral("Ventas")) && Igual(debeHaber, QStringLiteral("H")))
      signo = -1;
    else if (Igual(sistema, QStringLiteral("Compras")) && Igual(debeHaber, QStringLiteral("D")))
      signo = -1;
    else
      signo = 1;
    // A Signo of 0 in the row becomes 1, since 0 as a result means that the type does not exist.
    if (signo == 0) signo = 1;
  });
  return signo;
}

// One matching row is enough; the state of the request is not looked at.
bool ClsCmnCptes::TieneSPNL(const QString& Tcp, const QString& IdCptep) {
  ado::RecordsetPtr rs =
      Consulta(QStringLiteral("Select * from zx_almacen where tc = 'spnl' and tc_origen = ") +
               Texto(Tcp) + QStringLiteral(" and idcomprobante_origen = ") + Texto(IdCptep));
  return !rs->EOF();
}

long ClsCmnCptes::Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes,
                                      bool SinConsolidar) {
  return lotes::Cuenta_Series_Lotes(PipeSeries, PIPELotes, SinConsolidar);
}

QString ClsCmnCptes::ExtraeSerieLote(const QString& Serie_Lote, long QuePosicion) {
  return lotes::ExtraeSerieLote(Serie_Lote, QuePosicion);
}

void ClsCmnCptes::ActualizaStock(Grilla& grilla, ParametrosPosteo& p) {
  PosteoStock(*this, grilla, p).Ejecuta();
}
