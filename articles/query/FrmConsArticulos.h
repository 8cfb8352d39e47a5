#pragma once
// "Consulta de Articulos": articles found by rubro, brand, supplier and family trees, filters,
// a quick description search and barcodes, listed with prices and stock, with the chosen
// article's detail, its stock by warehouse and its similar articles; the articles picked go
// into the selection (the "Borrador " tab), a voucher line grid of type "IR" that F2 hands
// back to the voucher, that is kept as a named draft or turned into a purchase request; the
// list can be exported to a workbook. Modeless.

#include "articles/query/BusquedaArticulos.h"
#include "articles/query/DisenoConsulta.h"
#include "articles/query/ListaArticulos.h"
#include "articles/query/Seleccion.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/vb/Currency.h"

#include <functional>
#include <memory>

class BarraEstado;
namespace vgrid {
class EditorCelda;
}
class ClsCmnCptes;
class QImage;
class QTreeWidget;
class QTreeWidgetItem;
namespace forms {
class CheckBox;
class CommandButton;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class TabStrip;
class TextBox;
}  // namespace forms
namespace grid {
class FlexGrid;
class FlexGridView;
}  // namespace grid

class FrmConsArticulos : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmConsArticulos(QWidget* parent = nullptr);
  ~FrmConsArticulos() override;

  // Inputs, set before Form_Load.
  bool DesdeForm = false;
  bool EsCompras = false;
  bool EsStock = false;
  bool EsVentas = false;
  bool pListasCompras = false;
  bool pBuscarPorCodigoDeBarra = false;
  // Outputs.
  QString pIdArticulo, pDescripcion;
  QString jPrecio;
  bool TieneSimilares = false;
  // F2 from a voucher: the selection is handed over (the opener installs it).
  std::function<void(grid::FlexGrid& carrito)> DevuelveBorrador;

  void Form_Load();
  void InicializaGrids();
  void Inicializa();
  void Validar();
  void Form_Resize();

  // The list, the trees and the searches.
  void cargarArticulos(QString Rubro, QString Tipo, QString Familia, QString Proveedor,
                       const consulta::Condicion& Where, bool Busqueda, bool RepetirUltimaConsulta);
  void Encolumnar(int Tipo);
  void AjustaColumnasLista();
  void CargarRubros();
  void CargarFamilias();
  void CmdBuscar_Click();
  void QuickSearch();
  void BuscaCodigoBarra();
  void CmdConsultar_Click();
  bool CampoValida(forms::TextBox* caja);
  // The detail.
  void MuestraDatosArticulo(const QString& codigo);
  void CargarDepositosGrid(const QString& IdArticulo);
  void CargaArticulosSimilares(const QString& IdArticulo);
  void InicializaGridSimilares();
  void MuestraCantidad(bool Similares);
  // The selection (the "Borrador " tab).
  void Insertar(const QString& codigo, bool esCatalogo);
  bool ExisteEnBorrador(const QString& idArt) const;
  void EspecialPDV(double CantidadEsp);
  void ObtieneArt(grid::FlexGrid& grilla, bool Obtiene);
  void CmdAceptarCantidad_Click();
  void CmdCerrarCantidad_Click();
  void CmdVaciar_Click();
  void MsflexGridEdt(int KeyAscii);
  void EditKeyCode(int KeyCode, int Shift);
  // Drafts and purchase requests.
  void ActualizarDatos();
  void AsignarDatos2();
  void CmdSolicitudCpra_Click();
  void CmdExpExcel_Click();
  void AbrePrograma(bool fichaStock);
  // Pictures.
  void Escalar_Imagen(const QImage& Img1, forms::PictureBox* Destino);
  void cmdDescargar_Click();
  void cmdAsignarImagenes_Click();
  // Closing.
  void CmdCancelar_Click();
  void CmdAceptaCierra_Click();

  const consulta::ListaArticulos& Lista() const { return lista_; }
  vb::Currency RecargoCondicionVenta;
  bool HayError = false;
  QWidget* TextoActual = nullptr;
  QString CarpetaImagenes;  // the setting RutaImagenes, trimmed

  // Controls.
  forms::CommandButton *cmdDescargar, *CmdAceptaCierra, *CmdConsultar, *CmdExpExcel, *CmdCancelar,
      *cmdAsignarImagenes, *CmdBuscar, *CmdAceptarBusqueda, *CmdCerrarBusqueda, *cmdCatAgregar,
      *cmdCatQuitar, *cmdCatAdd, *CmdFichaStock, *CmdMaestroart, *CmdAceptarCantidad,
      *CmdCerrarCantidad, *CmdVaciar, *CmdGuardaBorrador, *CmdSolicitudCpra;
  forms::CheckBox* chkImagenes;
  forms::Frame *FrmBC, *FrmBuscar, *FrmFiltros, *frmImgCatalogo, *FrmDetalle, *FrmCantidad;
  forms::TextBox *TxtBarCode, *TxtBusqueda, *txtCatcantidad, *TxtOculto, *TxtCantidad, *TxtUnidad,
      *TxtSimilarTmp, *txtEdit2;
  forms::ControlArray<forms::TextBox> txtFields{QStringLiteral("txtFields")};
  forms::ControlArray<forms::OptionButton> OptSearch{QStringLiteral("OptSearch")};
  forms::TabStrip *SSTab1, *SSTab2;
  QTreeWidget *TreeView1, *TreeView2, *ListView1;
  grid::FlexGridView *MSFlexGrid1, *MSFlexGrid2, *MSFlexGrid3;
  forms::Label *LblSimilares, *lblDatos, *lblMasDatos, *lblMasdatos2, *LblDescripcion,
      *LblDescCondicionVenta, *LblDescLPrecios, *LblDescClasePrecio;
  forms::PictureBox *PctImagen, *PctImagenCat;
  class QPlainTextEdit* TxtNotas;
  BarraEstado* sbStatusBar;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void creaControles();
  void creaBotones();
  void creaBusquedas();
  void creaPrecios();
  void creaArboles();
  void creaFiltros();
  void creaListas();
  void creaCatalogo(QWidget* pestana);
  void creaCantidad(QWidget* pestana);
  void creaSeleccion(QWidget* pestana);
  void creaSimilares();
  void creaDetalle();
  void conectaSeleccion();
  bool validaArticulo(forms::TextBox* caja);
  void avisoValidacion(forms::TextBox* caja, const QString& mensaje);
  void proximaLinea();
  void conectaEventos();
  void conectaCampos();
  void aplicaDiseno();
  void muestraLista();
  // The detail and the similar articles of a listed article.
  void muestraArticuloDeLista(QTreeWidgetItem* item);
  void FormKeyDown(int& KeyCode, int Shift);
  void ListView1_KeyDown(int KeyCode, int Shift);
  void ColumnClick(int columna);
  void cierra();
  consulta::EntornoLista entorno() const;
  consulta::ModoBusqueda modo() const;
  QString carpetaCompleta() const;
  ClsCmnCptes& cptes();
  bool fijaImagen(const QString& id, const QString& codigo, const QString& fuente);

  consulta::ListaArticulos lista_;
  consulta::DisenoConsulta diseno_;
  std::unique_ptr<ClsCmnCptes> cptes_;
  vgrid::EditorCelda* editor_ = nullptr;
  consulta::Guardadas guardadas_;  // the selection kept across a draft lookup
  bool borradorCargado_ = false;
  bool ordenDescendente_ = false;
  bool ordenado_ = false;
  int columnaOrden_ = 0;
  bool cerrando_ = false;
};
