#include "mail/AccionesFormulario.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "mail/CuerpoCorreo.h"
#include "mail/ListaAdjuntos.h"
#include "platform/dialogs/MsgBox.h"

#include <QFile>
#include <QFileInfo>

namespace mail {

bool ArchivoDeTrabajo(const FormularioEnviar& f, const QString& ruta) {
  const QFileInfo fi(ruta);
  if (ruta.trimmed().isEmpty() || !fi.isFile()) return false;
  const QString archivo = fi.canonicalFilePath();
  for (const QString& c : {f.CarpetaTrabajo, CarpetaTemporalCorreo()}) {
    if (c.trimmed().isEmpty()) continue;
    const QString carpeta = QFileInfo(c).canonicalFilePath();
    if (!carpeta.isEmpty() && archivo.startsWith(carpeta + QLatin1Char('/'))) return true;
  }
  return false;
}

void EligeDestinos(FormularioEnviar& f, const QStringList& valores) {
  if (valores.isEmpty()) {
    f.Para.clear();
    return;
  }
  gDestinosMultiples = QStringList{QString()} + valores;
  f.Para = valores.size() == 1 ? valores[0] : QString::fromLatin1(kSeleccionMultiple);
}

void AgregaAdjuntos(FormularioEnviar& f, const QStringList& rutas) {
  for (const QString& r : rutas) {
    f.txtAttach = AgregaAdjunto(f.txtAttach, r);
    const QString archivo = QFileInfo(r).canonicalFilePath();
    if (!archivo.isEmpty()) f.Elegidos << archivo;
  }
}

namespace {
// A file of the work folder, or one the user picked in the dialog (the user's own choice,
// as if opened from the desktop); never a path only typed into the box.
bool SePuedeAbrir(const FormularioEnviar& f, const QString& ruta) {
  if (ArchivoDeTrabajo(f, ruta)) return true;
  const QFileInfo fi(ruta);
  return !ruta.trimmed().isEmpty() && fi.isFile() && f.Elegidos.contains(fi.canonicalFilePath());
}
}  // namespace

bool AbrirAdjunto(const FormularioEnviar& f, const QString& QueArchivo, bool MostrarVentana) {
  // The box's one path (quoted when its name holds a ";"); two paths are no file.
  const QStringList piezas = SeparaAdjuntos(QueArchivo);
  const QString archivo = piezas.size() == 1 ? piezas[0] : QueArchivo.trimmed();
  if (!SePuedeAbrir(f, archivo)) {
    dialogs::MsgBox(QStringLiteral("Solo se pueden abrir los archivos adjuntos elegidos con "
                                   "\"...\" o que existan en la carpeta de trabajo del "
                                   "correo:\r\n") +
                        QueArchivo,
                    dialogs::vbExclamation, QStringLiteral("Aviso al Operador"));
    return false;
  }
  // No parameters: the file is opened by the desktop's handler, never run.
  return gEntorno().EjecutaArchivo(0, QString(), QFileInfo(archivo).absoluteFilePath(), QString(),
                                   QString(), MostrarVentana ? 6 : 0) > 32;
}

bool EnviarMail_Especial(FormularioEnviar& f, const QString& Cuenta, const QString& Arch) {
  const QString carpeta = CarpetaTemporalCorreo();
  f.MostrarAntes = true;
  f.ArchivoWeb = Arch;
  const Dll_Utiles& u = gUtiles();
  ado::RecordsetPtr rs;
  QString direccion;
  if (gDB().ExisteEnTabla(QStringLiteral("MA_CUENTASADIC"), Cuenta, QStringLiteral("CODIGO"),
                          &rs) &&
      rs)
    direccion = u.ObtieneValorCampo(rs->Fields(QStringLiteral("mail")));
  if (rs) rs->Close();
  if (gDB().ExisteEnTabla(QStringLiteral("ta_usuarios"), gDB().gUsuario, QStringLiteral("nombre"),
                          &rs) &&
      rs)
    f.De = u.ObtieneValorCampo(rs->Fields(QStringLiteral("email_usuario")));
  if (rs) rs->Close();
  if (Arch.isEmpty()) return false;
  QFile archivo(Arch);
  QString texto;
  if (archivo.open(QIODevice::ReadOnly))
    texto =
        QString::fromUtf8(archivo.readAll()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  // The page goes with the style sheet it uses.
  const QString estilos = GeneraArchivoEstilos(carpeta);
  f.txtAttach = estilos.isEmpty() ? UneAdjuntos({Arch}) : UneAdjuntos({Arch, estilos});
  f.Mensaje = texto;
  f.Para = direccion;
  return true;
}

}  // namespace mail
