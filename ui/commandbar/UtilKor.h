#pragma once
#include <QFont>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

#include "ui/commandbar/BolsaPropiedades.h"
#include "ui/commandbar/DisposicionBarra.h"

// One item of the command bar.
struct BarItem {
  QString Tag;
  QString Caption;
  QString ToolTip;
  QString IconFile;
  QString IconFileOver;
  QString IconFileDis;
  QString DrawnIconFile;
  qint32 DrawnIconState = -1;
  bool Visible = false;
  bool Enabled = true;
  qint32 Badge = 0;
  bool Attention = false;
  qint32 AttentionColor = 220 + 256 * 64 + 65536 * 64;
  bool Checkable = false;
  bool Checked = false;
  QImage IconPicture;  // a non-PNG icon, loaded once
  bool IconLoaded = false;
};

// What one slot shows: where its parts are (twips) and how they look.
struct RanuraItem {
  QString TextoRanura;  // free text of the slot; remembers the caption of a standard load
  QRectF Item, Icono, Texto, Barra, Badge;
  bool ItemVisible = false;
  bool IconoVisible = false;
  bool TextoVisible = false;
  bool BadgeVisible = false;
  bool TextoSobreItem = false;
  bool Habilitado = true;
  bool Borde = false;
  bool Centrado = true;
  qint32 ColorFondo = 0;
  qint32 ColorTexto = 0;
  qint32 ColorBadge = 0;
  qint32 ColorTextoBadge = 0;
  QFont FuenteBadge;
  double TamanoFuente = 8.25;
  QString TextoMostrado;
  QString TextoBadge;
  QString ToolTip;
  int IconoBase = -1;   // built-in picture shown in the box, -1 none
  QImage Imagen;        // icon file drawn into the icon box
  QRect DestinoImagen;  // pixels, relative to the icon box
  QImage Dibujo;        // painted on the icon box by hand; wiped with the box's background
};

namespace ModUtilKorBar {
class ArchivosCarpeta;
}

