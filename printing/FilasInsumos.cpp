// The inputs section: one "IN" row per line of the voucher with its lots, series, dispatch,
// amounts and units, the dispatch rows of its lots, and the voucher's lot row.

#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "printing/UtilesImpresion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "ui/common/Formatos.h"

#include <QCoreApplication>

namespace impresion {

namespace {

QString Texto(ado::Recordset& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs(QString::fromLatin1(campo)));
}

vb::Currency Importe(ado::Recordset& rs, const char* campo) {
  return gUtiles().ConvierteMoneda(Texto(rs, campo));
}

QString Dinero(const QString& texto) { return FmtMoneda(texto, -1, false, 0); }

// A number bound as such (point as decimal separator on the wire); empty gives 0.
QVariant Numero(const QString& texto) { return gUtiles().ConvierteMoneda(texto).toDouble(); }

// The line's amounts take the VAT where the voucher's kind shows prices with it.
bool SumaIva(ado::Recordset& rs) {
  const QString tc = Texto(rs, "TC");
  const bool netoIgual =
      Importe(rs, "Importe") == Importe(rs, "Importe_S_IVA") && Importe(rs, "AlicIVA").scaled() > 0;
  bool suma = Es(Cfg(QStringLiteral("RobaIvaProforma")), "SI");
  if (suma) suma = EsUno(tc, {"FP", "NCFP", "NDFP"});
  if (suma) suma = Texto(rs, "CondicionIva").trimmed() == QLatin1String("1");
  if (suma) suma = netoIgual;
  if (!suma)
    suma = EsUno(tc, {"FC", "NC"}) && Es(Texto(rs, "IdComprobante").right(1), "B") && netoIgual;
  return suma;
}

QString ConIva(ado::Recordset& rs, const char* campo) {
  const vb::Currency valor = Importe(rs, campo);
  const vb::Currency alicuota = Importe(rs, "AlicIVA");
  return (valor + valor * alicuota / vb::Currency(100)).toString();
}

QString Descripcion(ado::Recordset& rs, bool entregadoMostrador) {
  QString texto = Texto(rs, "Descripcion").trimmed();
  if (entregadoMostrador && Importe(rs, "EntregadoMOstrador").scaled() > 0)
    texto += QStringLiteral(" *** ENTREGADO : ") +
             gDB().SQLValue(Texto(rs, "EntregadoMOstrador"), QStringLiteral("@")) +
             QStringLiteral(" ***");
  return texto.remove(QLatin1Char('\''));
}

}  // namespace

void DatosImpresion::AgregaFilasInsumos() {
  if (!idTarea_.isEmpty()) return;
  QString lotesComprobante;
  ado::RecordsetPtr rs = sql_.abre(
      QStringLiteral("AgregaFilasInsumos"),
      QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS") + filtro() + QStringLiteral(" ORDER BY ID"),
      valoresFiltro());
  if (rs->State() == ado::adStateOpen && !rs->EOF()) {
    AgregaTituloSeccion(EsUno(tc_.trimmed(), {"PR", "OT"})
                            ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                            : QStringLiteral("Insumos - Materiales Utilizados - Productos"));
    for (; !rs->EOF(); rs->MoveNext())
      corre(QStringLiteral("AgregaFilasInsumos"), [&] { AgregaFilaInsumo(*rs, lotesComprobante); });
  }
  lotesComprobante = lotesComprobante.trimmed();
  if (lotesComprobante.isEmpty()) return;
  Columnas fila = clave(QStringLiteral("ZZ"));
  fila << qMakePair(QStringLiteral("Seccion"), QVariant(lotesComprobante));
  inserta(QStringLiteral("AgregaFilaLotesComprobante"), fila);
}

