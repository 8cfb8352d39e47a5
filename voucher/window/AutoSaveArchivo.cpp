#include "voucher/window/AutoSaveArchivo.h"

#include "data/GlobalesSesion.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <future>
#include <memory>
#include <mutex>

namespace vwin::autosave {
namespace {

constexpr int kInstancias = 32;  // names tried for the entry of one program, user and database
constexpr int kCopias = 10000;   // archives of one minute and reason

// Texts typed by the user end up in the names: none of them may reach another folder.
QString ParteDeNombre(QString texto) {
  texto.replace(QLatin1Char('/'), QLatin1Char('_'));
  texto.replace(QChar(0), QLatin1Char('_'));
  return texto;
}

bool Existe(const QString& ruta) {
  const QFileInfo f(ruta);
  return f.exists() || f.isSymLink();
}

struct Instancia {
  QString clave;  // carpeta + base
  QString archivo;
  std::unique_ptr<QLockFile> cerrojo;
};

Instancia& LaInstancia() {
  static Instancia instancia;
  return instancia;
}

QString NombreInstancia(const QString& carpeta, const QString& base, int k) {
  return carpeta + base + (k ? QLatin1Char('_') + QString::number(k) : QString()) +
         QStringLiteral(".txt");
}

bool Toma(const QString& carpeta, const QString& base, int k) {
  const QString archivo = NombreInstancia(carpeta, base, k);
  auto cerrojo = std::make_unique<QLockFile>(archivo + QStringLiteral(".lock"));
  // Only an owner that is no longer running frees a name, however old its lock.
  cerrojo->setStaleLockTime(0);
  if (!cerrojo->tryLock(0)) return false;
  LaInstancia() = {carpeta + base, archivo, std::move(cerrojo)};
  return true;
}

}  // namespace

QString NombreBase() {
  QString usuario = gUsuarioLogeado;
  usuario.remove(QLatin1Char(' '));
  return QStringLiteral("CargasAutosave_") + ParteDeNombre(NombreBaseAutosave()) +
         QLatin1Char('_') + ParteDeNombre(usuario.trimmed()) + QLatin1Char('_') +
         ParteDeNombre(NombreEjecutable());
}

namespace {

// The entry taken ahead on a thread of its own; whoever touches the instance next waits for it.
struct Adelantada {
  std::mutex mutex;
  std::future<void> toma;
};

Adelantada& LaAdelantada() {
  LaInstancia();  // made first, so that it outlives a thread still taking it at the end
  static Adelantada a;
  return a;
}

void EsperaAdelantada() {
  std::future<void> f;
  {
    std::lock_guard<std::mutex> l(LaAdelantada().mutex);
    f = std::move(LaAdelantada().toma);
  }
  if (f.valid()) f.wait();
}

// The first name of base in carpeta this instance can hold (see ArchivoDeInstancia).
QString TomaArchivo(const QString& carpeta, const QString& base) {
  Instancia& in = LaInstancia();
  if (in.cerrojo && in.clave == carpeta + base) return in.archivo;
  in = Instancia{};
  // An entry whose instance is gone is taken first, so that this start offers it back.
  for (int k = 0; k < kInstancias; ++k)
    if (QFileInfo(NombreInstancia(carpeta, base, k)).size() > 0 && Toma(carpeta, base, k))
      return in.archivo;
  for (int k = 0; k < kInstancias; ++k)
    if (Toma(carpeta, base, k)) return in.archivo;
  // Every name held (or the folder refuses locks): the shared name, last write wins.
  return NombreInstancia(carpeta, base, 0);
}

}  // namespace

void TomaInstanciaAntes(const QString& carpeta, const QString& base) {
  EsperaAdelantada();
  std::lock_guard<std::mutex> l(LaAdelantada().mutex);
  LaAdelantada().toma =
      std::async(std::launch::async, [carpeta, base] { TomaArchivo(carpeta, base); });
}

QString ArchivoDeInstancia(const QString& carpeta, const QString& base) {
  EsperaAdelantada();
  return TomaArchivo(carpeta, base);
}

void LiberaInstancia() {
  EsperaAdelantada();
  LaInstancia() = Instancia{};
}

QString NombreArchivado(const QDateTime& cuando, const QString& motivo, int k) {
  QString base = NombreBaseAutosave();
  base.replace(QLatin1Char(' '), QLatin1Char('_'));
  return cuando.toString(QStringLiteral("yyyy_MM_dd__HH-mm_")) + QLatin1Char('_') +
         ParteDeNombre(motivo) + ParteDeNombre(base) + QLatin1Char('_') +
         ParteDeNombre(NombreEjecutable()) +
         (k ? QLatin1Char('_') + QString::number(k) : QString()) + QStringLiteral(".asv");
}

bool MueveAlArchivo(const QString& origen, const QString& carpeta, const QDateTime& cuando,
                    const QString& motivo) {
  for (int k = 0; k < kCopias; ++k) {
    const QString destino = carpeta + NombreArchivado(cuando, motivo, k);
    if (Existe(destino)) continue;
    if (QFile::rename(origen, destino)) return true;
    if (!Existe(destino)) return false;  // refused, not taken meanwhile by another instance
  }
  return false;
}

}  // namespace vwin::autosave
