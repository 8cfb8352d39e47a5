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
bool SumaIva(ado::Recordset& rs, bool robaIvaProforma) {
  const QString tc = Texto(rs, "TC");
  const bool netoIgual =
      Importe(rs, "Importe") == Importe(rs, "Importe_S_IVA") && Importe(rs, "AlicIVA").scaled() > 0;
  bool suma = robaIvaProforma;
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

// What every line needs and the voucher can give in one query each: the VAT setting, the
// supplier's codes of its articles and the dispatches of its lots.
void DatosImpresion::preparaLineas() {
  precargaDespachos();
  robaIvaProforma_ = Es(Cfg(QStringLiteral("RobaIvaProforma")), "SI");
  // The supplier's codes of the voucher's articles, in one query.
  codigosProveedor_.clear();
  ado::RecordsetPtr codigos = sql_.abre(
      QStringLiteral("AgregaFilasInsumos"),
      QStringLiteral("SELECT a.IDARTICULO, a.CodigoArtProveedor FROM V_MA_ARTICULOS a WHERE "
                     "a.IDARTICULO IN (SELECT IDARTICULO FROM V_MV_CPTEINSUMOS") +
          filtro() + QStringLiteral(")"),
      valoresFiltro());
  for (; codigos->State() == ado::adStateOpen && !codigos->EOF(); codigos->MoveNext()) {
    const QString articulo = Texto(*codigos, "IDARTICULO").trimmed().toUpper();
    if (!codigosProveedor_.contains(articulo))
      codigosProveedor_.insert(articulo, Texto(*codigos, "CodigoArtProveedor").trimmed());
  }
}

void DatosImpresion::AgregaFilasInsumos() {
  if (!idTarea_.isEmpty()) return;
  QString lotesComprobante;
  ado::RecordsetPtr rs = sql_.abre(
      QStringLiteral("AgregaFilasInsumos"),
      QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS") + filtro() + QStringLiteral(" ORDER BY ID"),
      valoresFiltro());
  if (rs->State() == ado::adStateOpen && !rs->EOF()) {
    preparaLineas();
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
  agrega(QStringLiteral("AgregaFilaLotesComprobante"), fila);
}

void DatosImpresion::AgregaFilaInsumo(ado::Recordset& rs, QString& lotesComprobante) {
  const Dll_Utiles& u = gUtiles();
  const bool iva = SumaIva(rs, robaIvaProforma_);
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
    const QString proveedor = codigosProveedor_.value(Texto(rs, "IdArticulo").trimmed().toUpper());
    fila << qMakePair(QStringLiteral("COLUMNA17"), Numero(Texto(rs, "AlicIVA")))
         << qMakePair(
                QStringLiteral("Columna16"),
                QVariant(Texto(rs, "Descripcion").trimmed().remove(QLatin1Char('\'')).left(50)))
         << qMakePair(QStringLiteral("PiedePagina"), QVariant(proveedor));
  }
  agrega(QStringLiteral("AgregaFilasInsumos"), fila, true);
  if (textoColumna8.trimmed() == QLatin1String("|")) textoColumna8.clear();
  if (!textoColumna8.trimmed().isEmpty()) AgregaFilaDespacho(textoColumna8);
}

namespace {

const QString kDespacho = QStringLiteral(
    "SELECT NroLote, ControladoPor, Descripcion FROM stk_despachos WHERE LTRIM(RTRIM(NroLote))");

QString ClaveLote(const QString& texto) { return texto.trimmed().toUpper(); }

}  // namespace

// The dispatches the voucher's lines can name, in one query: the first lookup of every line.
void DatosImpresion::precargaDespachos() {
  despachos_.clear();
  ado::RecordsetPtr rs =
      sql_.abre(QStringLiteral("AgregaFilasInsumos"),
                QStringLiteral("SELECT Nro_Lote, Nro_Serie FROM V_MV_CPTEINSUMOS") + filtro(),
                valoresFiltro());
  QStringList claves;
  for (; rs->State() == ado::adStateOpen && !rs->EOF(); rs->MoveNext()) {
    QString lotes = Texto(*rs, "Nro_Lote");
    QString texto = ArmaTextoLotes(lotes, Texto(*rs, "Nro_Serie"));
    if (texto.trimmed().isEmpty()) texto = Texto(*rs, "Nro_Lote");
    const QString clave = ClaveLote(texto);
    if (!clave.isEmpty() && !despachos_.contains(clave)) {
      despachos_.insert(clave, Despacho());
      claves << texto.trimmed();
    }
  }
  for (qsizetype desde = 0; desde < claves.size(); desde += 500) {
    const QStringList parte = claves.mid(desde, 500);
    QStringList marcas;
    for (qsizetype i = 0; i < parte.size(); ++i) marcas << QStringLiteral("?");
    QVariantList valores;
    for (const QString& c : parte) valores << c;
    ado::RecordsetPtr d = sql_.abre(
        QStringLiteral("AgregaFilasInsumos"),
        kDespacho + QStringLiteral(" IN (") + marcas.join(',') + QStringLiteral(")"), valores);
    for (; d->State() == ado::adStateOpen && !d->EOF(); d->MoveNext()) {
      Despacho& e = despachos_[ClaveLote(Texto(*d, "NroLote"))];
      if (e.hallado) continue;  // the first row of a lot counts
      e = {true, Texto(*d, "ControladoPor"), Texto(*d, "Descripcion")};
    }
  }
}

DatosImpresion::Despacho DatosImpresion::buscaDespacho(const QString& paso, const QString& texto) {
  const QString clave = ClaveLote(texto);
  const auto it = despachos_.constFind(clave);
  if (it != despachos_.constEnd()) return *it;
  Despacho e;
  ado::RecordsetPtr rs = sql_.abre(paso, kDespacho + QStringLiteral(" = ?"), {texto.trimmed()});
  if (rs->State() == ado::adStateOpen && !rs->EOF())
    e = {true, Texto(*rs, "ControladoPor"), Texto(*rs, "Descripcion")};
  despachos_.insert(clave, e);
  return e;
}

void DatosImpresion::AgregaDespachoALote(QString& TextoColumna8) {
  const Dll_Utiles& u = gUtiles();
  const Despacho d = buscaDespacho(QStringLiteral("AgregaDespachoALote"), TextoColumna8);
  if (!d.hallado) return;
  TextoColumna8 = TextoColumna8.trimmed();
  if (!d.controladoPor.trimmed().isEmpty())
    TextoColumna8 = TextoColumna8.trimmed() + QStringLiteral(" /") + d.controladoPor.trimmed();
  if (!d.descripcion.trimmed().isEmpty())
    TextoColumna8 = TextoColumna8.trimmed() + QStringLiteral("/Orig.") +
                    u.DepuraDescripcion(d.descripcion).trimmed();
  TextoColumna8 = u.DepuraTexto(TextoColumna8);
}

void DatosImpresion::AgregaFilaDespacho(QString& TextoColumna8) {
  const Dll_Utiles& u = gUtiles();
  const Despacho d = buscaDespacho(QStringLiteral("AgregaFilaDespacho"), TextoColumna8);
  if (!d.hallado) return;
  TextoColumna8 = TextoColumna8 + QStringLiteral(" - ") +
                  u.DepuraDescripcion(d.controladoPor).trimmed() + QStringLiteral(" Orig.") +
                  d.descripcion.trimmed();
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