// The command bar: a strip of items with tag, caption, tooltip and icon. Mouse clicks
// and the function keys passed to KeyAnalisis reach the host as `click` with the tag.
// Create it, then call UserControl_ReadProperties with the stored bag (or
// UserControl_InitProperties for a fresh one) before use.
class UtilKor : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Theme READ Theme WRITE SetTheme)
  Q_PROPERTY(int Estilo READ Estilo WRITE SetEstilo)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
  Q_PROPERTY(bool SoloTitulo READ SoloTitulo WRITE SetSoloTitulo)
  Q_PROPERTY(bool Horizontal READ Horizontal WRITE SetHorizontal)
  Q_PROPERTY(float ItemHeight READ ItemHeight WRITE SetItemHeight)
  Q_PROPERTY(QString ContextUserName READ ContextUserName WRITE SetContextUserName)
  Q_PROPERTY(QString ContextDbName READ ContextDbName WRITE SetContextDbName)

 public:
  explicit UtilKor(QWidget* parent = nullptr);
  ~UtilKor() override;

  // Life cycle of the control in its host form.
  void UserControl_InitProperties();
  void UserControl_ReadProperties(const BolsaPropiedades& bag);
  void UserControl_WriteProperties(BolsaPropiedades& bag) const;
  void BeginUpdate();
  void EndUpdate();

  // Styles.
  Q_INVOKABLE void ApplyColorStyle(int nStyle);
  Q_INVOKABLE void AplicarEstiloVSCode(bool MostrarTitulos, int TamIconoPx);

  // Items.
  void LoadDefaultItems();
  void LoadDefaultItemsReportes();
  void ClearItems();
  bool AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip = QString(),
               bool bCheckable = false);
  bool SetItemIcon(const QString& BTag, const QString& zFile);
  void SetItemBadge(const QString& BTag, qint32 nCount);
  void SetItemAttention(const QString& BTag, bool bAttention, qint32 nColor = -1);
  bool ItemAttention(const QString& BTag) const;
  void SetItemAviso(const QString& BTag, bool bAviso, qint32 nColor = -1);
  bool ItemAviso(const QString& BTag) const;
  void SetItemVisible(const QString& BTag, bool bVisible);
  bool ItemVisible(const QString& BTag) const;
  void SetItemEnabled(const QString& BTag, bool bEnabled);
  bool ItemEnabled(const QString& BTag) const;
  void SetActive(const QString& BTag);
  void KeyAnalisis(int KeyCode);
  void LoadVSCodeSample();
  void LoadIconsFromFolder(const QString& zFolder);
  void RefreshIcons();
  void SetItemCheckable(const QString& BTag, bool bCheckable);
  bool ItemCheckable(const QString& BTag) const;
  void SetItemChecked(const QString& BTag, bool bChecked);
  bool ItemChecked(const QString& BTag) const;
  void ActualizarBotones();

  int FindItem(const QString& BTag) const;
  static int StandardIndex(const QString& tag);
  // The original key code of a Qt key (27 Esc, 112.. F1.., 13 Enter); 0 for others.
  static int CodigoTecla(int qtKey);

  // Properties.
  bool Enabled() const { return mBarEnabled; }
  void SetEnabled(bool v);
  bool ShowCaptions() const { return mShowCaptions; }
  void SetShowCaptions(bool v);
  bool MostrarTitulo() const { return mShowCaptions; }
  void SetMostrarTitulo(bool v);
  bool ConTitulo() const { return mShowCaptions; }
  void SetConTitulo(bool v);
  bool SoloTitulo() const { return mSoloTitulo; }
  void SetSoloTitulo(bool v);
  bool Horizontal() const { return mHorizontal; }
  void SetHorizontal(bool v);
  bool ModoHorizontal() const { return mHorizontal; }
  void SetModoHorizontal(bool v);
  bool AutoOrientacion() const { return mAutoOrientacion; }
  void SetAutoOrientacion(bool v);
  float ItemHeight() const { return mItemHeight; }
  void SetItemHeight(float v);
  float ItemGap() const { return mItemGap; }
  void SetItemGap(float v);
  float ButtonGap() const { return mItemGap; }
  void SetButtonGap(float v);
  float SeparacionBotones() const { return mItemGap; }
  void SetSeparacionBotones(float v);
  float TopOffset() const { return mTopOffset; }
  void SetTopOffset(float v);
  float TopBotones() const { return mTopOffset; }
  void SetTopBotones(float v);
  float GroupGap() const { return mGroupGap; }
  void SetGroupGap(float v);
  QString GroupBreakAfterTag() const { return mGroupBreakAfterTag; }
  void SetGroupBreakAfterTag(const QString& v);
  QString GroupBreakTag() const { return mGroupBreakAfterTag; }
  void SetGroupBreakTag(const QString& v);
  float IconSize() const { return mIconSize; }
  void SetIconSize(float v);
  int IconPx() const { return mIconPx; }
  void SetIconPx(int v);
  int TamanoIcono() const { return mIconPx; }
  void SetTamanoIcono(int v);
  QString ImageFolder() const { return mImageFolder; }
  void SetImageFolder(const QString& v);
  bool DebugMode() const { return mDebugMode; }
  void SetDebugMode(bool v);
  QString ContextUserName() const { return mContextUserName; }
  void SetContextUserName(const QString& v);
  QString ContextDbName() const { return mContextDbName; }
  void SetContextDbName(const QString& v);
  bool EstiloVSCode() const { return mEstiloVSCode; }
  void SetEstiloVSCode(bool v);
  int Estilo() const { return mStyle; }
  void SetEstilo(int v);
  int Theme() const { return mStyle; }
  void SetTheme(int v);
  qint32 NormalBackColor() const { return mNormalBackColor; }
  void SetNormalBackColor(qint32 v);
  qint32 ActiveBackColor() const { return mActiveBackColor; }
  void SetActiveBackColor(qint32 v);
  // Two shades of NormalBackColor kept for hosts, each channel 16 darker; the bar
  // does not paint with them.
  qint32 TonoDerivado1() const { return mTonoDerivado; }
  qint32 TonoDerivado2() const { return mTonoDerivado; }
  qint32 ActiveBarColor() const { return mActiveBarColor; }
  void SetActiveBarColor(qint32 v);
  bool ImpresoraCheckable() const { return mImpresoraCheckable; }
  void SetImpresoraCheckable(bool v);
  bool ImpresoraChecked() const { return mImpresoraChecked; }
  void SetImpresoraChecked(bool v);
  bool CompartirCheckable() const { return mCompartirCheckable; }
  void SetCompartirCheckable(bool v);
  bool CompartirChecked() const { return mCompartirChecked; }
  void SetCompartirChecked(bool v);

  // The per-item Enabled and Visible pairs; the standard items are loaded first when
  // the bar has none.
