/*
 * Turns a menu target into a running program or an opened page. MenuExes tells apart an Edge
 * command, a local web address and a program; the program goes through lanzaPrograma and
 * arrancaTexto, which split the text, resolve the file and append the session line, down to
 * ArrancaPrograma, where the process starts. IdProceso carries the outcome back: a process id, 1
 * for a page, 0 for no start. Between arrancaTexto and lanzaPrograma a negative id means that the
 * user has already been told why.
 */
#include "session/ModLanzador.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/AjustesSesion.h"
#include "session/ModSesion.h"
#include "session/ServiciosSesion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Null stands for the real start through QProcess; setArrancaPrograma writes through the returned
// reference.
ArrancaProgramaFn& arranque() {
  static ArrancaProgramaFn fn = nullptr;
  return fn;
}

const QString kWebLocal = QStringLiteral("http://localhost:5055/");

bool empiezaCon(const QString& t, const QString& p) { return t.startsWith(p, Qt::CaseInsensitive); }

// A program of the suite: its file in the program folder (the extension may be left out).
QString programaEnCarpeta(const QString& nombre) {
  // With separators and ".." refused, the path built below cannot leave the program folder.
  if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) ||
      nombre.contains(QStringLiteral("..")))
    return QString();
  const QDir carpeta(vb::AppPath());
  // The name as given wins over the one without its last extension: "Ventas.exe" is looked for
  // first, then "Ventas".
  for (const QString& candidato : {nombre, QFileInfo(nombre).completeBaseName()}) {
    const QString ruta = carpeta.filePath(candidato);
    if (QFileInfo(ruta).isFile()) return ruta;
  }
  return QString();
}

// A full path is started only when the installation names it.
bool rutaPermitida(const QString& ruta) {
  // Both sides get the same clean-up, so "/opt/a/../b" matches a listed "/opt/b". The comparison
  // is by text and case-sensitive.
  const QString r = QDir::cleanPath(QDir::fromNativeSeparators(ruta));
  // Paths are separated by ";"; an empty setting permits none.
  const QStringList permitidas = AjusteSesion(QStringLiteral("PROGRAMAS_EXTERNOS"))
                                     .split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& p : permitidas)
    if (QDir::cleanPath(QDir::fromNativeSeparators(p.trimmed())) == r) return true;
  return false;
}

// Starts "program arguments..." + the session line as one more argument.
qint64 arrancaTexto(const QString& texto, const QString& linea, bool rutaCompleta) {
  // Double quotes keep blanks together: "/opt/mi app/x" in quotes followed by 5 gives that path as
  // the program and 5 as its argument.
  QStringList partes = QProcess::splitCommand(texto);
  if (partes.isEmpty()) return 0;
  QString programa = partes.takeFirst();
  if (rutaCompleta) {
    programa = QDir::fromNativeSeparators(programa);
    if (!rutaPermitida(programa) || !QFileInfo(programa).isFile()) {
      dialogs::MsgBox(QStringLiteral("El programa ") + programa +
                          QStringLiteral(" no está autorizado en esta instalación."),
                      dialogs::vbCritical, QStringLiteral("Atencion"));
      // Not 0, because lanzaPrograma would then add the "not implemented" message to this one.
      return -1;
    }
  } else {
    programa = programaEnCarpeta(programa);
    if (programa.isEmpty()) return 0;
  }
  // The line holds blanks and semicolons; as one list element it reaches the program whole.
  partes << linea;
  return ArrancaPrograma(programa, partes);
}

void sinImplementar(qint64 id) {
  if (id == 0)
    dialogs::MsgBox(QStringLiteral("Opcion no Implementada!") + QStringLiteral("\r") +
                        QStringLiteral("Comuniquese con su proveedor de sistemas"),
                    dialogs::vbCritical, QStringLiteral("Atencion"));
}

void lanzaPrograma(const QString& Destino, const QString& linea, qint64& IdProceso) {
  // The 6 is the length of "shell:". A backslash anywhere in the target, arguments included, also
  // counts as a full path.
  const bool rutaCompleta =
      Destino.contains(QLatin1Char('\\')) || vb::Trim(Destino.mid(6)).startsWith(QLatin1Char('/'));
  // "Ignore" goes on as though the start had been tried; anything but "retry" leaves.
  vb::ErrorAnswer respuesta = vb::ErrorAnswer::Next;
  const bool lanzado = vb::RunStep(
      [&] {
        // "shell:/opt/x 5" takes the first way and must be a permitted path; "Ventas 5" the
        // second; "shell: Ventas 5" the third, which drops the prefix and looks in the program
        // folder. A full path without the prefix ends as 0, since programaEnCarpeta refuses
        // separators.
        if (empiezaCon(vb::Trim(Destino), QStringLiteral("shell:")) && rutaCompleta)
          IdProceso = arrancaTexto(vb::Trim(Destino.mid(6)), linea, true);
        else if (!Destino.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive))
          IdProceso = arrancaTexto(vb::Trim(Destino), linea, false);
        else
          IdProceso = arrancaTexto(vb::Trim(vb::Trim(Destino).mid(6)), linea, false);
      },
      [&](int) {
        respuesta = vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("MenuExes")));
        return respuesta;
      });
  if (!lanzado && respuesta == vb::ErrorAnswer::Leave) return;
  // The negative mark stays inside this file; the caller sees 0.
  if (IdProceso < 0) {
    IdProceso = 0;
    return;
  }
  sinImplementar(IdProceso);
}

}  // namespace

