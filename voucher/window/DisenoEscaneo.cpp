/*
 * Asks the user for a voucher, finds its scans in CTROL_ESCANEO and opens them. VerScan drives the
 * rest: the answer is split into type and number, the key made from them selects the stored paths,
 * and DocumentoEscaneo turns a path into a real file within the scan folder or a reason for
 * refusing it. Abre receives paths that came through that check.
 */
#include "voucher/window/DisenoEscaneo.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/AppPath.h"
#include "session/ModConfiguracion.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/EntornoComun.h"
#include "voucher/window/ImagenAjuste.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace vwin {

namespace {

const QString kTitulo = QStringLiteral("Aviso al Operador");

bool EsDocumento(const QFileInfo& archivo) {
  static const QStringList extensiones = {"pdf", "jpg", "jpeg", "png", "tif", "tiff", "bmp", "gif"};
  if (!extensiones.contains(archivo.suffix(), Qt::CaseInsensitive)) return false;
  // The content decides too: a program renamed ".pdf" is no document.
  const QMimeType tipo =
      QMimeDatabase().mimeTypeForFile(archivo.filePath(), QMimeDatabase::MatchContent);
  return tipo.name() == QLatin1String("application/pdf") ||
         tipo.name().startsWith(QLatin1String("image/"));
}

bool Abre(const QString& ruta) {
  // A handler installed in the common environment takes precedence over the desktop's own.
  if (const auto& abre = gEntornoComun().ejecutaArchivo) return abre(ruta, false);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

}  // namespace

ClaveEscaneo DescomponeClaveEscaneo(const QString& respuesta) {
  ClaveEscaneo c;
  // The last 13 characters are the number: "IR000100001234A" gives 000100001234A, and the
  // remaining "IR" is filled to 4. An answer of 13 characters or fewer is all number, with an
  // empty type to fill.
  c.numero = respuesta.right(13);
  QString tipo = respuesta;
  if (!c.numero.isEmpty()) tipo.remove(c.numero, Qt::CaseInsensitive);
  c.tipo = gUtiles().RellenaDerecha(tipo, 4);
  return c;
}

QString CarpetaEscaneos() {
  const QString ruta = Cfg(QStringLiteral("RutaEscaneos")).trimmed();
  if (!ruta.isEmpty()) return CompletaRutaAplicacion(ruta);
  return QDir(vb::AppPath()).filePath(QStringLiteral("Escaneos"));
}

QString DocumentoEscaneo(const QString& rutaArchivo, const QString& carpeta, QString* motivo) {
  QString ruta = rutaArchivo.trimmed();
  // Stored paths may carry backslashes, which are no separators outside Windows.
  ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString raiz = QFileInfo(carpeta).canonicalFilePath();
  // A relative path is taken from the folder; an absolute one stands as it is and must pass the
  // folder test below.
  const QFileInfo info(QDir(carpeta).filePath(ruta));
  // Canonical paths resolve links and "..", so the folder test compares real locations; a missing
  // file gives an empty result.
  const QString canonica = info.canonicalFilePath();
  QString porque;
  // The first test that fails names the reason. The slash added to raiz keeps folder /scans from
  // matching /scans2/a.pdf.
  if (canonica.isEmpty() || !info.isFile())
    porque = QStringLiteral("no existe.");
  else if (raiz.isEmpty() || !canonica.startsWith(raiz + QLatin1Char('/')))
    porque = QStringLiteral("no está en la carpeta de escaneos.");
  else if (!EsDocumento(QFileInfo(canonica)) || QFileInfo(canonica).isExecutable())
    porque = QStringLiteral("no es un documento (PDF o imagen).");
  if (porque.isEmpty()) return canonica;
  if (motivo)
    *motivo = QStringLiteral("No se puede abrir el archivo escaneado \"") + rutaArchivo.trimmed() +
              QStringLiteral("\": ") + porque;
  return QString();
}

void VerScan() {
  const QString respuesta =
      dialogs::InputBox(QStringLiteral("Ingrese el Tipo y Número de Comprobante a Visualizar"),
                        QStringLiteral("Ingrese el número Comprobante"));
  if (respuesta.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("Debe ingresar un comprobante. La acción sera cancelada."),
                    dialogs::vbCritical, kTitulo);
    return;
  }
  const ClaveEscaneo clave = DescomponeClaveEscaneo(respuesta);
  QStringList rutas;
  ado::RecordsetPtr rs = EjecutaConValores(
      gDB().gCnn, QStringLiteral("SELECT * FROM CTROL_ESCANEO WHERE CPTE=?"), {clave.Cpte()});
  // The paths are read out before any file or message box opens; a recordset that is not open
  // counts as no scans.
  for (; rs->State() != 0 && !rs->EOF(); rs->MoveNext())
    rutas << gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("RutaArchivo")));
  const QString carpeta = CarpetaEscaneos();
  // A refused or failing scan gets its message and the loop goes on to the next.
  for (const QString& ruta : rutas) {
    QString motivo;
    const QString documento = DocumentoEscaneo(ruta, carpeta, &motivo);
    if (documento.isEmpty())
      dialogs::MsgBox(motivo, dialogs::vbExclamation, kTitulo);
    else if (!Abre(documento))
      dialogs::MsgBox(QStringLiteral("No se pudo abrir el archivo escaneado \"") + documento +
                          QStringLiteral("\"."),
                      dialogs::vbExclamation, kTitulo);
  }
}

}  // namespace vwin
