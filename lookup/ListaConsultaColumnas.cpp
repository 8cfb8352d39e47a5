// Columns, stored widths and layout of the list lookup.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cmath>

#include "lookup/AnchosConsulta.h"
#include "lookup/ListaConsulta.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"

// Measured once with the bold 10-point font and kept for the whole run; the factor 15 turns pixels
// into twips at 96 dpi. If X is 9 pixels wide, n = 12 gives 12 * 9 * 15 = 1620.
long ListaConsulta::AnchoDeX(int n) {
  static const int anchoX = [] {
    QFont f = QGuiApplication::font();
    f.setBold(true);
    f.setPointSize(10);
    return QFontMetrics(f).horizontalAdvance(QLatin1Char('X'));
  }();
  return long(n) * anchoX * 15;
}

void ListaConsulta::Encolumnar(ado::Recordset& rs) {
  columnas_.clear();
  const bool articulos = sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) ||
                         sql.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
  ado::Fields& campos = rs.Fields();
  for (int b = 0; b < campos.Count(); ++b) {
    const ado::Field& f = campos(b);
    // Widths start as character counts: 12 for money and numerics, the defined size for the rest,
    // held to 60 so a long text field does not take over the list.
    int n = (f.Type() == ado::adCurrency || f.Type() == ado::adNumeric) ? 12 : int(f.DefinedSize());
    n = std::min(n, 60);
    QString encabezado = f.Name();
    if (articulos) {
      const QString nombre = f.Name().toUpper();
      // Only the heading changes; campo keeps PRECIO1 to PRECIO8, which BusquedaServidor needs for
      // its condition.
      if (nombre.size() == 7 && nombre.startsWith(QLatin1String("PRECIO")) && nombre[6] >= '1' &&
          nombre[6] <= '8')
        encabezado = Cfg(QStringLiteral("NOM_PCLASE") + nombre[6], QStringLiteral("DATOS"));
    } else if (ValoresDefault == QLatin1String("@10")) {
      n += 10;
    }
    columnas_.append({encabezado, f.Name(), AnchoDeX(n)});
  }
  while (textos_.size() < columnas_.size()) textos_ << QString();
  while (textos_.size() > columnas_.size() && textos_.size() > 1) textos_.removeLast();
}

// The article table shares the widths stored for VT_MA_ARTICULOS; the new name stays in
// tablaConsulta_, so GrabaAnchosLista writes to the same entry. Columns beyond the stored list
// keep their computed width.
void ListaConsulta::LeeAnchosLista() {
  if (tablaConsulta_.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
    tablaConsulta_ = QStringLiteral("VT_MA_ARTICULOS");
  vb::IgnoreErrors([&] {
    const std::optional<QString> anchos = consultas::AnchosDeTabla(vb::AppPath(), tablaConsulta_);
    if (!anchos) return;
    const QList<double> w = consultas::AnchosDeTexto(*anchos);
    for (int c = 0; c < columnas_.size() && c < w.size(); ++c) {
      columnas_[c].ancho = std::lround(w[c]);
      columnas_[c].guardado = true;
    }
  });
}

void ListaConsulta::GrabaAnchosLista() {
  if (!GrabarCfg || tablaConsulta_.isEmpty()) return;
  QList<long> anchos;
  for (const ColumnaConsulta& c : columnas_) anchos << c.ancho;
  consultas::ReescribeAnchos(vb::AppPath(), tablaConsulta_, consultas::TextoDeAnchos(anchos));
}

BotonesLista ListaConsulta::UbicaBotones(long anchoMarco, long anchoBoton, bool nuevaVisible) {
  BotonesLista b;
  b.anchoAceptar = b.anchoCancelar = anchoBoton;
  b.izqAceptar = 100;
  b.izqCancelar = (anchoMarco - anchoBoton) / 2;
  b.izqNueva = anchoMarco - (anchoBoton + 150);
  if (nuevaVisible) return b;
  // Frame 3000, button 1500: 3400 does not fit, so both shrink to 750 and Cancelar starts at 3000
  // - 900 = 2100. In a frame of 5000 it keeps its width and moves to 3350.
  if (2 * anchoBoton + 400 > anchoMarco) {
    b.anchoAceptar = b.anchoCancelar = anchoBoton / 2;
    b.izqCancelar = anchoMarco - (b.anchoCancelar + 150);
    b.izqNueva = b.izqCancelar;
  } else {
    b.izqCancelar = b.izqNueva;
  }
  return b;
}

MedidasLista ListaConsulta::CalcularAncho(long anchoPantalla) const {
  MedidasLista m;
  long izquierda = 0, total = 0;
  for (const ColumnaConsulta& c : columnas_) {
    m.cajas.append({izquierda, c.ancho - 50});
    izquierda += c.ancho;
    total += c.ancho;
  }
  m.anchoLista = total + 360;
  m.anchoPicture = 360 + total;
  m.anchoScroll = total;
  m.maximoScroll = m.anchoPicture > 32700 ? 32700 : std::lround((m.anchoPicture + 480) * 0.6);
  // Columns totalling 5000 give a list of 5360; on a screen of 15000 the window takes 5640. When
  // the list plus 360 reaches the screen's width, the window stops 480 short of it.
  m.anchoVentana = m.anchoLista + 360 < anchoPantalla ? m.anchoLista + 280 : anchoPantalla - 480;
  return m;
}
