// Field entry and validation of the quick creation form, the F5 lookups and the description
// labels of the codes.
#include "accounting/CuentasMediosPago.h"
#include "articles/create/CalculaPrecio.h"
#include "articles/create/FrmArtAlta.h"
#include "articles/create/SentenciaAlta.h"
#include "articles/create/ServiciosAlta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/ModConsultaLike.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

using namespace forms;

namespace {

// Handles entry into the boxes of the form: focus, keys, per-field validation, table lookups and
// the labels that describe a code. An advance key or leaving a box leads to CampoValida, which
// picks the check by the box's DataField and reports back through HayError and Mensaje. A barcode
// that is found loads the whole form from RsArticulo, while one that is not leaves EsNuevo set and
// asks for a description. Lookups end in the same place, either by loading the chosen article or
// by writing the chosen code and simulating Enter. CampoActual, set on focus, tells the lookup
// which box it serves.
bool Es(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
vb::Currency Moneda(const QString& t) { return gUtiles().ConvierteMoneda(t); }

void Pinta(TextBox* t, qint64 fondo) {
  t->SetBackColor(fondo);
  t->SetForeColor(0);
}

}  // namespace

void FrmArtAlta::txtFields_GotFocus(int Index) {
  CampoActual = Index;
  Pinta(txtFields(Index), gColorFondo);
  txtFields(Index)->selectAll();
  // Each visit starts as not validated; the flag lets txtFields_Validate run the check when the
  // box is left without an advance key.
  pendiente_[Index] = true;
  // price-control mode: only barcodes are typed
  if (ChkControlPrecios->Value() == 1 && Index != 8) txtFields(8)->setFocus();
}

void FrmArtAlta::txtFields_LostFocus(int Index) { Pinta(txtFields(Index), 0xFFFFFF); }

// Validates on an advance key and then decides where the focus goes. With HayError set the focus
// is not advanced, so the operator can correct the value.
void FrmArtAlta::txtFields_KeyDown(int Index, int& KeyCode, int) {
  if (!gControles().EsTeclaAvance(KeyCode)) return;
  // Remembered before validating, because the checks may call setFocus themselves; comparing
  // afterwards tells whether one did.
  QWidget* antes = focusWidget();
  CampoValida(txtFields(Index));
  // Cleared before the focus is advanced below, so that leaving the box does not run the same
  // check a second time.
  pendiente_[Index] = false;
  if (HayError) return;
  // With ChkOrdenDP ticked, box 1 goes straight to box 2 instead of following the normal order.
  if (Index == 1 && ChkOrdenDP->Value() == 1) {
    txtFields(2)->setFocus();
    return;
  }
  // a validation that moved the focus itself has said where to go
  if (focusWidget() != antes) return;
  gControles().AvanzaControl(KeyCode);
  // A code found in its table brought its description: Enter goes on past that box.
  auto* descripcion = qobject_cast<TextBox*>(focusWidget());
  // Both boxes share a DataField, which is how the description is recognised. For example, a known
  // IdRubro fills its TxtDesc box, the first advance lands there and the second one leaves it. An
  // unknown code does not get this far, since ValidaReferencia has already moved the focus.
  if (descripcion && TxtDesc.Members().contains(descripcion) &&
      descripcion->DataField().compare(txtFields(Index)->DataField(), Qt::CaseInsensitive) == 0)
    gControles().AvanzaControl(KeyCode);
}

void FrmArtAlta::txtFields_Validate(int Index) {
  // Box 1 is not validated on leaving, only through an advance key.
  if (pendiente_.value(Index) && Index != 1) CampoValida(txtFields(Index));
  pendiente_[Index] = false;
}

// HayError is the result callers read, so it is reset on entry. A check that fails sets it and
// leaves its text in Mensaje, which is shown once at the end.
void FrmArtAlta::CampoValida(TextBox* Texto) {
  HayError = false;
  Mensaje.clear();
  const QString campo = Texto->DataField();
  vb::RunStep(
      [&] {
        if (Es(campo, "Codigo")) ValidaCodigo(Texto);
        // Typing a margin recalculates the price from it. While Grabando is set this is skipped,
        // so validating during a save does not alter the price.
        if (Es(campo, "Utl_P1") && !Grabando) CalculaPrecio(QStringLiteral("Utl_P1"), true);
        if (Es(campo, "TasaIVA")) {
          const vb::Currency v = Moneda(Texto->Text());
          // Blank and 0 are accepted without asking whether the rate is configured. Any other rate
          // must lie between 0 and 100 and also pass ValidaAlicuotaIVA: -1 and 101 fail on the
          // range, while 50 passes it and then depends on the configured rates.
          if (Texto->Text().trimmed().isEmpty() || v == vb::Currency()) return;
          float tasa = float(v.toDouble());
          if (v < vb::Currency() || v > vb::Currency(100)) {
            HayError = true;
            Mensaje =
                QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
          } else if (!ValidaAlicuotaIVA(tasa)) {
            HayError = true;
            Mensaje = QStringLiteral("Alicuota de IVA no habilitada en configuración");
          }
        }
        if (Es(campo, "Costo") || Es(campo, "Precio")) ValidaPrecioCosto(Texto, campo);
        if (Es(campo, "IdUnidad") || Es(campo, "IdTipo") || Es(campo, "IdRubro"))
          ValidaReferencia(Texto, campo);
        if (Es(campo, "CuentaProveedor")) ValidaProveedor(Texto);
        if (Es(campo, "CodigoArtProveedor")) ValidaArtProveedor(Texto);
      },
      [&](int) {
        HayError = true;
        // TratamientoErrores deals with the error here, so the text is dropped to keep the box
        // below from appearing as well.
        Mensaje.clear();
        return vb::AnswerOfBox(
            gDB().TratamientoErrores(ErrorActual(), 18, QStringLiteral("CAMPO_VALIDA")));
      });
  if (HayError && !Mensaje.isEmpty())
    dialogs::MsgBox(Mensaje, dialogs::vbCritical, QStringLiteral("Aviso al operador..."));
  Mensaje.clear();
}

// Looks the barcode up and either loads its article or prepares the form for a new one. A blank
// code does neither, but still reaches the picture and focus steps at the end.
void FrmArtAlta::ValidaCodigo(TextBox* Texto) {
  const QString codigo = Texto->Text().trimmed();
  EsNuevo = true;
  ArticuloExistente = false;
  bool sinDescripcion = false;
  // The code is formatted to the 25-character width used for stored codes before comparing.
  // RsArticulo receives the row that AsignarDatos reads afterwards.
  if (!codigo.isEmpty() &&
      gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), gUtiles().FormateaCodigo(codigo, 25),
                          QStringLiteral("codigobarra"), &RsArticulo, 8, QString(), true)) {
    MuestraArticuloEncontrado();
  } else if (!codigo.isEmpty()) {
    QString d;
    InformacionProducto* s = InformacionProductoInstalada();
    if (ChkBaseMaestra->Value() == 1) {
      if (s)
        d = s->ObtenerDescMaestra(*this, Texto->Text());
      else
        LblProceso->SetCaption(QString::fromUtf8(kServicioNoConfigurado));
    }
    TextBox* descripcion = Box(QStringLiteral("Descripcion"));
    // Decides the final focus: the description box when nothing described the code, otherwise the
    // price box.
    sinDescripcion = d.isEmpty();
    if (!d.isEmpty()) {
      descripcion->SetText(d);
    } else if (ChkLimpiar->Value() == 0) {
      descripcion->SetText(QString());
    } else {
      // With ChkLimpiar ticked the previous description stays in its box, and only the article
      // code is blanked so that the new article does not carry the earlier one's.
      Box(QStringLiteral("IdArticulo"))->SetText(QString());
      dialogs::MsgBox(
          QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"),
          dialogs::vbInformation, QStringLiteral("Atenciòn"));
    }
  }
  // Runs after the article has been loaded, so an article whose own picture was found does not
  // trigger a download.
  if (PicLogo->Picture().isNull() && ChkBuscarImagen->Value() == 1) {
    if (InformacionProducto* s = InformacionProductoInstalada())
      s->DescargarImagen(*this);
    else
      lblMensaje->SetCaption(QString::fromUtf8(kBusquedaNoConfigurada));
  }
  // A new article that no service described needs its description first: typed into the
  // price box, it would be dropped letter by letter.
  Box(sinDescripcion ? QStringLiteral("Descripcion") : QStringLiteral("Precio"))->setFocus();
}

