/*
 * Prints a voucher as a ticket on a serial printer. The configuration is read first, then the port
 * is opened, and then Comanda goes through numbered steps: it queries header and lines, writes the
 * parts that are switched on, sends the cut and closes the port. All of this shares the one
 * control from Puerto(), which must be open before imprime runs and is closed by step 16 or, when
 * the user leaves after an error, by the error handler. A kitchen or bar ticket leaves out prices,
 * total and footer and shows only lines with a quantity remaining for that sector.
 */
#include "printing/ImprimeEnComandera.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/serial/MSComm.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/Regional.h"
#include "printing/ConfigComandera.h"
#include "printing/ConsultaImpresion.h"
#include "session/ModConfiguracion.h"

#include <memory>

namespace impresion {

namespace {

// The literals are broken before the "a" because a hex escape takes in every hex digit that
// follows it, and "a" is one.
const char kModoAnchoCentrado[] =
    "\x1b!\x20\r\x1b"
    "a\x01";
const char kModoNormalCentrado[] =
    "\x1b!\x00\r\x1b"
    "a\x01";
const char kModoNormalDerecha[] =
    "\x1b!\x00\r\x1b"
    "a\x02";
const char kModoNormalIzquierda[] =
    "\x1b!\x00\r\x1b"
    "a\x00";
const char kModoAnchoDerecha[] =
    "\x1b!\x20\r\x1b"
    "a\x02";
const char kCorte[] = "\x1dV\x00";

// The length is given because some sequences hold zero bytes, at which a plain C string would end.
QByteArray Comando(const char* bytes, int largo) { return QByteArray(bytes, largo); }
// Takes arrays of exactly 8: the 7 bytes sent and the terminator, which is left out. A mode of
// another length does not compile.
QByteArray Modo(const char (&bytes)[8]) { return Comando(bytes, 7); }

constexpr int kPiezaDescripcion = 27;
constexpr double kAnchoPrecio = 33;

// The one control of the run, created on first use and kept, as the hidden form kept it.
serial::MSComm& Puerto() {
  static std::unique_ptr<serial::MSComm> control;
  if (!control) control = std::make_unique<serial::MSComm>();
  return *control;
}

void Critico(const QString& texto, const QString& titulo) {
  dialogs::MsgBox(texto, dialogs::vbCritical, titulo);
}

vb::Currency Importe(const ado::RecordsetPtr& rs, const char* campo) {
  return gUtiles().ConvierteMoneda(TextoCampo(rs, campo));
}

class Comanda {
 public:
  Comanda(const QString& tc, const QString& id, bool cocina, bool barra, const QDateTime& momento)
      : tc_(tc),
        id_(id),
        cocina_(cocina),
        barra_(barra),
        sector_(cocina || barra),
        momento_(momento),
        c_(gConfigComandera()) {}

  bool imprime();

 private:
  void paso(int& n);
  void escribe(const QByteArray& bytes) { Puerto().Output(bytes); }
  void linea(const QString& texto = QString()) { Puerto().Output(texto + QLatin1Char('\n')); }
  void items();
  void item();
  void piezas(vb::Currency cantidad, const QString& descripcion);
  bool on(const QString& s) const { return SwitchEncendido(s); }

