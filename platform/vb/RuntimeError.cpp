/*
 * Builds, throws and recovers the numbered runtime errors. The Raise helpers go through Raise,
 * which throws a RuntimeError; its constructor fills an empty description from the table in
 * ErrorDescription and an empty source from the process-wide default. CurrentError goes the other
 * way, turning whatever exception is being handled into a RuntimeError, so a handler can deal with
 * a single type. The default source is read when an error is built, so changing it does not alter
 * errors that already exist.
 */
#include "platform/vb/RuntimeError.h"

#include <QHash>
#include <new>

namespace vb {

namespace {

// A function-local static exists from its first use, so errors raised during static initialization
// can read it as well.
QString& defaultSourceStore() {
  static QString source;
  return source;
}

}  // namespace

void RuntimeError::setDefaultSource(const QString& source) { defaultSourceStore() = source; }

QString RuntimeError::defaultSource() { return defaultSourceStore(); }

// Empty means not given for both texts: RuntimeError(11) gets "División por cero" and the default
// source. An error cannot therefore be built with a truly empty description.
RuntimeError::RuntimeError(long number, const QString& description, const QString& source)
    : Number(number),
      Description(description.isEmpty() ? ErrorDescription(number) : description),
      Source(source.isEmpty() ? defaultSourceStore() : source) {
  // The UTF-8 text is made now and kept in the object, because what() is noexcept and returns a
  // bare pointer that must stay valid as long as the exception does.
  what_ = QStringLiteral("%1: %2").arg(Number).arg(Description).toUtf8();
}

const char* RuntimeError::what() const noexcept { return what_.constData(); }

// The table is built once, on the first call. A number it lacks gets the general
// application-defined text, so the result is never empty, which the constructor relies on.
QString ErrorDescription(long number) {
  static const QHash<long, QString> texts = {
      {3, QStringLiteral("Return sin GoSub")},
      {5, QStringLiteral("Llamada a procedimiento o argumento no válidos")},
      {6, QStringLiteral("Desbordamiento")},
      {7, QStringLiteral("Memoria insuficiente")},
      {9, QStringLiteral("El subíndice está fuera del intervalo")},
      {10, QStringLiteral("Esta matriz es fija o está temporalmente bloqueada")},
      {11, QStringLiteral("División por cero")},
      {13, QStringLiteral("No coinciden los tipos")},
      {14, QStringLiteral("Espacio de cadena insuficiente")},
      {28, QStringLiteral("Espacio de pila insuficiente")},
      {35, QStringLiteral("No se ha definido Sub o Function")},
      {48, QStringLiteral("Error al cargar la DLL")},
      {51, QStringLiteral("Error interno")},
      {52, QStringLiteral("Nombre o número de archivo incorrecto")},
      {53, QStringLiteral("No se encontró el archivo")},
      {54, QStringLiteral("Modo de archivo incorrecto")},
      {55, QStringLiteral("El archivo ya está abierto")},
      {57, QStringLiteral("Error de E/S de dispositivo")},
      {58, QStringLiteral("El archivo ya existe")},
      {59, QStringLiteral("Longitud de registro incorrecta")},
      {61, QStringLiteral("Disco lleno")},
      {62, QStringLiteral("La entrada pasa del final del archivo")},
      {63, QStringLiteral("Número de registro incorrecto")},
      {67, QStringLiteral("Demasiados archivos")},
      {68, QStringLiteral("Dispositivo no disponible")},
      {70, QStringLiteral("Permiso denegado")},
      {71, QStringLiteral("El disco no está listo")},
      {75, QStringLiteral("Error de acceso a la ruta o el archivo")},
      {76, QStringLiteral("No se encontró la ruta de acceso")},
      {91, QStringLiteral("Variable de objeto o de bloque With no establecida")},
      {92, QStringLiteral("Bucle For no inicializado")},
      {93, QStringLiteral("Modelo de cadena no válido")},
      {94, QStringLiteral("Uso no válido de Null")},
      {380, QStringLiteral("Valor de propiedad no válido")},
      {424, QStringLiteral("Se requiere un objeto")},
      {429, QStringLiteral("El componente ActiveX no puede crear el objeto")},
      {438, QStringLiteral("El objeto no admite esta propiedad o método")},
      {440, QStringLiteral("Error de automatización")},
      {457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección")},
  };
  const auto it = texts.constFind(number);
  if (it != texts.constEnd()) return *it;
  return QStringLiteral("Error definido por la aplicación o el objeto");
}

void Raise(long number, const QString& description, const QString& source) {
  throw RuntimeError(number, description, source);
}

// Passing an empty description here and in the helpers below makes the constructor take the
// table's text for the number.
void RaiseInvalidCall(const QString& source) { Raise(vbErrInvalidCall, QString(), source); }
void RaiseOverflow(const QString& source) { Raise(vbErrOverflow, QString(), source); }
// Adds the offending value to the usual overflow text. A value of up to 40 characters is shown
// whole; one of 41 loses its last character and gains "...", which keeps messages short when the
// input is huge.
void RaiseOverflowOf(const QString& value, const QString& source) {
  constexpr qsizetype kShown = 40;
  const QString shown = value.size() > kShown ? value.left(kShown) + QStringLiteral("...") : value;
  Raise(vbErrOverflow,
        ErrorDescription(vbErrOverflow) + QStringLiteral(": el valor ") + shown +
            QStringLiteral(" está fuera de rango"),
        source);
}
void RaiseSubscript(const QString& source) { Raise(vbErrSubscript, QString(), source); }
void RaiseDivisionByZero(const QString& source) { Raise(vbErrDivisionByZero, QString(), source); }
void RaiseTypeMismatch(const QString& source) { Raise(vbErrTypeMismatch, QString(), source); }
void RaiseBadFileName(const QString& source) { Raise(vbErrBadFileName, QString(), source); }
void RaiseFileNotFound(const QString& source) { Raise(vbErrFileNotFound, QString(), source); }
void RaiseInputPastEnd(const QString& source) { Raise(vbErrInputPastEnd, QString(), source); }
void RaiseBadRecordNumber(const QString& source) { Raise(vbErrBadRecordNumber, QString(), source); }
void RaisePathFileAccess(const QString& source) { Raise(vbErrPathFileAccess, QString(), source); }
void RaisePathNotFound(const QString& source) { Raise(vbErrPathNotFound, QString(), source); }
void RaiseInvalidNull(const QString& source) { Raise(vbErrInvalidNull, QString(), source); }

// Meant to be called while an exception is being handled; outside a handler it returns number 0
// instead of failing.
RuntimeError CurrentError() {
  const std::exception_ptr current = std::current_exception();
  // The description is a blank and not an empty text, since the constructor would replace an empty
  // one with the application-defined error text although nothing went wrong.
  if (!current) return RuntimeError(0, QStringLiteral(" "));
  try {
    // Rethrowing is how the type of the exception is found. bad_alloc must be caught before its
    // base std::exception, or running out of memory would be reported as an automation error.
    std::rethrow_exception(current);
  } catch (const RuntimeError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return RuntimeError(vbErrOutOfMemory);
  } catch (const std::exception& e) {
    // A foreign exception keeps its own message; if that is empty, the table's text for
    // vbErrAutomation takes its place.
    return RuntimeError(vbErrAutomation, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return RuntimeError(vbErrAutomation);
  }
}

}  // namespace vb