// RsArticulo must already hold the article's row. The order matters: AsignarDatos fills the code
// boxes, VerRelacion turns those codes into label captions, and the loop copies the captions into
// the editable descriptions.
void FrmArtAlta::MuestraArticuloEncontrado() {
  AsignarDatos();
  VerRelacion();
  // "..." only says the code is blank: it is no description to save
  for (int i = 0; i <= 2; ++i) {
    const QString d = lblDesc(i)->Caption();
    TxtDesc(i)->SetText(d == QLatin1String("...") ? QString() : d);
  }
  EsNuevo = false;
  ArticuloExistente = true;
}

void FrmArtAlta::ValidaPrecioCosto(TextBox* Texto, const QString& campo) {
  const bool costo = Es(campo, "Costo");
  // The limit counts characters, not value: "1234567.89" has 10 and passes, "12345678.90" has 11
  // and fails.
  if (Texto->Text().size() > 10) {
    HayError = true;
    Mensaje = costo ? QStringLiteral("Verifique el campo COSTO, limite 10 caracteres")
                    : QStringLiteral("Verifique el campo precio, limite 10 caracteres");
  }
  if (Grabando) return;
  // A reference, so the assignment at the end updates the member that belongs to this field.
  vb::Currency& ultimo = costo ? UltimoCosto : UltimoPrecio;
  const vb::Currency valor = Moneda(Texto->Text());
  // Recalculates only on a real change: with 100 remembered and 100 still in the box, passing
  // through leaves price and margin alone. The remembered value is updated afterwards, so
  // CalculaPrecioUtilidad still receives the previous price when the price is what changed.
  if (valor != ultimo) CalculaPrecio(Texto->DataField(), false);
  ultimo = valor;
}