  QString tc_, id_;
  bool cocina_, barra_, sector_;
  QDateTime momento_;
  const ConfigComandera& c_;
  ado::RecordsetPtr cabecera_, items_;
};

// imprime runs the steps up to this number; a case added beyond it would not be reached.
constexpr int kUltimoPaso = 17;

void Comanda::paso(int& n) {
  switch (n) {
    case 1:
      cabecera_ =
          AbreConsulta(QStringLiteral("SELECT transporte, IdVendedor, Nombre, Importe FROM "
                                      "V_MV_CPTE WITH(NOLOCK) WHERE TC = ? AND IDCOMPROBANTE = ?"),
                       {tc_, id_});
      break;
    case 2:
      // The outer join keeps lines whose article is not in V_MA_ARTICULOS, so they still print on
      // the full ticket.
      items_ = AbreConsulta(
          QStringLiteral("SELECT I.IDARTICULO, I.DESCRIPCION, I.CANTIDAD, I.Cantidadpreparada, "
                         "I.CANTIDADAFACTURAR, I.IMPORTE_S_IVA, I.IMPORTE, A.Pesable, "
                         "A.talledefault FROM V_MV_CpteInsumos I LEFT OUTER JOIN V_MA_ARTICULOS A "
                         "ON I.IDARTICULO = A.IDARTICULO WHERE I.TC = ? AND I.IDCOMPROBANTE = ? "
                         "ORDER BY I.ID"),
          {tc_, id_});
      break;
    case 3:
      if (!on(c_.ImprimeEncabezado)) break;
      escribe(Modo(kModoAnchoCentrado));
      linea(c_.Encabezado.trimmed().isEmpty() ? Cfg(QStringLiteral("NOMBRE"))
                                              : c_.Encabezado.trimmed());
      break;
    case 4:
      if (!on(c_.ImprimeDomicilio)) break;
      escribe(Modo(kModoNormalCentrado));
      linea(c_.Domicilio.trimmed().isEmpty()
                ? Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) +
                      QStringLiteral(" - ") + Cfg(QStringLiteral("LOCALIDAD"))
                : c_.Domicilio.trimmed());
      break;
    case 5:
      // The mode is sent whatever the switches say: steps 3 and 4 may have been skipped or may
      // have left a centred mode, and the date and table lines of steps 6 and 7 rely on this one.
      escribe(Modo(kModoNormalDerecha));
      linea();
      break;
    case 6: {
      // Both markers take the regional separator: with "/" the pattern becomes "dd/MM/yy HH:mm".
      const QChar s = vb::Regional::current().dateSeparator;
      linea(momento_.toString(QStringLiteral("dd%1MM%1yy HH:mm").arg(s)));
      break;
    }
    case 7: {
      const QString mesa = TextoCampo(cabecera_, "transporte").trimmed();
      // Both sides are trimmed, so padding of the code does not matter. An unknown waiter gives an
      // empty name; a long name is cut at 15 characters.
      const ado::RecordsetPtr mozo =
          AbreConsulta(QStringLiteral("SELECT NOMBRE FROM V_TA_VENDEDORES WHERE "
                                      "LTRIM(RTRIM(IdVendedor)) = ?"),
                       {TextoCampo(cabecera_, "IdVendedor").trimmed()});
      const QString nombre = mozo->EOF() ? QString() : TextoCampo(mozo, "NOMBRE");
      linea(QStringLiteral("MESA:") + mesa + QStringLiteral("  Mozo:") + nombre.left(15).trimmed());
      break;
    }
    case 8:
      if (!on(c_.ImprimeComprobante)) break;
      escribe(Modo(kModoNormalDerecha));
      linea(tc_ + QLatin1Char(' ') + id_);
      break;
    case 9:
      if (!on(c_.ImprimeCliente)) break;
      escribe(Modo(kModoNormalIzquierda));
      linea(TextoCampo(cabecera_, "Nombre").trimmed());
      linea();
      linea();
      break;
    case 10:
      items();
      break;
    case 11:
      linea();
      linea();
      escribe(Modo(kModoAnchoDerecha));
      // A kitchen or bar ticket sends an empty line in place of the total, so the number of lines
      // stays the same. The amount is padded on the left to 9 characters: 1234.50 has 7 and gets
      // two more.
      linea(sector_ ? QString()
                    : QStringLiteral("TOTAL $") +
                          gUtiles().RellenaIzquierda(
                              vb::Format(Importe(cabecera_, "Importe").toVariant(),
                                         QStringLiteral("#######0.00")),
                              9));
      linea();
      break;
    case 12:
      if (cocina_) linea(QStringLiteral("** COCINA **"));
      if (barra_) linea(QStringLiteral("** BARRA **"));
      break;
    case 13:
      linea();
      linea();
      break;
    case 14:
      if (!on(c_.ImprimePie) || sector_) break;
      escribe(Modo(kModoNormalCentrado));
      linea(c_.Pie.trimmed());
      break;
    case 15:
      linea();
      linea();
      linea();
      escribe(Comando(kCorte, 3));
      break;
    case 16:
      Puerto().SetPortOpen(false);
      break;
    default:
      break;
  }
}

// A failed row is answered on its own: retry reads it again, ignore goes on with the next.
void Comanda::items() {
  // The cursor moves only after item() has returned, so if the step is run again after an error it
  // goes on from the row that failed and does not print the earlier ones twice.
  while (!items_->EOF()) {
    item();
    items_->MoveNext();
  }
}

// A null on either side gives zero, and item then skips the line. Otherwise 5 less 3 leaves 2 to
// print.
vb::Currency Resta(const ado::RecordsetPtr& rs, const char* a, const char* b) {
  if (rs->Fields(QLatin1String(a)).Value().isNull() ||
      rs->Fields(QLatin1String(b)).Value().isNull())
    return vb::Currency();
  return Importe(rs, a) - Importe(rs, b);
}

// The full ticket uses the line's own quantity. A kitchen ticket takes what is not yet prepared
// and needs a C in talledefault; a bar ticket subtracts CANTIDADAFACTURAR and needs a B. With both
// flags set a line has to pass both tests, and the bar's quantity is the one printed.
void Comanda::item() {
  const QString descripcion = TextoCampo(items_, "DESCRIPCION");
  const vb::Currency unitario = Importe(items_, "IMPORTE");
  vb::Currency cantidad = Importe(items_, "CANTIDAD");
  const QString sectores = TextoCampo(items_, "talledefault");
  if (cocina_) {
    cantidad = Resta(items_, "CANTIDAD", "Cantidadpreparada");
    if (cantidad == vb::Currency() || !sectores.contains(QLatin1Char('C'), Qt::CaseInsensitive))
      return;
  }
  if (barra_) {
    cantidad = Resta(items_, "CANTIDAD", "CANTIDADAFACTURAR");
    if (cantidad == vb::Currency() || !sectores.contains(QLatin1Char('B'), Qt::CaseInsensitive))
      return;
  }
  // Weighed articles keep the quantity of the line (the weight), not zero.
  const vb::Currency total = vb::Round(vb::Round(unitario * cantidad, 4), 2);
  const QString precio =
      QStringLiteral("[") + vb::Format(cantidad.toVariant(), QStringLiteral("###0.00")) +
      QStringLiteral(" X $ ") + vb::Format(unitario.toVariant(), QStringLiteral("#####0.00")) +
      QStringLiteral("]");
  // With detail on, the full ticket writes the price and then the description with its total, and
  // the pieces follow on any ticket. With detail off no mode is sent here, so the lines keep the
  // one the last earlier step set.
  if (on(c_.ImprimeDetalle)) {
    escribe(Modo(kModoNormalIzquierda));
    if (!sector_) {
      linea(precio);
      linea(FormateaLineaComanda(descripcion, total, kAnchoPrecio));
    }
    piezas(cantidad, descripcion);
  } else if (!sector_) {
    linea(FormateaLineaComanda(precio + QLatin1Char(' ') + descripcion, total, kAnchoPrecio));
  } else {
    piezas(cantidad, descripcion);
  }
}

void Comanda::piezas(vb::Currency cantidad, const QString& descripcion) {
  linea(vb::Format(cantidad.toVariant(), QStringLiteral("###0.00")) + QStringLiteral("  ") +
        descripcion.left(kPiezaDescripcion));
  // The first line holds 27 characters of the description and up to two more lines follow: a text
  // of 60 prints as 27, 27 and 6, and whatever is past 81 is left out.
  for (int desde = kPiezaDescripcion; desde < 3 * kPiezaDescripcion && desde < descripcion.size();
       desde += kPiezaDescripcion)
    linea(QStringLiteral("      ") + descripcion.mid(desde, kPiezaDescripcion));
}

bool Comanda::imprime() {
  return vb::RunSteps(
      1, kUltimoPaso, [this](int& n) { paso(n); },
      [](int) {
        const vb::ErrorAnswer r =
            vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("ImprimeEnComandera")));
        // Leaving skips step 16, so the port is closed here; otherwise the shared control would
        // still hold it open at the next ticket. An error on closing is dropped, as the user has
        // already answered the first one.
        if (r == vb::ErrorAnswer::Leave && Puerto().PortOpen()) {
          try {
            Puerto().SetPortOpen(false);
          } catch (const vb::RuntimeError&) {
          }
        }
        return r;
      });
}