QString ProgramaEnCarpeta(const QString& nombre) { return programaEnCarpeta(nombre); }

void setArrancaPrograma(ArrancaProgramaFn fn) { arranque() = fn; }

qint64 ArrancaPrograma(const QString& programa, const QStringList& argumentos) {
  if (arranque()) return arranque()(programa, argumentos);
  qint64 pid = 0;
  // The started program outlives this one and has the program folder as its working directory.
  if (!QProcess::startDetached(programa, argumentos, vb::AppPath(), &pid)) return 0;
  return pid;
}

// Values go in as they come, without quotes, and the user is written under two keys. Server HOST,
// base VENTAS, user ana, no password, parameter 7 and caja 2 give " ; @server=HOST;
// @dbname=VENTAS; @usuario=ana; @Password=; @ParametroAdicional=7; vunt@ ; @UsuarioLogeado = ana;
// @Caja=2;".
QString LineaComandoSesion(const QString& Servidor, const QString& Base, const QString& Usuario,
                           const QString& Clave, const QString& Parametro, const QString& Caja) {
  return QStringLiteral(" ; @server=") + Servidor + QStringLiteral("; @dbname=") + Base +
         QStringLiteral("; @usuario=") + Usuario + QStringLiteral("; @Password=") + Clave +
         QStringLiteral("; @ParametroAdicional=") + Parametro + QStringLiteral("; ") +
         QStringLiteral("vunt@") + QStringLiteral(" ; @UsuarioLogeado = ") + Usuario +
         QStringLiteral("; @Caja=") + Caja + QStringLiteral(";");
}

QString LineaComandoSesion(const QString& Parametro) {
  // Any local user can read a process's command line: the password never goes on it, and the
  // started program asks for it at its own login.
  return LineaComandoSesion(gDB().gServidor, gDB().gDBName, gUsuarioLogeado, QString(), Parametro,
                            gCaja);
}

void MenuExes(QString& Destino, QString& Parametro, qint64& IdProceso) {
  // Everything up to the first blank is cut, in the caller's own string too: "MENU 12" becomes
  // "12". Without a blank it stays whole.
  const qsizetype blanco = Parametro.indexOf(QLatin1Char(' '));
  if (blanco >= 0) Parametro = Parametro.mid(blanco + 1);
  const QString linea = LineaComandoSesion(Parametro);
  QString trabajo = vb::Trim(Destino);
  if (empiezaCon(trabajo, QStringLiteral("shell:"))) trabajo = vb::Trim(trabajo.mid(6));
  // The blank after the name keeps out programs whose name only begins with msedge.
  if (empiezaCon(trabajo, QStringLiteral("msedge ")) ||
      trabajo.compare(QStringLiteral("msedge"), Qt::CaseInsensitive) == 0) {
    // The installed browser service goes first; its default answers false, which leads on to
    // AbreEnEdge.
    if (gServiciosSesion().navegador->AbrirOrvoCore(trabajo, true)) {
      IdProceso = 1;
      return;
    }
    if (AbreEnEdge(trabajo)) {
      IdProceso = 1;
      return;
    }
    dialogs::MsgBox(
        QStringLiteral("No se pudo abrir Microsoft Edge.") + QStringLiteral("\r\n") + trabajo,
        dialogs::vbCritical, QStringLiteral("Atencion"));
    // IdProceso keeps the value the caller brought.
    return;
  }
  if (!Destino.contains(QLatin1Char('\\')) && Destino.contains(kWebLocal, Qt::CaseInsensitive)) {
    QString direccion = Destino;
    direccion.replace(QStringLiteral("shell:"), QString(), Qt::CaseInsensitive);
    QString host = gDB().gServidor;
    host = host.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('\\'), 0, 0);
    direccion.replace(QStringLiteral("localhost"), host, Qt::CaseInsensitive);
    gServiciosSesion().navegador->AbreURL(direccion);
    IdProceso = 1;
    return;
  }
  lanzaPrograma(Destino, linea, IdProceso);
}

// Unlike MenuExes, it passes Parametro whole and gives Edge commands and web addresses no
// treatment of their own.
void MenuExesSimple(QString& Destino, QString& Parametro, qint64& IdProceso) {
  lanzaPrograma(Destino, LineaComandoSesion(Parametro), IdProceso);
}

// The 7 below is the length of "msedge " with its blank. Any other text, a bare "msedge" included,
// opens the browser without arguments. The session line is not passed to it.
bool AbreEnEdge(const QString& Comando) {
  const QString t = vb::Trim(Comando);
  const QStringList argumentos = empiezaCon(t, QStringLiteral("msedge "))
                                     ? QProcess::splitCommand(vb::Trim(t.mid(7)))
                                     : QStringList();
  const QString ruta = ObtieneRutaEdge();
  if (ruta.isEmpty()) return false;
  return ArrancaPrograma(ruta, argumentos) > 0;
}

// The first name found in the search path wins; an empty answer makes AbreEnEdge give up before
// starting anything.
QString ObtieneRutaEdge() {
  for (const char* nombre : {"microsoft-edge", "microsoft-edge-stable", "msedge"}) {
    const QString r = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
    if (!r.isEmpty()) return r;
  }
  return QString();
}
