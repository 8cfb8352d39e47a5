#include "voucher/window/ModAutoSaveCarga.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "session/ArchivosPrivados.h"
#include "stock/LiteralStock.h"
#include "voucher/window/AutoSaveArchivo.h"
#include "voucher/window/AutoSaveFormato.h"
#include "voucher/window/EstadoVentana.h"
#include "voucher/window/VentanaComprobante.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vwin {
namespace {

constexpr qint64 kPausaSegundos = 5;

std::function<QDateTime()>& Reloj() {
  static std::function<QDateTime()> reloj;
  return reloj;
}

QDateTime Ahora() { return Reloj() ? Reloj()() : QDateTime::currentDateTime(); }

// The last write, for the throttle; kept for the life of the program, across vouchers. A
// write to another file (another database or user) is never held back.
QDateTime mUltimaGrabacion;
long mUltimasFilas = 0;
QString mUltimoArchivo;
QByteArray mUltimoContenido;  // a digest of the bytes of the last write

bool Reciente(const QDateTime& ahora) {
  if (!mUltimaGrabacion.isValid()) return false;
  // counted in whole seconds of the clock, as the times are kept
  const qint64 s = ahora.toSecsSinceEpoch() - mUltimaGrabacion.toSecsSinceEpoch();
  return s >= 0 && s < kPausaSegundos;  // a clock set back does not stop the writes
}

QString Modo(const EstadoVentana& e) {
  if (e.mEsModificacion) return QStringLiteral("M");
  return e.mEsAlta ? QStringLiteral("A") : QString();
}

// The header of the entry; the grid's rows are read as they are written.
autosave::Carga LeeCabecera(VentanaComprobante& v) {
  autosave::Carga c;
  c.cabecera = v.Campos();
  c.tipo = v.FNTC();
  c.modo = Modo(v.Estado());
  c.columnas = v.Grilla().Cols();
  return c;
}

QByteArray BytesDeVentana(VentanaComprobante& v, const autosave::Carga& c) {
  const grid::FlexGrid& g = v.Grilla();
  return autosave::EscribeCarga(c, g.Rows() - 1, [&g](long r, const autosave::CeldaCarga& celda) {
    g.ForEachText(r + 1, celda);
  });
}

// A new file renamed over the old one: a crash mid-write leaves the previous entry whole.
bool Escribe(const QString& ruta, const QByteArray& bytes) {
  const auto privado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.setPermissions(privado);
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit() && QFile::setPermissions(ruta, privado);
}

// The entry of this instance comes back under the type and in the mode it was entered in:
// the type is chosen first, since choosing it lays the grid out afresh.
void PoneEnVentana(VentanaComprobante& v, const autosave::Carga& c, bool comoEstaba) {
  const bool tipo = comoEstaba && !c.tipo.isEmpty() && v.EligeTipo(c.tipo);
  QStringList cabecera = c.cabecera;
  const qsizetype campos = v.Campos().size();
  while (cabecera.size() < campos) cabecera << QString();
  v.PonCampos(cabecera.mid(0, campos));
  v.CabeceraRestituida();
  grid::FlexGrid& g = v.Grilla();
  g.SetRows(c.filas.size() + 1);
  g.SetCols(c.columnas);
  for (long r = 1; r <= c.filas.size(); ++r) {
    const QStringList& fila = c.filas[r - 1];
    for (long k = 0; k < c.columnas; ++k)
      g.SetTextMatrix(r, k, k < fila.size() ? fila[k] : QString());
  }
  if (!tipo || c.modo.isEmpty()) return;
  EstadoVentana& e = v.Estado();
  e.mEsModificacion = c.modo == QLatin1String("M");
  e.mEsAlta = !e.mEsModificacion;
  e.mEsBaja = false;
  v.DetalleOn(true);
}

bool LeeArchivo(const QString& ruta, autosave::Carga& c, QString& error) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("no se pudo abrir el archivo (%1).").arg(f.errorString());
    return false;
  }
  return autosave::LeeCarga(f.read(autosave::kMaxBytes + 1), c, error);
}

}  // namespace

QString ObtieneCarpetaTemporal() {
  QString app = QCoreApplication::applicationName();
  if (app.isEmpty()) app = QStringLiteral("orvolan");
  const QString estado = qEnvironmentVariable("XDG_STATE_HOME").trimmed();
  QString carpeta = !estado.isEmpty() && QDir::isAbsolutePath(estado)
                        ? estado + QLatin1Char('/') + app
                        : QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (carpeta.isEmpty()) carpeta = vb::AppPath();
  carpeta = QDir::cleanPath(carpeta + QStringLiteral("/cargas"));
  CreaCarpetaPrivada(carpeta);
  return carpeta + QLatin1Char('/');
}

QString NombreBaseAutosave() {
  const QString base = gDB().gDBName.trimmed();
  return base.contains(QLatin1Char('/')) ? QFileInfo(base).completeBaseName() : base;
}

QString ObtieneArchivoAutosave() {
  return autosave::ArchivoDeInstancia(ObtieneCarpetaTemporal(), autosave::NombreBase());
}

void AdelantaArchivoAutosave() {
  autosave::TomaInstanciaAntes(ObtieneCarpetaTemporal(), autosave::NombreBase());
}

