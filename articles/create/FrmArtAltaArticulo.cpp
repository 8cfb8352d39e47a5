// Filling the form from the article row found by barcode or by the lookup.
#include "articles/create/FrmArtAlta.h"
#include "articles/create/GrabaArticulo.h"
#include "articles/create/SentenciaAlta.h"
#include "articles/create/ServiciosAlta.h"
#include "data/Dll_Controles.h"
#include "data/Dll_Utiles.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/StepRunner.h"
#include "services/Rt_ImgThumbs.h"
#include "session/ModConfiguracion.h"
#include "ui/common/UtilArchivos.h"

using namespace forms;

void FrmArtAlta::AsignarDatos() {
  ado::Recordset& rs = *RsArticulo;
  ClasePrecio = ClasePrecioConfigurada(QStringLiteral("ClasePrecioVenta"));
  ArticuloExistente = true;
  QList<QWidget*> cajas;
  for (TextBox* t : txtFields.Members()) cajas << t;
  vb::IgnoreErrors([&] { gControles().CargaControles(cajas, rs); });
  vb::IgnoreErrors([&] {
    txtFields(1)->SetText(gUtiles().ObtieneValorCampo(rs.Fields(QStringLiteral("Descripcion"))));
  });
  for (CheckBox* c : ChkFields.Members())
    vb::IgnoreErrors([&] {
      c->SetValue(rs.Fields(c->property("DataField").toString()).Value().toBool() ? 1 : 0);
    });
  LblProceso->SetCaption(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
  LblProceso->repaint();
  CodArtNuevo = Box(QStringLiteral("IdArticulo"))->Text();
  pIdLista = Cfg(QStringLiteral("Sabo_ListaPR"));
  vb::IgnoreErrors([&] {
    if (ClasePrecio.isEmpty()) return;
    if (pIdLista.trimmed().isEmpty()) {
      Box(QStringLiteral("Precio"))
          ->SetText(gUtiles().ObtieneValorCampo(rs.Fields(QStringLiteral("Precio") + ClasePrecio)));
      return;
    }
    // the list's rows are kept under its stored (right-aligned) code
    const QVariant precio = alta::Valor(
        QStringLiteral("select precio%1 from v_ma_precios where tipolista = 'V' and idlista = ? "
                       "and idarticulo = ?")
            .arg(ClasePrecio),
        {gUtiles().FormateaCodigo(pIdLista.trimmed(), 4),
         gUtiles().FormateaCodigo(CodArtNuevo.trimmed(), 25)});
    if (!precio.isNull())
      Box(QStringLiteral("Precio"))->SetText(gUtiles().ObtieneValorCampo(precio));
  });
  // the rate shown is the article's own, also 0: a save never changes it on its own; the
  // clearing keeps a rate other than 0 for the next article
  TextBox* tasa = Box(QStringLiteral("TasaIVA"));
  const vb::Currency propia = gUtiles().ConvierteMoneda(tasa->Text());
  AlicuotaIVA =
      propia == vb::Currency() ? gUtiles().ConvierteMoneda(Cfg(QStringLiteral("PIVA"))) : propia;
  tasa->SetText(propia.toString());
  vb::IgnoreErrors([&] { UltimoPrecio = vb::Currency::fromString(Box("Precio")->Text()); });
  vb::IgnoreErrors([&] { UltimoCosto = vb::Currency::fromString(Box("Costo")->Text()); });
  vb::IgnoreErrors([&] { CalculaPrecio(QStringLiteral("Precio"), false); });
  vb::IgnoreErrors([&] { ImagenArticulo(); });
  if (InformacionProducto* s = InformacionProductoInstalada())
    vb::IgnoreErrors([&] {
      s->ObtenerDescMaestra2025(
          *this, gUtiles().ObtieneValorCampo(rs.Fields(QStringLiteral("codigobarra"))).trimmed(),
          true);
    });
}

// The picture is looked for under the article's code: the thumbnail first when the row names
// a picture, then the picture itself, whose path the row will keep.
void FrmArtAlta::ImagenArticulo() {
  ado::Recordset& rs = *RsArticulo;
  const QString carpeta = CompletaRutaAplicacion(CarpetaImagenes);
  const QString codigo =
      gUtiles().ObtieneValorCampo(rs.Fields(QStringLiteral("IdArticulo"))).trimmed();
  if (carpeta.isEmpty() || codigo.isEmpty()) {
    imglogo->SetPicture(QImage());
    PicLogo->SetPicture(QImage());
    return;
  }
  if (!gUtiles().ObtieneValorCampo(rs.Fields(QStringLiteral("RutaImagen"))).trimmed().isEmpty()) {
    for (const char* ext : {".bmp", ".jpg"}) {
      const QString m = carpeta + QStringLiteral("thumbs4/") + codigo + QLatin1String(ext);
      if (VerificaExisteArchivo(m)) return AsignarFoto(m);
    }
  } else {
    imglogo->SetPicture(QImage());
  }
  for (const char* ext : {".bmp", ".jpg"}) {
    const QString f = carpeta + codigo + QLatin1String(ext);
    if (VerificaExisteArchivo(f)) {
      AsignarFoto(f);
      Box(QStringLiteral("RutaImagen"))->SetText(f);
      return;
    }
  }
  imglogo->SetPicture(QImage());
  PicLogo->SetPicture(QImage());
}
