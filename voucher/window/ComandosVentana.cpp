#include "voucher/window/ComandosVentana.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/entry/ExisteArticulo.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/vb/StepRunner.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/grid/Errores.h"
#include "voucher/grid/Totales.h"
#include "voucher/window/GrabacionSentencias.h"
#include "voucher/window/ImpresionComprobantes.h"
#include "voucher/window/ModAutoSaveCarga.h"
#include "voucher/window/ProgramasVentana.h"
#include "voucher/window/VentanaComprobante.h"

namespace vwin {

using namespace dialogs;

namespace {

const QString kSucursal = QStringLiteral("SUCURSAL");
const QString kNumero = QStringLiteral("NUMERO");
const QString kLetra = QStringLiteral("LETRA");

// Error 5 passes over; any other goes to the error box of the procedure.
vb::ErrorAnswer Responde(int) {
  return vgrid::RespondeError(QStringLiteral("UtilKor1_click"), true);
}

bool Pregunta(const QString& texto, int estilo, const QString& titulo) {
  return MsgBox(texto, vbYesNo + estilo, titulo) == vbYes;
}

QString Literal(QString texto) { return texto.replace(QLatin1Char('\''), QLatin1String("''")); }

}  // namespace

// The busy mark of a save or an annulment: the bar off while it runs, and the bar on and
// mGrabando False again however the command ends.
class ComandosVentana::Guardia {
 public:
  explicit Guardia(ComandosVentana& c) : c_(c) {
    c_.ocupado_ = true;
    c_.v_.Barra().SetEnabled(false);
  }
  ~Guardia() { Libera(); }
  Guardia(const Guardia&) = delete;
  Guardia& operator=(const Guardia&) = delete;

  void Libera() {
    if (!activa_) return;
    activa_ = false;
    c_.ocupado_ = false;
    c_.v_.Estado().mGrabando = false;
    c_.v_.Barra().SetEnabled(true);
  }

