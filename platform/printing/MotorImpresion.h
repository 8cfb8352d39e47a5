#pragma once
// The printing component's print engine as the program drives it: a destination, the
// printer, the output file and its type, the formulas of the next print, one report at a
// time with its sort fields, selection, formulas and subreports, and the closing value. The
// real engine (MotorInformes) is installed once at start-up; until then, and in tests, a
// recording engine keeps every call.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace printing {

// File types of the "PrintFileType" option.
enum TipoArchivo : int {
  kArchivoReporte = 7,
  kArchivoRtf = 15,
  kArchivoHtml = 22,
  kArchivoLibro = 25,
  kArchivoPdf = 31,
};

class MotorImpresion {
 public:
  static constexpr int kPantalla = 1;
  static constexpr int kImpresora = 2;
  static constexpr int kArchivo = 3;
  static constexpr int kEmail = 4;

  virtual ~MotorImpresion() = default;
  // The program folder, where the report definitions are.
  virtual void SetRutaAplicacion(const QString& carpeta) = 0;
  virtual int DestinoPantalla() const { return kPantalla; }
  virtual int DestinoImpresora() const { return kImpresora; }
  virtual int DestinoArchivo() const { return kArchivo; }
  virtual int DestinoEmail() const { return kEmail; }
  virtual int DestinoSalida() const = 0;
  virtual void SetDestinoSalida(int destino) = 0;
  // Formulas ("NAME = 'value'") of the next prints, before those ImprimeReporte passes.
  virtual void AsignaFormulas(const QStringList& formulas, int indice) = 0;
  // The printer of the next prints to DestinoImpresora: its name, and a detail that, when it
  // is a whole number, is the number of copies.
  virtual void FijaImpresora(const QString& nombre) = 0;
  virtual void AsignaImpresora(const QString& nombre) = 0;
  virtual void AsignaDatoImpresora(const QString& detalle) = 0;
  // "PrintFileName" (the output file's path) and "PrintFileType" (a TipoArchivo).
  virtual void AsignaOpcion(const QString& nombre, const QVariant& valor) = 0;
  virtual void SetOpcionBooleana(bool valor) = 0;
  // Renders the report to DestinoSalida and returns when done. camposOrden: "+{T.F}" or
  // "-{T.F}" texts (empty ones ignored); formulas: up to five; subreportes: three names
  // (empty when none). A fault raises a vb::RuntimeError whose text names the report.
  virtual void ImprimeReporte(const QString& reporte, const QStringList& camposOrden,
                              const QString& seleccion, const QString& conexion,
                              const QStringList& formulas, const QStringList& subreportes) = 0;
  virtual void ValorCierre(int valor) = 0;
  // Lets go of what the last print holds (the end of the session).
  virtual void Libera() {}
};

// What a recording engine was asked, call by call, as readable lines.
class MotorImpresionGrabador : public MotorImpresion {
 public:
  void SetRutaAplicacion(const QString& carpeta) override;
  int DestinoSalida() const override { return destino_; }
  void SetDestinoSalida(int destino) override;
  void AsignaFormulas(const QStringList& formulas, int indice) override;
  void FijaImpresora(const QString& nombre) override;
  void AsignaImpresora(const QString& nombre) override;
  void AsignaDatoImpresora(const QString& detalle) override;
  void AsignaOpcion(const QString& nombre, const QVariant& valor) override;
  void SetOpcionBooleana(bool valor) override;
  void ImprimeReporte(const QString& reporte, const QStringList& camposOrden,
                      const QString& seleccion, const QString& conexion,
                      const QStringList& formulas, const QStringList& subreportes) override;
  void ValorCierre(int valor) override;

  struct Reporte {
    QString reporte;
    QStringList listaFormulas;  // the sort fields, as passed
    QString seleccion;
    QString conexion;
    QStringList formulas;
    QStringList subreportes;
  };
  QStringList llamadas;  // "DestinoSalida=1", "OpcionBooleana=1", "ImprimeReporte=Asientos"...
  QList<Reporte> reportes;

 private:
  int destino_ = 0;
};

// The one engine of the program (a recording one until another is installed).
MotorImpresion& gMotorImpresion();
void InstalaMotorImpresion(std::unique_ptr<MotorImpresion> motor);

}  // namespace printing
