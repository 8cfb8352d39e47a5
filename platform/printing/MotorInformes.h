#pragma once
// The program's print engine: reads the report's definition, selects its rows through the
// installed data source with the selection as bound values, lays the pages out and sends
// them to the screen preview, a printer, or a PDF, HTML or spreadsheet file.

#include "platform/printing/DefinicionInforme.h"
#include "platform/printing/Documento.h"
#include "platform/printing/FuenteDatos.h"
#include "platform/printing/MotorImpresion.h"

#include <functional>
#include <map>
#include <memory>

class QPrinter;

namespace printing {

class VistaPrevia;

// Error numbers of the engine; each text names the report.
enum ErrorInforme : long {
  kErrSinDefinicion = 20501,
  kErrDefinicionDanada = 20502,
  kErrSeleccion = 20503,
  kErrDatos = 20504,
  kErrArchivo = 20505,
  kErrTipoArchivo = 20506,
  kErrImpresora = 20507,
};

// Where a report's definition is: the folder of the path given (".rpt" becomes ".informe"),
// else the program folder, else the definitions built into the program. Empty when none.
QString ArchivoDefinicion(const QString& reporte, const QString& rutaAplicacion);

class MotorInformes : public MotorImpresion {
 public:
  explicit MotorInformes(std::shared_ptr<FuenteDatos> datos);
  ~MotorInformes() override;

  void SetRutaAplicacion(const QString& carpeta) override { ruta_ = carpeta; }
  int DestinoSalida() const override { return destino_; }
  void SetDestinoSalida(int destino) override { destino_ = destino; }
  void AsignaFormulas(const QStringList& formulas, int indice) override;
  void FijaImpresora(const QString& nombre) override { impresora_ = nombre.trimmed(); }
  void AsignaImpresora(const QString& nombre) override { impresora_ = nombre.trimmed(); }
  void AsignaDatoImpresora(const QString& detalle) override { detalle_ = detalle.trimmed(); }
  void AsignaOpcion(const QString& nombre, const QVariant& valor) override;
  void SetOpcionBooleana(bool valor) override { opcionBooleana_ = valor; }
  void ImprimeReporte(const QString& reporte, const QStringList& camposOrden,
                      const QString& seleccion, const QString& conexion,
                      const QStringList& formulas, const QStringList& subreportes) override;
  void ValorCierre(int valor) override { cierre_ = valor; }
  void Libera() override;

  // Lays a report out without sending it anywhere (tests and benchmarks use it too).
  Documento Prepara(const QString& reporte, const QStringList& camposOrden,
                    const QString& seleccion, const QStringList& formulas, bool conTabla = false);

  // How the preview is shown: modal by default; tests look at it instead.
  std::function<void(VistaPrevia&)> muestraVista;
  // Last touches to the printer before it prints (tests send it to a PDF file).
  std::function<void(QPrinter&)> preparaImpresora;

  int ultimoCierre() const { return cierre_; }
  bool opcionBooleana() const { return opcionBooleana_; }

 private:
  std::shared_ptr<const DefinicionInforme> Definicion(const QString& reporte);
  TablaDatos Filas(const DefinicionInforme& d, const Condicion* condicion,
                   const QStringList& orden);
  void Muestra(Documento doc);
  void Imprime(const Documento& doc, const QString& nombre);
  void Archiva(const QString& reporte, const QStringList& camposOrden, const QString& seleccion,
               const QStringList& formulas);

  std::shared_ptr<FuenteDatos> datos_;
  QString ruta_;
  int destino_ = 0;
  std::map<QString, QString> formulas_;
  QString impresora_;
  QString detalle_;
  QString archivo_;
  int tipoArchivo_ = kArchivoPdf;
  bool opcionBooleana_ = false;
  int cierre_ = 0;
  QString reporte_;  // the report being printed, for the messages
};

// The engine over the program's connection (and its rewriting of queries, see FuenteAdo),
// installed as gMotorImpresion().
void InstalaMotorInformes(std::function<ado::ConnectionPtr()> conexion,
                          std::function<QString(const QString&)> reescribe = {});

}  // namespace printing