// Copies the boxes into a BoxesPrecio, lets CalculaPrecioUtilidad work on that copy and writes
// back only price and margin; cost and rate stay as typed. With porUtilidad true the margin is the
// starting point.
void FrmArtAlta::CalculaPrecio(QString campo, bool porUtilidad) {
  BoxesPrecio b{Box(QStringLiteral("Costo"))->Text(), Box(QStringLiteral("Precio"))->Text(),
                Box(QStringLiteral("TasaIVA"))->Text(), Box(QStringLiteral("Utl_P1"))->Text(),
                ChkFields(0)->Value() == 1};
  CalculaPrecioUtilidad(campo, porUtilidad, b, PreciosConIVA, Cfg(QStringLiteral("PIVA")),
                        UltimoPrecio);
  Box(QStringLiteral("Precio"))->SetText(b.precio);
  Box(QStringLiteral("Utl_P1"))->SetText(b.margen);
}

// Checks a unit, category or type code against its table. An unknown code is not an error:
// HayError stays false and the focus moves to the description box so the new entry can be named.
void FrmArtAlta::ValidaReferencia(TextBox* Texto, const QString& campo) {
  const bool unidad = Es(campo, "IdUnidad"), rubro = Es(campo, "IdRubro");
  const QString tabla = unidad  ? QStringLiteral("v_ta_unidad")
                        : rubro ? QStringLiteral("v_ta_rubros")
                                : QStringLiteral("v_ta_tipoarticulo");
  const QString clave = unidad  ? QStringLiteral("idunidad")
                        : rubro ? QStringLiteral("idRubro")
                                : QStringLiteral("idTipo");
  Label* etiqueta = lblDesc.ByDataField(clave);
  TextBox* descripcion = TxtDesc.ByDataField(clave);
  if (gDB().ExisteEnTabla(tabla, Texto->Text(), clave, &RsTablas, 8, QString(), true)) {
    const QString d = gUtiles().ObtieneValorCampo(RsTablas->Fields(QStringLiteral("Descripcion")));
    if (etiqueta) etiqueta->SetCaption(d);
    if (descripcion) descripcion->SetText(d);
  } else if (descripcion) {
    descripcion->setFocus();  // a new code gets its description there
  }
  if (!rubro || Texto->Text().trimmed().isEmpty()) return;
  const QVariant pesable =
      alta::Valor(QStringLiteral("select pesable from v_ta_rubros where idrubro = ?"),
                  {gUtiles().FormateaCodigo(Texto->Text().trimmed(), 4)});
  // The category's weighable flag replaces the article's check box. A null result, as for a
  // category not yet in the table, leaves the box as it was.
  if (!pesable.isNull())
    ChkFields.ByDataField(QStringLiteral("Pesable"))->SetValue(pesable.toBool());
}

// A blank supplier is allowed. Otherwise the account must exist and be of type PR or CL, and the
// typed code is replaced by the stored one before the type is checked.
void FrmArtAlta::ValidaProveedor(TextBox* Texto) {
  if (Texto->Text().trimmed().isEmpty()) return;
  QString codigo = Texto->Text();
  ado::RecordsetPtr rs;
  bool opcional = false;
  if (!ExisteCuenta(codigo, rs, true, opcional)) {
    HayError = true;
    Mensaje = QStringLiteral("El Codigo Ingresado es inexistente!!!");
    return;
  }
  Texto->SetText(gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("codigo"))));
  const QString tipo =
      gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("TipoVista"))).trimmed();
  if (!Es(tipo, "PR") && !Es(tipo, "CL")) {
    HayError = true;
    Mensaje = QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor ");
    return;
  }
  VerRelacion();
  // Puts the focus back on the supplier box, so txtFields_KeyDown sees it unmoved and advances
  // normally.
  EnfocaProveedor();
}