namespace {

QByteArray Huella(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A write that always goes, recorded for the throttle (a failed one counts as made) with the
// digest of its bytes; an empty digest matches no entry.
void EscribeEntrada(const QString& archivo, const QByteArray& bytes, long filas,
                    const QByteArray& huella) {
  mUltimaGrabacion = Ahora();
  mUltimasFilas = filas;
  mUltimoArchivo = archivo;
  mUltimoContenido = huella;
  Escribe(archivo, bytes);
}

}  // namespace

void GrabaAutosave(VentanaComprobante& formulario, bool forzar) {
  vb::IgnoreErrors([&] {
    const long n = formulario.Grilla().Rows() - 1;
    if (n <= 0) return;
    const QString archivo = ObtieneArchivoAutosave();
    const QByteArray bytes = BytesDeVentana(formulario, LeeCabecera(formulario));
    // What the user typed last is never held back: the throttle only spares writing again
    // what the file already holds.
    const QByteArray huella = Huella(bytes);
    if (!forzar && n == mUltimasFilas && archivo == mUltimoArchivo && Reciente(Ahora()) &&
        huella == mUltimoContenido && QFileInfo::exists(archivo))
      return;
    EscribeEntrada(archivo, bytes, n, huella);
  });
}

bool RecuperaAutosave(VentanaComprobante& formulario, const QString& archivo) {
  const QString ruta = archivo.isEmpty() ? ObtieneArchivoAutosave() : archivo;
  if (!QFileInfo(ruta).isFile()) return false;
  autosave::Carga carga;
  QString error;
  if (!LeeArchivo(ruta, carga, error)) {
    QString aparte;
    if (archivo.isEmpty()) {
      // Kept, but not offered again at every start.
      ArchivaAutosave(QStringLiteral("DANADA_"));
      aparte = QStringLiteral("\r\nLa carga se guardó aparte en la carpeta ") +
               ObtieneCarpetaTemporal() + QStringLiteral(" y no se volverá a ofrecer.");
    }
    dialogs::MsgBox(QStringLiteral("No se pudo recuperar la carga guardada: el archivo está "
                                   "dañado y el comprobante queda como estaba.\r\n") +
                        QStringLiteral("Archivo: ") + ruta + QStringLiteral("\r\nDetalle: ") +
                        error + aparte,
                    dialogs::vbExclamation, QStringLiteral("Recuperar carga"));
    return false;
  }
  return vb::IgnoreErrors([&] { PoneEnVentana(formulario, carga, archivo.isEmpty()); });
}

void MarcaGrabacionAutosave(VentanaComprobante& formulario) {
  vb::IgnoreErrors([&] {
    if (formulario.Grilla().Rows() <= 1) return;
    autosave::Carga c = LeeCabecera(formulario);
    c.grabandoTipo = formulario.TipoAlmacenado().trimmed();
    c.grabandoClave = formulario.NumeroComprobante();
    const ado::RecordsetPtr rs =
        stock::Consulta(QStringLiteral("SELECT MAX(id) AS ultimo FROM ZX_ALMACEN"));
    if (!rs || rs->State() == 0) return;
    c.idPrevio = rs->EOF() ? 0 : rs->Fields(QStringLiteral("ultimo")).Value().toLongLong();
    // The mark's bytes carry idPrevio, which no entry of GrabaAutosave does: no later entry
    // can be the same, so their digest is not worth its time on every save.
    EscribeEntrada(ObtieneArchivoAutosave(), BytesDeVentana(formulario, c),
                   formulario.Grilla().Rows() - 1, QByteArray());
  });
}

namespace {

bool CargaYaGrabada(const QString& archivo) {
  autosave::Carga c;
  QString error;
  if (!LeeArchivo(archivo, c, error) || c.grabandoClave.isEmpty() || c.idPrevio < 0) return false;
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT COUNT(*) AS filas FROM ZX_ALMACEN WHERE LTRIM(RTRIM(TC)) = ") +
      stock::Texto(c.grabandoTipo) + QStringLiteral(" AND IDCOMPROBANTE = ") +
      stock::Texto(c.grabandoClave) + QStringLiteral(" AND id > ") + QString::number(c.idPrevio));
  return rs && rs->State() != 0 && !rs->EOF() &&
         rs->Fields(QStringLiteral("filas")).Value().toLongLong() > 0;
}

}  // namespace

bool ExisteCargaPendiente() {
  bool pendiente = false;
  vb::IgnoreErrors([&] {
    const QString archivo = ObtieneArchivoAutosave();
    const QFileInfo f(archivo);
    if (!f.isFile()) return;
    if (f.size() == 0) {
      QFile::remove(archivo);
      return;
    }
    // A save that went through just before the program ended: its entry is not offered
    // again (saving it once more would store the voucher twice).
    if (CargaYaGrabada(archivo)) {
      ArchivaAutosave(QStringLiteral("GRABADA_"));
      return;
    }
    pendiente = true;
  });
  return pendiente;
}

void ArchivaAutosave(const QString& motivo) {
  vb::IgnoreErrors([&] {
    const QString archivo = ObtieneArchivoAutosave();
    if (!QFileInfo(archivo).isFile()) return;
    const QString carpeta = ObtieneCarpetaTemporal();
    const QDateTime cuando = Ahora();
    if (autosave::MueveAlArchivo(archivo, carpeta, cuando, motivo)) return;
    if (!motivo.isEmpty()) autosave::MueveAlArchivo(archivo, carpeta, cuando, QString());
  });
}

void FijaRelojAutosave(std::function<QDateTime()> reloj) { Reloj() = std::move(reloj); }

void LiberaAutosave() {
  autosave::LiberaInstancia();
  mUltimaGrabacion = QDateTime();
  mUltimasFilas = 0;
  mUltimoArchivo.clear();
  mUltimoContenido.clear();
}

}  // namespace vwin
