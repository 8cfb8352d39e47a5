#pragma once
#include <QHash>
#include <QString>
#include <functional>

// Utilities of the command bar: context user and database, command-line keys,
// path endings and the case-insensitive INI reader used for its look.
namespace ModUtilKorBar {

// The trimmed path with a separator appended unless it already ends in one; blank gives "".
QString AgregaBarraFinal(const QString& ruta);

QString ObtieneUsuarioContexto();
QString ObtieneBaseContexto();
// The system user name (what the suite's environment component answers).
QString ObtieneUsuarioSistema();
QString ObtieneNombreEquipo();

// Value of a "@key=value" pair of the session command line; "" when absent.
QString LeeParametroComando(const QString& clave);

// A bare file name lives in the program folder; any other name is kept (trimmed).
QString ObtieneRutaIni(const QString& archivo);
// One value of an INI file; sections and keys match in any case.
QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
               const QString& defecto);

// Style code 0..99 stored under "Styles" of a section, -1 when none.
// Raises run-time error 6 for a number beyond the 16-bit range.
int LeeEstiloSeccion(const QString& ini, const QString& seccion);
QString BuscaSeccionEstilos(const QString& ini);
QString BuscaSeccionEstiloUsuario(const QString& ini, const QString& usuario, const QString& base);
// The bar's style number (1..5) for a user and a database, the stored code mapped by
// ObtieneEstiloColor; never fails.
int ObtieneEstiloBarra(const QString& usuario, const QString& base);

// Text read as a number the way the original did (leading number, else 0) and
// rounded half to even; false when it does not fit a 16-bit integer.
bool LeeEnteroCorto(const QString& texto, int& resultado);

// The file as it is named on disk, matched without regard to case; "" when absent.
QString ResuelveArchivo(const QString& ruta);

// Many names of one folder resolved as ResuelveArchivo resolves them, the folder read at most
// once for all of them (a name not on disk as written is looked for in its listing).
class ArchivosCarpeta {
 public:
  explicit ArchivosCarpeta(const QString& carpeta);
  // ResuelveArchivo of the folder with its separator and the name.
  QString Resuelve(const QString& nombre);

 private:
  QString base_;  // the folder with its separator
  bool leida_ = false;
  QHash<QString, QString> plegados_;  // each name folded to its case, the first listed
};

// Hooks for the host and for tests. An empty function restores the default.
using LectorIni = std::function<QString(const QString& archivo, const QString& seccion,
                                        const QString& clave, const QString& defecto)>;
// The suite's INI component (its answer for a missing key is the default given).
void FijaLectorIniSuite(LectorIni lector);
// Replaces the process command line (tests, and hosts started without one).
void FijaLineaComando(const QString& linea);
void RestableceLineaComando();

}  // namespace ModUtilKorBar