void FrmArtAlta::ValidaArtProveedor(TextBox* Texto) {
  if (Texto->Text().trimmed().isEmpty()) return;
  const QVariant otro = alta::Valor(
      QStringLiteral("select idarticulo from v_ma_articulos where cuentaproveedor = ? and "
                     "codigoartproveedor = ?"),
      {Box(QStringLiteral("cuentaproveedor"))->Text(),
       gUtiles().FormateaCodigo(Texto->Text().trimmed(), 25)});
  // Only a warning, so HayError is not set. It is skipped for an existing article, since the row
  // found may be that same article.
  if (!otro.isNull() && !ArticuloExistente)
    dialogs::MsgBox(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\nEs solo "
                                   "un aviso, puede continuar"),
                    dialogs::vbInformation, QStringLiteral("Atencion"));
}

// Serves the box that last had the focus; its Tag names the table to search, and a box without one
// has no lookup. Step 1 lets the operator choose and step 2 applies the code. Setting paso to 3
// ends early, because no work is attached to that step.
void FrmArtAlta::Consultar() {
  TextBox* caja = txtFields.Exists(CampoActual) ? txtFields(CampoActual) : nullptr;
  if (!caja || caja->Tag().isEmpty()) return;
  QString tabla = caja->Tag(), codigo;
  vb::RunSteps(
      1, 3,
      [&](int& paso) {
        if (paso == 1 && Es(tabla, "V_MA_ARTICULOS")) {
          QString t = QStringLiteral("V_MA_Articulos"), buscado, elegido, filtro, a1, a2, a3;
          SubConsultaLike(t, buscado, elegido, false, filtro, a1, a2, a3);
          gConsulta().CampoDevuelto = QStringLiteral("IdArticulo");
          codigo = gConsulta().ValorDevuelto;
          if (codigo.trimmed().isEmpty()) return void(paso = 3);
          if (gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"),
                                  gUtiles().FormateaCodigo(codigo.trimmed(), 25),
                                  QStringLiteral("IDARTICULO"), &RsArticulo, 8, QString(), true)) {
            const QString barra =
                gUtiles().ObtieneValorCampo(RsArticulo->Fields(QStringLiteral("codigobarra")));
            txtFields(8)->SetText(barra);
            MuestraArticuloEncontrado();
            // When the lookup started from the barcode box, it ends with the trimmed barcode
            // whatever the loading wrote there.
            if (caja == txtFields(8)) caja->SetText(barra.trimmed());
            paso = 3;
          }
          return;
        }
        if (paso == 1) {
          QString descripcion, extra, donde;
          ConsultaTabla(tabla, descripcion, codigo, extra, true, donde);
          return;
        }
        if (paso == 2 && !codigo.trimmed().isEmpty()) {
          caja->SetText(codigo.trimmed());
          int enter = 13;
          // Simulates Enter, so a chosen code goes through the same validation and focus moves as
          // a typed one.
          txtFields_KeyDown(CampoActual, enter, 0);
        }
      },
      [&](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("Consultar")));
      });
}

// Pairs each label with the box of the same DataField. The box's Tag gives the table to read and
// the label's Tag the column to show, so boxes without a Tag are passed over.
void FrmArtAlta::VerRelacion() {
  for (Label* l : lblDesc.Members()) {
    const QString clave = l->property("DataField").toString().trimmed();
    for (TextBox* t : txtFields.Members()) {
      if (t->DataField().trimmed().isEmpty() || t->Tag().trimmed().isEmpty() ||
          clave.compare(t->DataField().trimmed(), Qt::CaseInsensitive) != 0)
        continue;
      if (t->Text().trimmed().isEmpty()) {
        l->SetCaption(QStringLiteral("..."));
        continue;
      }
      QString nombre;
      // Suppliers are the exception: their Tag serves the lookup, but the name is read from
      // MA_CUENTAS by CODIGO.
      if (Es(t->Tag(), "VT_PROVEEDORES"))
        nombre = gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), t->Text().trimmed(),
                                  QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
      else
        nombre =
            gDB().DatosTabla(t->Tag(), t->Text().trimmed(), l->property("Tag").toString(), clave);
      l->SetCaption(nombre);
      l->setToolTip(nombre);
    }
  }
}

void FrmArtAlta::EnfocaProveedor() {
  // A focus failure is ignored here; otherwise it would reach CampoValida's handler and mark a
  // valid supplier as an error.
  vb::IgnoreErrors([&] { Box(QStringLiteral("cuentaproveedor"))->setFocus(); });
}