#define ORV_UTILKOR_ESTADO(Nombre, TAG)                                           \
  bool Nombre##Enabled() { return EstadoItem(TAG, false); }                       \
  void Set##Nombre##Enabled(bool v) { AsignaEstadoItem(TAG, false, v, #Nombre); } \
  bool Nombre##Visible() { return EstadoItem(TAG, true); }                        \
  void Set##Nombre##Visible(bool v) { AsignaEstadoItem(TAG, true, v, #Nombre); }
  ORV_UTILKOR_ESTADO(Nuevo, "NUEVO")
  ORV_UTILKOR_ESTADO(Borrar, "BORRAR")
  ORV_UTILKOR_ESTADO(Reporte, "REPORTE")
  ORV_UTILKOR_ESTADO(Consulta, "CONSULTAR")
  ORV_UTILKOR_ESTADO(consultar, "CONSULTAR")
  ORV_UTILKOR_ESTADO(Planilla, "PLANILLA")
  ORV_UTILKOR_ESTADO(Cancelar, "CANCELAR")
  ORV_UTILKOR_ESTADO(Grabar, "GRABAR")
  ORV_UTILKOR_ESTADO(Cerrar, "CERRAR")
  ORV_UTILKOR_ESTADO(Cliente, "CLIENTE")
  ORV_UTILKOR_ESTADO(Pedido, "PEDIDO")
  ORV_UTILKOR_ESTADO(Remito, "REMITO")
  ORV_UTILKOR_ESTADO(Cajero, "CAJERO")
  ORV_UTILKOR_ESTADO(Caja, "CAJA")
  ORV_UTILKOR_ESTADO(UnidadNegocio, "UNIDADNEGOCIO")
  ORV_UTILKOR_ESTADO(Importar, "IMPORTAR")
  ORV_UTILKOR_ESTADO(ProcesarIA, "PROCESARIA")
  ORV_UTILKOR_ESTADO(Pantalla, "PANTALLA")
  ORV_UTILKOR_ESTADO(Impresora, "IMPRESORA")
  ORV_UTILKOR_ESTADO(Compartir, "COMPARTIR")
  ORV_UTILKOR_ESTADO(Ajustes, "AJUSTES")
  ORV_UTILKOR_ESTADO(Cambiar, "CAMBIAR")
  ORV_UTILKOR_ESTADO(Change, "CHANGE")
  ORV_UTILKOR_ESTADO(Caus, "CAUS")
