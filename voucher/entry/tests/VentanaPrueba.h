/*
 * Lets validation code run without a real window: state is kept in public members that a test sets
 * beforehand and inspects afterwards. Actions and most dialogs append a line to the one list
 * pedidos, so their relative order can be checked, while messages, stock information and autosaves
 * are gathered separately. The dialogs here accept, so the paths after a refusal are not reached
 * through this class.
 */
#pragma once
// A voucher window for the validation tests: header boxes in a map, dialogs that answer
// fixed values and note that they were asked.

#include "voucher/entry/VentanaValidacion.h"

#include <QList>
#include <QMap>
#include <QStringList>

class VentanaPrueba : public VentanaValidacion {
 public:
  explicit VentanaPrueba(stock::Grilla& g) : g_(g) {}
  stock::Grilla& Grilla() override { return g_; }
  QString TipoComprobante() override { return tipo; }
  // Names are looked up in upper case, so "Fecha" and "FECHA" are the same box; one that was never
  // set reads as empty.
  QString Campo(const QString& c) override { return campos.value(c.toUpper()); }
  bool EsTransferencia() override { return transferencia; }
  void PonCampo(const QString& c, const QString& t) override { campos[c.toUpper()] = t; }
  bool PermiteModificar() override { return modificar; }
  bool GrabandoComprobante() override { return grabando; }
  void MuestraEstado(const QString& t) override { estado = t; }
  void CargarOrigen() override { pedidos << QStringLiteral("cargar origen"); }
  void AsignarNumeroComprobante() override { pedidos << QStringLiteral("numerar"); }
  void AsignarDatos(const QString& tc, const QString& clave) override {
    pedidos << QStringLiteral("cargar ") + tc + QLatin1Char(' ') + clave;
  }
  void GrabaAutosave() override { ++autosaves; }
  void Anular() override { pedidos << QStringLiteral("anular"); }
  void DeshabilitaGrabar() override { pedidos << QStringLiteral("sin grabar"); }
  void MuestraInfoStock(const vgrid::InfoStock& i) override { infos << i; }
  bool MostrarStockenConsultas() override { return stockEnConsultas; }
  vgrid::ColoresStock Colores() override { return colores; }
  // For a quantity of 5 with m true it notes "salida:5+" and answers one lot, with |5| as its
  // quantity list. The quantity itself is left as it came.
  bool PideSerieLoteSalidas(long, vb::Currency& q, QString& l, QString& c, bool m) override {
    pedidos << QStringLiteral("salida:") + q.toString() + (m ? "+" : "-");
    l = QStringLiteral("|L1") + QChar(0xFF) + "|";
    c = QLatin1Char('|') + q.toString() + "|";
    return true;
  }
  bool PideDespacho(QString& lote, QString& origen, QString&) override {
    pedidos << QStringLiteral("despacho");
    lote = QStringLiteral("D-77");
    origen = QStringLiteral("   1");
    return true;
  }
  // Notes the equivalent as it was on entry and accepts without changing it.
  bool PideEquivalencia(const QString& articulo, const QString& unidad,
                        QString& equivalente) override {
    pedidos << articulo + QLatin1Char('/') + unidad + QLatin1Char('/') + equivalente;
    return true;
  }
  bool PideVencimiento(QString& fecha) override {
    // The proposed date is noted before it may be replaced, so a test can check the proposal and
    // the answer separately.
    pedidos << QStringLiteral("vencimiento:") + fecha;
    if (!vencimiento.isEmpty()) fecha = vencimiento;
    return true;
  }

  bool EnModoSolicitud() override { return solicitud; }
  void PonModoSolicitud(bool on) override { solicitud = on; }
  bool LlamadaInterna() override { return llamadaInterna; }
  long NroSolicitud() override { return nroSolicitud; }
  void MuestraMensaje(const QString& t) override { avisos << t; }
  bool ModoLector() override { return lector; }

  QString tipo = QStringLiteral("VS");
  bool solicitud = false;
  bool llamadaInterna = false;
  long nroSolicitud = 0;
  QStringList avisos;
  bool lector = false;
  // Initial keys must be written in upper case, since Campo converts the name it is given before
  // looking it up.
  QMap<QString, QString> campos{{"IDDEPOSITO", "   1"}, {"FECHA", "10/03/2024"}};
  QString vencimiento;  // what the expiry dialog answers, when not empty
  bool transferencia = false;
  bool modificar = false;
  bool grabando = false;
  QString estado;
  int autosaves = 0;
  QList<vgrid::InfoStock> infos;
  bool stockEnConsultas = false;
  vgrid::ColoresStock colores;
  QStringList pedidos;

 private:
  // Only a reference is held, so the grid must outlive this window.
  stock::Grilla& g_;
};
