#include "data/Dll_Ini.h"

#include "data/InstanciaGlobal.h"

#include "data/Dll_Entorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <memory>

namespace {

QStringList leeLineas(const QString& ruta, bool* legible = nullptr) {
  QFile f(ruta);
  if (legible) *legible = !f.exists() || f.open(QIODevice::ReadOnly);
  if (!f.isOpen() && !f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  QString texto = QString::fromUtf8(bytes);
  if (texto.contains(QChar::ReplacementCharacter)) texto = QString::fromLatin1(bytes);
  texto.replace("\r\n", "\n");
  texto.replace('\r', '\n');
  QStringList lineas = texto.split('\n');
  if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  return lineas;
}

bool esSeccion(const QString& linea, QString* nombre) {
  const QString t = linea.trimmed();
  if (!t.startsWith('[')) return false;
  const int fin = t.indexOf(']');
  if (fin < 0) return false;
  *nombre = t.mid(1, fin - 1).trimmed();
  return true;
}

bool esClave(const QString& linea, const QString& clave, QString* valor) {
  const int igual = linea.indexOf('=');
  if (igual < 0) return false;
  if (linea.left(igual).trimmed().compare(clave.trimmed(), Qt::CaseInsensitive) != 0) return false;
  *valor = linea.mid(igual + 1).trimmed();
  return true;
}

}  // namespace

QString Dll_Ini::RutaIni(const QString& archivo) const {
  if (archivo.contains('/') || archivo.contains('\\')) return QDir::fromNativeSeparators(archivo);
  return QDir(CarpetaAplicacion()).filePath(archivo);
}

QString Dll_Ini::LeeValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                             const QString& porDefecto) const {
  bool enSeccion = false;
  for (const QString& linea : leeLineas(RutaIni(archivo))) {
    QString nombre;
    if (esSeccion(linea, &nombre)) {
      enSeccion = nombre.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0;
      continue;
    }
    QString valor;
    if (enSeccion && esClave(linea, clave, &valor)) return valor;
  }
  return porDefecto;
}

bool Dll_Ini::GrabaValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                            const QString& valor) const {
  const QString ruta = RutaIni(archivo);
  bool legible = true;
  QStringList lineas = leeLineas(ruta, &legible);
  // A file that exists but cannot be read is left alone rather than rewritten with one key.
  if (!legible) return false;
  const QString nueva = clave.trimmed() + "=" + valor;
  int inicio = -1;  // line of the section header
  int ultima = -1;  // last line that belongs to the section
  bool hecho = false;
  for (int i = 0; i < lineas.size() && !hecho; ++i) {
    QString nombre;
    if (esSeccion(lineas[i], &nombre)) {
      if (inicio >= 0) break;
      if (nombre.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0) inicio = ultima = i;
      continue;
    }
    if (inicio < 0) continue;
    QString anterior;
    if (esClave(lineas[i], clave, &anterior)) {
      lineas[i] = nueva;
      hecho = true;
    } else if (!lineas[i].trimmed().isEmpty()) {
      ultima = i;
    }
  }
  if (!hecho) {
    if (inicio < 0) {
      if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty()) lineas << QString();
      lineas << "[" + seccion.trimmed() + "]" << nueva;
    } else {
      lineas.insert(ultima + 1, nueva);
    }
  }
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(lineas.join("\r\n").toUtf8() + "\r\n");
  return f.commit();
}

namespace {
InstanciaGlobal<Dll_Ini> instancia;
}  // namespace

Dll_Ini& gIni() { return instancia.get(); }

void LiberaIni() { instancia.libera(); }