#undef ORV_UTILKOR_ESTADO

  // Colours are red + 256 x green + 65536 x blue.
  static qint32 RGB(int r, int g, int b);
  static int ClampByte(int v);
  static qint32 ShadeColor(qint32 color, int amount);
  static bool IsLightColor(qint32 color);
  static qint32 TitleBackColorDe(int style);
  static qint32 TitleActiveColorDe(int style);
  static int ValidaEstilo(int n);
  qint32 TitleBackColor() const { return TitleBackColorDe(mStyle); }
  qint32 TitleActiveColor() const { return TitleActiveColorDe(mStyle); }
  qint32 EffectiveBackColor() const;
  qint32 EffectiveActiveColor() const;
  qint32 SeparatorColor() const;
  QString FitCaption(int i, const QString& text, double width) const;
  bool HasIconAt(int i) const;

  // Pixels and twips, along the screen's horizontal axis.
  static double TwipsPorPixel();
  static float PixelesATwips(int pixels);
  static int TwipsAPixeles(double twips);
  // Where a picture of the given size is drawn in a box: only made smaller, centred.
  static QRect DestinoIcono(QSize imagen, QSize caja, QSize objetivo);

  // Style readers of an INI file for hosts (the bar itself uses the lookup above):
  // 0 when the file is missing or holds nothing valid.
  static int LeeEstiloBarraIni(const QString& archivo);
  static int LeeEstiloUsuarioIni(const QString& archivo);
  static int TemaAEstilo(int codigo);

  // Icons.
  QString ObtieneCarpetaImagenes() const;
  // Paints a picture into the icon box of a slot at a place and size in twips.
  void DibujaImagenEscalada(int index, const QImage& bitmap, double x, double y, double width,
                            double height);
  void DibujaImagenEscalada(int index, const QPicture& picture, double x, double y, double width,
                            double height);
  static QString BuscaPngItem(const QString& folder, const QString& tag);
  static QString BuscaPngEstado(const QString& folder, const QString& tag, const QString& state);
  // The same, in a folder whose listing serves many files.
  static QString BuscaPngItem(ModUtilKorBar::ArchivosCarpeta& archivos, const QString& tag);
  static QString BuscaPngEstado(ModUtilKorBar::ArchivosCarpeta& archivos, const QString& tag,
                                const QString& state);

  // State, for hosts that inspect the bar and for tests.
  int ItemCount() const { return mItemCount; }
  int Capacity() const { return mCapacity; }
  int LoadedSlots() const { return mLoadedSlots; }
  int ActiveIndex() const { return mActiveIndex; }
  int HoverIndex() const { return mHoverIndex; }
  const BarItem& Item(int i) const { return mItems.at(i); }
  const RanuraItem& Ranura(int i) const { return mRanuras.at(i); }
  bool SeparadorVisible() const { return mHayBanda; }
  QRectF Separador() const { return mBanda; }
  bool IsCheckableAt(int i) const;
  bool IsCheckedAt(int i) const;
  void ClickItem(int i);
  void SetHoverIndex(int i);
  void LayoutItems();
  // The slot under a point of the widget (pixels), -1 for none.
  int RanuraEn(const QPoint& p) const;

 signals:
  void click(QString& BTag);
  void CheckClick(QString BTag, bool Checked);
  // The host's designer is told of every property assigned.
  void PropertyChanged(const QString& nombre);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool EstadoItem(const char* tag, bool visible);
  void AsignaEstadoItem(const char* tag, bool visible, bool valor, const char* nombre);
  void EnsureDefaultItems();
  bool EnsureCapacity(int n);
  void LoadItemControls(int n);
  void ResetItem(int i);
  void AddDefaultItem(const QString& tag, const QString& caption, const QString& tooltip,
                      bool visible);
  void SetCheckedAt(int i, bool checked);
  void SetItemCheckableAt(int i, bool bCheckable);
  // The checkable and checked flags of item i: IMPRESORA and COMPARTIR keep theirs in
  // the control, every other item in itself.
  template <class Barra>
  static auto EstadoMarca(Barra& barra, int i);
  // Visible and enabled: the item answers keys and the mouse.
  bool IsItemAvailableAt(int i) const;
  bool IsItemAvailable(const QString& tag) const;
  void RepaintItem(int i);
  void ApplyItemFont();
  void CambioPropiedad(const char* nombre);
  void CambioPropiedad(const char* nombre, const char* alias);
  void EstiloDesdeContextoAplica();
  int EstiloDesdeContexto() const;
  void AplicaColoresVSCode();

  void PaintItemState(int i);
  void PlaceItemParts(int i);
  void PaintCaptionOnly(int i);
  QFont FuenteTitulo(double size) const;
  double AnchoTexto(const QString& s, double size) const;

  void DerivaArchivosIcono(int i, ModUtilKorBar::ArchivosCarpeta& archivos);
  void CargaIconoItem(int i);
  void RestauraIconoBase(int i);
  QString ArchivoIconoEstado(int i) const;
  void DibujaIconoItem(int i);
  void RegistraDebug(const QString& linea) const;
  QImage* SuperficieIcono(int index);
  void RecalculaTonos();

  QVector<BarItem> mItems;
  QVector<RanuraItem> mRanuras;
  int mItemCount = 0;
  int mCapacity = 0;
  int mLoadedSlots = -1;
  int mActiveIndex = -1;
  int mHoverIndex = -1;
  int mPressedIndex = -1;
  bool mBarEnabled = true;
  double mBaseFontSize = 0;
  int mBaseAlignment = 0;
  int mUpdateLock = 0;
  bool mLayoutPending = false;
  double mAnchoPrimerItem = 840;
  double mAltoPrimerItem = 720;
  bool mHayBanda = false;
  QRectF mBanda;
  QString mFuente;  // the installed family of the caption font

  bool mShowCaptions = true;
  bool mSoloTitulo = false;
  bool mHorizontal = false;
  bool mAutoOrientacion = true;
  float mItemHeight = 520;
  float mItemGap = 0;
  float mTopOffset = 10;
  float mGroupGap = 0;
  QString mGroupBreakAfterTag;
  float mIconSize = 630;
  int mIconPx = 42;
  QString mImageFolder;
  bool mDebugMode = false;
  QString mContextUserName;
  QString mContextDbName;
  bool mEstiloVSCode = false;
  int mStyle = 2;
  qint32 mNormalBackColor = 0x343434;
  qint32 mActiveBackColor = 0x404040;
  qint32 mActiveBarColor = 0xFFFFFF;
  qint32 mTonoDerivado = 0x242424;  // both shades are the same
  bool mImpresoraCheckable = true;
  bool mImpresoraChecked = false;
  bool mCompartirCheckable = false;
  bool mCompartirChecked = false;
};