bool AbrePuerto(const ConfigComandera& c) {
  try {
    // Called for its side effect: the control is created here, so that a failure gets its own
    // message before any setting is touched.
    Puerto();
  } catch (...) {
    Critico(QStringLiteral("No se pudo crear el objeto MSCOMM o la version que tiene no es "
                           "compatible con el sistema, por favor, verifiquelo y vuelva a "
                           "intentarlo, EL COMPROBANTE NO SE HA IMPRESO"),
            QStringLiteral("Aviso al operador!!"));
    return false;
  }
  const bool numero = vb::RunStep(
      [&] {
        // "COM3" leaves "3". A text that is not a number makes CInt raise an error, which goes to
        // the error box.
        QString n = c.Puerto;
        n.remove(QStringLiteral("COM"), Qt::CaseInsensitive);
        Puerto().SetCommPort(vb::CInt(n.trimmed()));
      },
      [](int) {
        return vb::AnswerOfBox(
            InformaError(ErrorActual(), 18, QStringLiteral("ImprimeEnComandera")));
      });
  if (!numero) return false;
  try {
    Puerto().SetPortOpen(true);
  } catch (const vb::RuntimeError&) {
    Critico(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + c.Puerto +
                QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA "
                               "IMPRESO"),
            QStringLiteral("Aviso al operador!!"));
    return false;
  }
  return true;
}

}  // namespace

