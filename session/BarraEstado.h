#pragma once
// The status bar of the main windows: seven panels by key (VERSION, SERVER, BASEDEDATOS,
// USUARIO, CAJA, the date, MENSAJE), filled once with the session; the date panel keeps
// showing today.

#include <QDateTime>
#include <QStatusBar>
#include <QString>

#include <functional>

class QLabel;
class QTimer;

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
  void MuestraFecha();

  QLabel* paneles_[7] = {};
  QTimer* fecha_ = nullptr;
};

// For tests: the clock of the date panels (nullptr: the real one).
void FijaRelojBarraEstado(std::function<QDateTime()> reloj);

void InicializaBarraEstado(BarraEstado& Barra, const QString& Mensaje);
