#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

namespace vb {

// A run-time fault of the original language: Err.Number, Err.Description, Err.Source.
class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(long number, const QString& description = QString(),
                        const QString& source = QString());

  long Number = 0;
  QString Description;
  QString Source;

  const char* what() const noexcept override;

  // Err.Source of errors raised without one: the project's name, as in the original.
  static void setDefaultSource(const QString& source);
  static QString defaultSource();

 private:
  QByteArray what_;
};

// The runtime's own Spanish text for an error number ("Desbordamiento" for 6);
// "Error definido por la aplicación o el objeto" for numbers it does not know.
QString ErrorDescription(long number);

// Err.Raise: the description defaults to the runtime's text for the number.
[[noreturn]] void Raise(long number, const QString& description = QString(),
                        const QString& source = QString());

// The usual ones.
[[noreturn]] void RaiseInvalidCall(const QString& source = QString());  // 5
[[noreturn]] void RaiseOverflow(const QString& source = QString());     // 6
// 6 naming the value that does not fit ("Desbordamiento: el valor 1E22 está fuera de rango"),
// so that the box says which one; a long value is cut.
[[noreturn]] void RaiseOverflowOf(const QString& value, const QString& source = QString());
[[noreturn]] void RaiseSubscript(const QString& source = QString());        // 9
[[noreturn]] void RaiseDivisionByZero(const QString& source = QString());   // 11
[[noreturn]] void RaiseTypeMismatch(const QString& source = QString());     // 13
[[noreturn]] void RaiseBadFileName(const QString& source = QString());      // 52
[[noreturn]] void RaiseFileNotFound(const QString& source = QString());     // 53
[[noreturn]] void RaiseInputPastEnd(const QString& source = QString());     // 62
[[noreturn]] void RaiseBadRecordNumber(const QString& source = QString());  // 63
[[noreturn]] void RaisePathFileAccess(const QString& source = QString());   // 75
[[noreturn]] void RaisePathNotFound(const QString& source = QString());     // 76
[[noreturn]] void RaiseInvalidNull(const QString& source = QString());      // 94

// Inside a catch block: the exception being handled as a RuntimeError, so that a
// handler can report any fault with a number (std::bad_alloc is 7, other
// std::exception and unknown throws are 440 with their text).
RuntimeError CurrentError();

enum ErrorNumber : long {
  vbErrInvalidCall = 5,
  vbErrOverflow = 6,
  vbErrOutOfMemory = 7,
  vbErrSubscript = 9,
  vbErrDivisionByZero = 11,
  vbErrTypeMismatch = 13,
  vbErrBadFileName = 52,
  vbErrFileNotFound = 53,
  vbErrInputPastEnd = 62,
  vbErrBadRecordNumber = 63,
  vbErrPathFileAccess = 75,
  vbErrPathNotFound = 76,
  vbErrInvalidNull = 94,
  vbErrAutomation = 440,
};

// Base of the numbers of errors raised by the program's own classes.
inline constexpr long vbObjectError = -2147221504L;

}  // namespace vb
