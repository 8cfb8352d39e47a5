#pragma once
// The printing component's print engine as the program drives it: a destination, an option,
// one report at a time with its selection and formulas, and the closing value. The real
// engine is installed once at start-up; until then, and in tests, a recording engine keeps
// every call.

#include <QString>
#include <QStringList>

#include <memory>

namespace printing {

class MotorImpresion {
 public:
  virtual ~MotorImpresion() = default;
  virtual int DestinoPantalla() const = 0;
  virtual int DestinoImpresora() const = 0;
  virtual void SetDestinoSalida(int destino) = 0;
  virtual void SetOpcionBooleana(bool valor) = 0;
  // formulas: up to five formula texts; subreportes: three names (empty when none).
  virtual void ImprimeReporte(const QString& reporte, const QStringList& listaFormulas,
                              const QString& seleccion, const QString& conexion,
                              const QStringList& formulas, const QStringList& subreportes) = 0;
  virtual void ValorCierre(int valor) = 0;
};

// What a recording engine was asked, call by call, as readable lines.
class MotorImpresionGrabador : public MotorImpresion {
 public:
  static constexpr int kPantalla = 1;
  static constexpr int kImpresora = 2;
  int DestinoPantalla() const override { return kPantalla; }
  int DestinoImpresora() const override { return kImpresora; }
  void SetDestinoSalida(int destino) override;
  void SetOpcionBooleana(bool valor) override;
  void ImprimeReporte(const QString& reporte, const QStringList& listaFormulas,
                      const QString& seleccion, const QString& conexion,
                      const QStringList& formulas, const QStringList& subreportes) override;
  void ValorCierre(int valor) override;

  struct Reporte {
    QString reporte;
    QStringList listaFormulas;
    QString seleccion;
    QString conexion;
    QStringList formulas;
    QStringList subreportes;
  };
  QStringList llamadas;  // "DestinoSalida=1", "OpcionBooleana=1", "ImprimeReporte=Asientos"...
  QList<Reporte> reportes;
};

// The one engine of the program (a recording one until another is installed).
MotorImpresion& gMotorImpresion();
void InstalaMotorImpresion(std::unique_ptr<MotorImpresion> motor);

}  // namespace printing