void DatosImpresion::AgregaFilaInsumo(ado::Recordset& rs, QString& lotesComprobante) {
  const Dll_Utiles& u = gUtiles();
  const bool iva = SumaIva(rs);
  Columnas fila = clave(QStringLiteral("IN"));
  fila << qMakePair(QStringLiteral("Columna1"), QVariant(Texto(rs, "IdArticulo").trimmed()))
       << qMakePair(QStringLiteral("Columna2"), QVariant(Descripcion(rs, entregadoMostrador_)))
       << qMakePair(QStringLiteral("Columna3"), QVariant(Texto(rs, "IdUnidad")))
       << qMakePair(QStringLiteral("Columna4"), QVariant(Texto(rs, "Cantidad")))
       << qMakePair(QStringLiteral("Columna5"),
                    QVariant(Dinero(iva ? ConIva(rs, "Importe") : Texto(rs, "Importe"))))
       << qMakePair(QStringLiteral("Columna6"),
                    QVariant(Dinero(iva ? ConIva(rs, "Total") : Texto(rs, "Total"))))
       << qMakePair(QStringLiteral("Columna7"), QVariant(Dinero(Texto(rs, "Importe_S_IVA"))));

  QString lotes = Texto(rs, "Nro_Lote");
  QString textoLotes = ArmaTextoLotes(lotes, Texto(rs, "Nro_Serie"));
  QString textoColumna8 = textoLotes;
  if (Es(tc_, "nc"))
    textoLotes =
        u.QuitaCaracteres(Texto(rs, "Nro_Lote"), QString(QChar(0xFF)), QStringLiteral("|"));
  if (textoLotes.trimmed().size() > 50) textoLotes = textoLotes.trimmed().left(50);

  if (!textoColumna8.trimmed().isEmpty())
    AgregaDespachoALote(textoColumna8);
  else
    textoColumna8 = Texto(rs, "Nro_Lote");
  fila << qMakePair(QStringLiteral("Columna8"), QVariant(textoColumna8.trimmed().left(50)));
  lotesComprobante += QLatin1Char(' ') + textoLotes.trimmed();

  fila << qMakePair(QStringLiteral("Columna9"),
                    QVariant(u.DepuraTexto(u.QuitaCaracteres(Texto(rs, "Nro_Serie"), "|"))))
       << qMakePair(QStringLiteral("Columna10"), QVariant(Texto(rs, "PorcDto")))
       << qMakePair(QStringLiteral("Columna11"), QVariant(Texto(rs, "Impuestos")))
       << qMakePair(QStringLiteral("Columna12"), QVariant(Importe(rs, "ControladoPor").toString()))
       << qMakePair(QStringLiteral("Columna13"), QVariant(Texto(rs, "CantidadUd")))
       << qMakePair(QStringLiteral("Columna14"), QVariant(Texto(rs, "IdUnidadBase")))
       << qMakePair(QStringLiteral("Columna15"), QVariant(Texto(rs, "Equiv_UDBase")))
       << qMakePair(QStringLiteral("CANTIDAD_ORIGEN"), Numero(Texto(rs, "CANTIDAD_ORIGEN")));
  if (gMaderera) {
    fila << qMakePair(QStringLiteral("COLUMNA16"), QVariant(Texto(rs, "Ud_Pr")))
         << qMakePair(QStringLiteral("COLUMNA17"), Numero(Texto(rs, "Importe_Ud")));
  } else {
    const QVariant proveedor =
        sql_.valor(QStringLiteral("AgregaFilasInsumos"),
                   QStringLiteral("SELECT TOP 1 CodigoArtProveedor FROM V_MA_ARTICULOS "
                                  "WHERE LTRIM(RTRIM(idarticulo)) = ?"),
                   {Texto(rs, "IdArticulo").trimmed()});
    fila << qMakePair(QStringLiteral("COLUMNA17"), Numero(Texto(rs, "AlicIVA")))
         << qMakePair(
                QStringLiteral("Columna16"),
                QVariant(Texto(rs, "Descripcion").trimmed().remove(QLatin1Char('\'')).left(50)))
         << qMakePair(QStringLiteral("PiedePagina"), QVariant(proveedor.toString().trimmed()));
  }
  if (!inserta(QStringLiteral("AgregaFilasInsumos"), fila))
    dialogs::MsgBox(sql_.ultimoError(), dialogs::vbOKOnly, QCoreApplication::applicationName());
  if (textoColumna8.trimmed() == QLatin1String("|")) textoColumna8.clear();
  if (!textoColumna8.trimmed().isEmpty()) AgregaFilaDespacho(textoColumna8);
}

namespace {

const QString kDespacho =
    QStringLiteral("SELECT TOP 1 * FROM stk_despachos WHERE LTRIM(RTRIM(NroLote)) = ?");

}  // namespace

void DatosImpresion::AgregaDespachoALote(QString& TextoColumna8) {
  const Dll_Utiles& u = gUtiles();
  ado::RecordsetPtr rs =
      sql_.abre(QStringLiteral("AgregaDespachoALote"), kDespacho, {TextoColumna8.trimmed()});
  if (rs->State() != ado::adStateOpen || rs->EOF()) return;
  TextoColumna8 = TextoColumna8.trimmed();
  const QString controlado = Texto(*rs, "ControladoPor").trimmed();
  if (!controlado.isEmpty())
    TextoColumna8 = TextoColumna8.trimmed() + QStringLiteral(" /") + controlado;
  if (!Texto(*rs, "Descripcion").trimmed().isEmpty())
    TextoColumna8 = TextoColumna8.trimmed() + QStringLiteral("/Orig.") +
                    u.DepuraDescripcion(Texto(*rs, "Descripcion")).trimmed();
  TextoColumna8 = u.DepuraTexto(TextoColumna8);
}

void DatosImpresion::AgregaFilaDespacho(QString& TextoColumna8) {
  const Dll_Utiles& u = gUtiles();
  ado::RecordsetPtr rs =
      sql_.abre(QStringLiteral("AgregaFilaDespacho"), kDespacho, {TextoColumna8.trimmed()});
  if (rs->State() != ado::adStateOpen || rs->EOF()) return;
  TextoColumna8 = TextoColumna8 + QStringLiteral(" - ") +
                  u.DepuraDescripcion(Texto(*rs, "ControladoPor")).trimmed() +
                  QStringLiteral(" Orig.") + Texto(*rs, "Descripcion").trimmed();
  TextoColumna8 = u.DepuraTexto(TextoColumna8);
  // One statement: the row goes in only when the voucher has no dispatch row of that text.
  sql_.ejecuta(
      QStringLiteral("AgregaFilaDespacho"),
      QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,"
                     "Tipo,SECCION) SELECT ?,?,?,?,'XX',? WHERE NOT EXISTS (SELECT 1 "
                     "FROM Aux_MV_Cpte WHERE Usuario = ? AND TC = ? AND IdComprobante "
                     "= ? AND IdComplemento = ? AND Tipo = 'XX' AND SECCION = ?)"),
      QVariantList{estacion_.clave, tc_, identificador(), complemento_.toInt(), TextoColumna8,
                   estacion_.clave, tc_, identificador(), complemento_.toInt(), TextoColumna8});
}

}  // namespace impresion
