#pragma once
// "Articulos": quick creation of an article for a code or barcode that no article has, opened
// by the voucher line's validation, or the save of the article its barcode belongs to. The
// caller sets DesdeConsulta (constructor), writes the code into txtFields(8), shows it and reads
// pAceptar and CodArtNuevo. The form hides itself after a save and stays open, with what was
// typed, after any failure.

#include "articles/create/DatosArticulo.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/vb/Currency.h"

#include <QMap>

#include <memory>

class QTreeWidget;
class UtilKor;
namespace printing {
class DialogoArchivo;
}
namespace forms {
class CheckBox;
class CommandButton;
class Frame;
class Label;
class PictureBox;
class TextBox;
}  // namespace forms

class FrmArtAlta : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmArtAlta(bool desdeConsulta = false, QWidget* parent = nullptr);
  ~FrmArtAlta() override;

  // Public members.
  bool DesdeConsulta = false;
  bool pAceptar = false;
  QString CodArtNuevo;
  QString pIdLista;

  // Operations.
  void Inicializa();
  QString PonerCodigo();
  void cargarbotones();
  void CmdAlta_Click();
  void cmdCancelar_Click();
  void cmdConsultar_Click() { Consultar(); }
  void CmdMaestro_Click();
  void Command1_Click();
  void UtilKor1_click(QString& BTag);
  void AsignarDatos();
  void CampoValida(forms::TextBox* Texto);
  void Consultar();
  void VerRelacion();
  void EnfocaProveedor();
  // The picture (imglogo holds it at its size; PicLogo shows it fitted).
  void AsignarFoto(const QString& imagen);
  void Escalar_Imagen(const QImage& img1, forms::PictureBox* destino);
  void CmdPegar_Click();
  void CmdBuscar1_Click();
  void CmdGoogle_Click();
  void CmdQuitar1_Click();
  void ListView1_DblClick();
  // One offer of the reference-price list (the service clients fill it).
  void AddGetPriceListItem(const QString& comercio, const QDate& fecha, double precio,
                           double cantidad, bool disponible, const QString& url);

  // What the boxes hold, as the save reads it.
  DatosArticulo Datos() const;
  forms::TextBox* Box(const QString& dataField) const;

  // Controls.
  forms::ControlArray<forms::TextBox> txtFields{QStringLiteral("txtFields")};
  forms::ControlArray<forms::TextBox> TxtDesc{QStringLiteral("TxtDesc")};
  forms::ControlArray<forms::Label> lblDesc{QStringLiteral("lblDesc")};
  forms::ControlArray<forms::CheckBox> ChkFields{QStringLiteral("ChkFields")};
  forms::ControlArray<forms::Label> lbRubro{QStringLiteral("lbRubro")};
  forms::Frame* FramAlta = nullptr;
  forms::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
  forms::Label *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
  forms::Label *LblLista = nullptr, *lblPreciosIva = nullptr, *LblProceso = nullptr;
  forms::Label *lblMensaje = nullptr, *Label4 = nullptr;
  forms::CommandButton *CmdMaestro = nullptr, *CmdPegar = nullptr, *CmdBuscar1 = nullptr;
  forms::CommandButton *CmdGoogle = nullptr, *CmdQuitar1 = nullptr;
  forms::CommandButton *CmdAlta = nullptr, *CmdCancelar = nullptr, *CmdConsultar = nullptr;
  forms::CommandButton* Command1 = nullptr;
  forms::CheckBox *ChkBaseMaestra = nullptr, *ChkBuscarImagen = nullptr, *ChkOrdenDP = nullptr;
  forms::CheckBox *ChkControlPrecios = nullptr, *ChkLimpiar = nullptr;
  forms::PictureBox *PicLogo = nullptr, *imglogo = nullptr;
  QTreeWidget* ListView1 = nullptr;
  UtilKor* UtilKor1 = nullptr;

  // Opens an offer's address; tests replace it. Only http and https reach it.
  static std::function<bool(const QUrl&)> gAbreDireccion;

 signals:
  // The form hid itself after a save or a cancel (the modal display ends).
  void Cerrado();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreaControles();
  void CreaDatos();
  void CreaImagen();
  void Conecta();
  void Form_Load();
  void Form_Activate();
  void Form_Unload();
  void GrabaLimpiar();
  void txtFields_GotFocus(int Index);
  void txtFields_LostFocus(int Index);
  void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
  void txtFields_Validate(int Index);
  void ValidaCodigo(forms::TextBox* Texto);
  void ValidaPrecioCosto(forms::TextBox* Texto, const QString& campo);
  void ValidaReferencia(forms::TextBox* Texto, const QString& campo);
  void ValidaProveedor(forms::TextBox* Texto);
  void ValidaArtProveedor(forms::TextBox* Texto);
  void CalculaPrecio(QString campo, bool porUtilidad);
  void MuestraArticuloEncontrado();
  void MuestraCodigosGrabados(const DatosArticulo& d);
  QString Precio(const ado::RecordsetPtr& rs);
  void ImagenArticulo();
  QString Mensaje;

  // Module variables.
  int CampoActual = 8;
  bool HayError = false;
  ado::RecordsetPtr RsArticulo, RsTablas;
  QString ClasePrecio;
  bool EsNuevo = true;
  bool ArticuloExistente = false;
  vb::Currency AlicuotaIVA;
  bool Grabando = false;
  bool PreciosConIVA = false;
  vb::Currency UltimoPrecio, UltimoCosto;
  bool EsRetail = false;
  QString CarpetaImagenes;
  int DigitosCodigo = 5;
  QMap<int, bool> pendiente_;  // the box is not yet validated on this visit
  std::unique_ptr<printing::DialogoArchivo> dialogoArchivo_;  // made on first use
  bool activado_ = false;
};