 private:
  ComandosVentana& c_;
  bool activa_ = true;
};

ComandosVentana::ComandosVentana(VentanaComprobante& v)
    : archiva([](const QString& motivo) { ArchivaAutosave(motivo); }),
      marca([&v] { MarcaGrabacionAutosave(v); }),
      escrito([this] { return Escrito(); }),
      v_(v) {}

bool ComandosVentana::Ocupado() const {
  return ocupado_ || v_.Estado().mGrabando || !v_.Barra().Enabled();
}

QString ComandosVentana::MotivoArchivo() const {
  return v_.FNTC().trimmed() + QLatin1Char('_') + v_.Campo(kSucursal).trimmed() + QLatin1Char('-') +
         v_.Campo(kNumero).trimmed() + v_.Campo(kLetra).trimmed() + QLatin1Char('_');
}

void ComandosVentana::UtilKor1_click(QString& BTag) {
  if (Ocupado()) {
    // The running command enables the bar again when it ends.
    MsgBox(QStringLiteral("PROCESANDO ESPERE...!"), vbInformation, QStringLiteral("ATENCION"));
    return;
  }
  const QString tag = BTag.toUpper();
  bool fin = true;
  if (tag == QLatin1String("NUEVO"))
    fin = Nuevo();
  else if (tag == QLatin1String("BORRAR"))
    fin = Borrar();
  else if (tag == QLatin1String("GRABAR"))
    fin = Grabar();
  else if (tag == QLatin1String("PLANILLA"))
    fin = UnPaso([&] {
      QString nombre;
      v_.ImportarDatos(nombre);
    });
  else if (tag == QLatin1String("CONSULTAR"))
    fin = UnPaso([&] { v_.cmdConsultar(); });
  else if (tag == QLatin1String("REPORTE"))
    fin = UnPaso([] { IniciaReportesStock(); });
  else if (tag == QLatin1String("CERRAR"))
    fin = UnPaso([&] { v_.Descarga(); });
  else if (tag == QLatin1String("CANCELAR"))
    fin = Cancelar();
  if (fin) FinComun();
}

void ComandosVentana::FinComun() {
  v_.MuestraAviso(QString());
  v_.Barra().SetEnabled(true);
}

bool ComandosVentana::UnPaso(const std::function<void()>& paso) {
  return vb::RunStep(paso, Responde);
}

bool ComandosVentana::Nuevo() {
  EstadoVentana& e = v_.Estado();
  return vb::RunSteps(
      1, 3,
      [&](int& n) {
        if (n == 1) v_.Inicializa();
        if (n == 2) e.mEsAlta = true, e.mEsBaja = false, e.mEsModificacion = false;
        if (n == 3) v_.EnfocaCampo(0);
      },
      Responde);
}

namespace {

// The check of a save or an annulment writes no entry of its own (the mark of the save
// follows at once); a check that fails keeps the entry as the window holds it.
bool Comprueba(VentanaComprobante& v) {
  if (v.Datosvalidos()) return true;
  GrabaAutosave(v, false);
  return false;
}

}  // namespace

bool ComandosVentana::Borrar() {
  if (!Pregunta(QStringLiteral("Confirma la baja de este registro?"),
                vbExclamation + vbDefaultButton2, QStringLiteral("Atención!")))
    return true;
  EstadoVentana& e = v_.Estado();
  Guardia guardia(*this);
  const MemoriaArticulos memoria;
  const grid::RepaintHold sinRepintar(v_.Grilla());
  e.mGrabando = true;
  enum { Valida = 1, Anula, Archiva, Fin };
  return vb::RunSteps(
      Valida, Fin,
      [&](int& n) {
        switch (n) {
          case Valida:
            if (!Comprueba(v_)) n = Fin - 1;
            break;
          case Anula:
            e.mEsAlta = false, e.mEsBaja = true, e.mEsModificacion = false;
            v_.ActualizarDatos();
            break;
          case Archiva:
            if (e.mHayError) break;
            archiva(MotivoArchivo());
            v_.Inicializa();
            // The grid the annulment ran from is off in the header phase: the keys the
            // operator types next go to the new voucher's first field, as after NUEVO.
            v_.EnfocaCampo(0);
            break;
          case Fin:
            guardia.Libera();
            break;
        }
      },
      Responde);
}

// The cell being edited is taken (and validated) first; a voucher with no items would burn
// a number and write no stock row.
bool ComandosVentana::ConfirmaTotales() {
  if (!v_.ConfirmaEdicion()) return false;
  vb::Currency items, total;
  vgrid::ObtieneTotales(v_.Grilla(), items, total);
  // Lines are counted by their article: a counted stock of 0 is an item of an adjustment.
  const grid::FlexGrid& g = v_.Grilla();
  bool articulos = false;
  for (long r = 1; r < g.Rows() && !articulos; ++r)
    articulos = !g.TextMatrix(r, stock::col::Articulo).trimmed().isEmpty();
  if (!articulos) {
    MsgBox(QStringLiteral("El comprobante no tiene artículos: ingrese al menos un ítem antes de "
                          "grabar."),
           vbExclamation, QStringLiteral("Atención"));
    return false;
  }
  return Pregunta(vgrid::TextoConfirmaGrabacion(items, total), vbQuestion,
                  QStringLiteral("Atención"));
}

// Neither new nor a change (the header filled again after a save without NUEVO): the save
// would write nothing and report it as saved.
bool ComandosVentana::HayModo() {
  const EstadoVentana& e = v_.Estado();
  if (e.mEsAlta || e.mEsModificacion) return true;
  MsgBox(QStringLiteral("No se grabó el comprobante: no está en alta ni en modificación.\r\n"
                        "Ingrese de nuevo su número o comience uno nuevo."),
         vbExclamation, QStringLiteral("Atención"));
  return false;
}

// A window in no mode yet (the number boxes never left) that still shows the number it
// proposed holds a new voucher: when another station has saved that number meanwhile, the
// save takes the next free one and says so. A typed number is the operator's to decide; a
// return or a request bears the number of the voucher it serves, never a proposal.
bool ComandosVentana::EsNuevoPropuesto() const {
  const EstadoVentana& e = v_.Estado();
  if (e.mEsAlta || e.mEsModificacion || e.mEsBaja || e.mNumeroPropuesto.isEmpty()) return false;
  const QString tc = v_.FNTC();
  if (stock::Igual(tc, QStringLiteral("DVPE")) || stock::Igual(tc, QStringLiteral("SPNL")))
    return false;
  return v_.NumeroComprobante() == e.mNumeroPropuesto;
}

bool ComandosVentana::Escrito() {
  const ado::RecordsetPtr rs =
      stock::Consulta(SentenciaCuentaFilas(v_.TipoAlmacenado(), v_.NumeroComprobante()));
  return rs && rs->State() != 0 && !rs->EOF() &&
         rs->Fields(QStringLiteral("filas")).Value().toLongLong() > 0;
}

bool ComandosVentana::Grabar() {
  EstadoVentana& e = v_.Estado();
  Guardia guardia(*this);
  // One read of each article for the whole check and save; the grid painted once at the end.
  const MemoriaArticulos memoria;
  const grid::RepaintHold sinRepintar(v_.Grilla());
  int intento = 0;
  bool termina = false;  // the command ends without the common end
  enum {
    Confirma = 1,
    Marca,
    Valida,
    Intento,
    Graba,
    Resultado,
    Testigo,
    Posiciones,
    Etiquetas,
    Archiva,
    NumeroNuevo,
    Foco,
    Descarga
  };
  auto sale = [&](int& n) {
    guardia.Libera();
    termina = true;
    n = Descarga;
  };
  auto paso = [&](int& n) {
    switch (n) {
      case Confirma:
        if (!ConfirmaTotales()) sale(n);
        break;
      case Marca:
        e.mGrabando = true;
        break;
      case Valida:
        if (EsNuevoPropuesto()) e.mEsAlta = true;
        if (!Comprueba(v_))
          n = Foco - 1;
        else if (!HayModo())
          sale(n);
        break;
      case Intento:
        if (++intento > 3) {
          intento = 0;
          MsgBox(QStringLiteral(
              "Comprobante duplicado, verifique la numeracion y vuelva a grabar!!!"));
          sale(n);
        }
        break;
      case Graba:
        marca();
        v_.ActualizarDatos();
        break;
      case Resultado:
        v_.MuestraAviso(QString());
        if (!e.mHayError && !escrito()) {
          MsgBox(QStringLiteral("No se grabó el comprobante: no se encontraron sus movimientos "
                                "en la base de datos. Revise los datos y vuelva a grabar."),
                 vbCritical, QStringLiteral("Atención"));
          sale(n);
          break;
        }
        if (!e.mHayError) break;
        if (!e.mCpteDuplicado) {
          n = NumeroNuevo - 1;
          break;
        }
        v_.AsignarNumeroComprobante();
        e.mHayError = false;
        e.mCpteDuplicado = false;
        e.mNumeroAsignado =
            v_.Campo(kSucursal) + QLatin1Char(' ') + v_.Campo(kNumero) + v_.Campo(kLetra);
        n = Intento - 1;
        break;
      case Testigo:
        if (Pregunta(QStringLiteral("Desea Imprimir un Testigo de Cargas??"), vbQuestion,
                     QStringLiteral("Atención!")))
          ImprimeTestigo();
        break;
      case Posiciones:
        AsignaPosiciones();
        break;
      case Etiquetas:
        ImprimeEtiquetas();
        break;
      case Archiva:
        archiva(MotivoArchivo());
        v_.Inicializa();
        break;
      case NumeroNuevo:
        MuestraNumeroAsignado();
        break;
      case Foco:
        guardia.Libera();
        EnfocaSegunModelo();
        break;
      case Descarga:
        if (!e.mHayError && e.pLlamadaInterna) v_.Descarga();
        break;
    }
  };
  return vb::RunSteps(Confirma, Descarga, paso, Responde) && !termina;
}

void ComandosVentana::ImprimeTestigo() {
  printing::MotorImpresion& motor = printing::gMotorImpresion();
  motor.SetDestinoSalida(motor.DestinoPantalla());
  const QString tc = v_.TipoAlmacenado();
  const QString numero = v_.NumeroComprobante();
  QString seleccion = QStringLiteral("{ZX_ALMACEN.TC} = '") + Literal(tc) +
                      QStringLiteral("' AND {ZX_ALMACEN.IDCOMPROBANTE} = '") + Literal(numero) +
                      QLatin1Char('\'');
  const QString reporte =
      v_.Estado().pEsTransferencia ? QStringLiteral("STK7") : QStringLiteral("STK5");
  QStringList formulas, encabezado;
  gImpresionComprobantes().ImprimirComprobante(
      reporte, numero, QStringLiteral("0"), reporte, formulas, seleccion, encabezado, true, false,
      QString(), QString(), false, false, DestinoImpresion::Pantalla);
}

void ComandosVentana::AsignaPosiciones() {
  const Dll_Utiles& u = gUtiles();
  const QString tc = v_.TipoAlmacenado();
  auto es = [&](const char* codigo) {
    return tc.compare(u.FormateaCodigo(QLatin1String(codigo), 4), Qt::CaseInsensitive) == 0;
  };
  const bool entrada = es("IR");
  if (!entrada && !es("VS")) return;
  const QString deposito = v_.Campo(QStringLiteral("IdDeposito"));
  if (!gDB().ExisteEnTabla(QStringLiteral("ma_posiciones"), u.FormateaCodigo(deposito.trimmed(), 4),
                           QStringLiteral("iddeposito"), nullptr, 8, QString(), true))
    return;
  if (!Pregunta(QStringLiteral("Desea Asignar Posiciones ??"), vbQuestion,
                QStringLiteral("Atención!")))
    return;
  if (entrada)
    IniciaPosicionesEntrada(v_.NumeroComprobante(), deposito);
  else
    IniciaPosicionesSalida(tc, v_.NumeroComprobante(), deposito);
}

void ComandosVentana::ImprimeEtiquetas() {
  if (!v_.ImprimeCodigosBarra()) return;
  const QString tc = v_.TipoAlmacenado();
  if (v_.Estado().mClsCmnCptes().ObtieneSignoComprobante(tc, false) != 1) return;
  IniciaEtiquetas(tc, v_.NumeroComprobante());
}

void ComandosVentana::MuestraNumeroAsignado() {
  EstadoVentana& e = v_.Estado();
  if (e.mNumeroAsignado.isEmpty()) return;
  MsgBox(QStringLiteral("El numero asignado es: ") + e.mNumeroAsignado, vbInformation,
         QStringLiteral("Aviso al Operador"));
  e.mNumeroAsignado.clear();
}

void ComandosVentana::EnfocaSegunModelo() {
  if (v_.Estado().mModelo.isEmpty())
    v_.EnfocaCampo(3);
  else
    v_.EnfocaGrilla();
}

bool ComandosVentana::Cancelar() {
  if (!Pregunta(QStringLiteral("¿Realmente desea abandonar la carga de datos?"),
                vbQuestion + vbDefaultButton2, QStringLiteral("Aviso al Operador")))
    return true;
  EstadoVentana& e = v_.Estado();
  return vb::RunSteps(
      1, 4,
      [&](int& n) {
        if (n == 1) archiva(MotivoArchivo());
        if (n == 2) v_.Inicializa(), v_.AbrirRecordset(e.mTablaActiva);
        if (n == 3) v_.EnfocaCampo(0);
        if (n == 4 && e.pLlamadaInterna) v_.Descarga();
      },
      Responde);
}

}  // namespace vwin
