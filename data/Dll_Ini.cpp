/*
 * Reads and writes single entries of INI files, going through the whole file at each call; nothing
 * is cached. Both public operations resolve the name with RutaIni, take the lines from leeLineas
 * and recognise headers and entries with esSeccion and esClave, so what one writes the other
 * finds. Writing changes or adds one line in that list and saves the list whole, which keeps the
 * other entries, their order and the lines that are neither header nor entry.
 */
#include "data/Dll_Ini.h"

#include "data/Dll_Entorno.h"
#include "data/InstanciaGlobal.h"
#include "platform/vb/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <memory>

namespace {

// A missing file counts as legible and gives no lines, so that writing can create it. Only a file
// that exists and does not open sets legible to false.
QStringList leeLineas(const QString& ruta, bool* legible = nullptr) {
  QFile f(ruta);
  if (legible) *legible = !f.exists() || f.open(QIODevice::ReadOnly);
  if (!f.isOpen() && !f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  // UTF-8 as we write it, else the Windows code page of the files the suite wrote; a
  // U+FFFD stored in a UTF-8 file is a character like any other.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString texto = utf8(bytes);
  if (utf8.hasError()) texto = vb::fromWindows1252(bytes);
  texto.replace("\r\n", "\n");
  texto.replace('\r', '\n');
  QStringList lineas = texto.split('\n');
  // The break that ends the last line leaves an empty piece after the split. Kept, it would add an
  // empty line to the file at every save.
  if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  return lineas;
}

// Text after the "]" is ignored: "[ Datos ] nota" names the section "Datos". Without a "]" the
// line is no header.
bool esSeccion(const QString& linea, QString* nombre) {
  const QString t = linea.trimmed();
  if (!t.startsWith('[')) return false;
  const int fin = t.indexOf(']');
  if (fin < 0) return false;
  *nombre = t.mid(1, fin - 1).trimmed();
  return true;
}

// The first "=" divides the line, so "ruta = a=b" has the key "ruta" and the value "a=b".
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
    // The first match wins, also when the section appears twice. An entry that is there but empty
    // gives the empty text, not porDefecto.
    if (enSeccion && esClave(linea, clave, &valor)) return valor;
  }
  return porDefecto;
}

namespace {

bool tieneSaltoDeLinea(const QString& t) { return t.contains(u'\n') || t.contains(u'\r'); }

// Why the file could not keep the entry as given, or empty.
QString faltaEnLaEntrada(const QString& seccion, const QString& clave, const QString& valor) {
  if (tieneSaltoDeLinea(seccion) || seccion.contains(u']'))
    return QStringLiteral(
               "El nombre de la sección \"%1\" no puede contener saltos de línea ni \"]\".")
        .arg(seccion.simplified());
  if (tieneSaltoDeLinea(clave) || clave.contains(u'=') || clave.trimmed().isEmpty())
    return QStringLiteral(
               "El nombre de la clave \"%1\" no puede estar vacío ni contener saltos de línea ni "
               "\"=\".")
        .arg(clave.simplified());
  if (tieneSaltoDeLinea(valor))
    return QStringLiteral("El valor de la clave \"%1\" no puede contener saltos de línea.")
        .arg(clave.trimmed());
  return QString();
}

bool falla(QString* error, const QString& motivo) {
  if (error) *error = motivo;
  return false;
}

}  // namespace

bool Dll_Ini::GrabaValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                            const QString& valor, QString* error, bool soloDueno) const {
  // A line break would add keys of its own when the file is read back.
  const QString motivo = faltaEnLaEntrada(seccion, clave, valor);
  if (!motivo.isEmpty()) return falla(error, motivo);
  const QString ruta = RutaIni(archivo);
  bool legible = true;
  QStringList lineas = leeLineas(ruta, &legible);
  // A file that exists but cannot be read is left alone rather than rewritten with one key.
  if (!legible) return falla(error, QStringLiteral("No se pudo leer el archivo %1.").arg(ruta));
  const QString nueva = clave.trimmed() + "=" + valor;
  int inicio = -1;  // line of the section header
  int ultima = -1;  // last line that belongs to the section
  bool hecho = false;
  for (int i = 0; i < lineas.size() && !hecho; ++i) {
    QString nombre;
    if (esSeccion(lineas[i], &nombre)) {
      // The next header ends the search: only the first section of that name is changed, the one
      // LeeValorIni reads first.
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
      // Blank lines do not move ultima, so a new key goes before the gap that parts two sections.
      // With the header on 0, "a=1" on 1, a blank on 2 and "[B]" on 3, ultima is 1 and the key is
      // inserted at 2.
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
  // QSaveFile writes aside and replaces the file only at commit, so a failure halfway leaves the
  // old contents. The permissions are set before the first byte is written. The result is UTF-8
  // with CRLF, whatever the file was before.
  QSaveFile f(ruta);
  const bool escrito =
      f.open(QIODevice::WriteOnly) &&
      (!soloDueno || f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) &&
      f.write(lineas.join("\r\n").toUtf8() + "\r\n") >= 0 && f.commit();
  return escrito || falla(error, QStringLiteral("No se pudo escribir el archivo %1.").arg(ruta));
}

namespace {
InstanciaGlobal<Dll_Ini> instancia;
}  // namespace

Dll_Ini& gIni() { return instancia.get(); }

void LiberaIni() { instancia.libera(); }