// "Comandera :Barra" gives "Barra", whatever the capitals; a text without that prefix is just
// trimmed.
QString ImpresoraDeDestino(const QString& Destino) {
  return QString(Destino).remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive).trimmed();
}

// The 9 is the "$ " plus the 7 of the amount: a width of 33 pads the text to 24, and 24 + 2 + 7 =
// 33.
QString FormateaLineaComanda(const QString& Texto, vb::Currency Importe, double Ancho) {
  return gUtiles().RellenaDerecha(Texto, int(Ancho - 9)) + QStringLiteral("$ ") +
         gUtiles().RellenaIzquierda(vb::Format(Importe.toVariant(), QStringLiteral("###0.00")), 7);
}

bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino,
                        bool SoloCocina, bool SoloBarra, const QDateTime& momento) {
  bool encontrada = false;
  LeeComandera(encontrada, ImpresoraDeDestino(Destino));
  if (!encontrada) {
    Critico(QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y "
                           "vuelva a intentarlo!!!"),
            QStringLiteral("Aviso al operador!!! - 7"));
    return false;
  }
  if (!AbrePuerto(gConfigComandera())) return false;
  return Comanda(TC, IdComprobante, SoloCocina, SoloBarra, momento).imprime();
}

// The time is taken once, at the call, so waiting at an error box does not change what the ticket
// shows.
bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino,
                        bool SoloCocina, bool SoloBarra) {
  return ImprimeEnComandera(TC, IdComprobante, Destino, SoloCocina, SoloBarra,
                            QDateTime::currentDateTime());
}

}  // namespace impresion
