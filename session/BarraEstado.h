#pragma once
// The status bar of the main windows: seven panels by key (VERSION, SERVER, BASEDEDATOS,
// USUARIO, CAJA, the date, MENSAJE), filled once with the session.

#include <QStatusBar>
#include <QString>

class QLabel;

class BarraEstado : public QStatusBar {
  Q_OBJECT
 public:
  explicit BarraEstado(QWidget* parent = nullptr);
  // Panels 1 to 7; the date panel has no key.
  QLabel* Panel(int indice) const;
  QLabel* Panel(const QString& clave) const;
  // Sets the panels' widths from their shares of ancho (pixels).
  void AplicaAnchos(int ancho);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QLabel* paneles_[7] = {};
};

void InicializaBarraEstado(BarraEstado& Barra, const QString& Mensaje);
