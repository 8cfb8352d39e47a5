#pragma once
// A shared library opened the first time one of its functions is called: the program starts
// without loading what its first window never uses (the mail and FTP client, the ODBC driver
// manager, the workbook writer, the QR encoder) and the dozens of libraries those bring.
// The functions the program calls are defined beside their users as forwarders to the
// library's own; a library that cannot be opened makes each of them fail as the library's
// own failure would, with the loader's reason in error().

#include <QString>

#include <mutex>

namespace vb {

class LazyLibrary {
 public:
  explicit LazyLibrary(const char* soname) : soname_(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The library's function of that name, the library opened on the first call; nullptr when
  // the library or the function is missing.
  void* symbol(const char* name);
  template <class F>
  F function(const char* name) {
    return reinterpret_cast<F>(symbol(name));
  }
  // Why the library could not be opened ("No se pudo cargar ..."); empty when it was.
  QString error();
  // The same as a C text that lives as long as the program.
  const char* errorText();

 private:
  void open();

  const char* soname_;
  std::once_flag once_;
  void* handle_ = nullptr;
  QString error_;
  QByteArray errorText_;
};

// The file of a module the build made: where the build put it, else the file of that name
// beside the program (an installed program keeps its modules in its own folder).
QByteArray RutaModulo(const QString& construido);

}  // namespace vb

// Defines the library function name (declared by the library's header) as a forwarder:
// Params and Args are its parameter list and the same names in a call; Failure is returned
// when the library is missing.
#define ORV_LAZY_FUNCTION(lib, Ret, name, Params, Args, Failure)  \
  extern "C" Ret name Params {                                    \
    static const auto f = (lib).function<decltype(&name)>(#name); \
    return f ? f Args : (Failure);                                \
  }
#define ORV_LAZY_PROCEDURE(lib, name, Params, Args)               \
  extern "C" void name Params {                                   \
    static const auto f = (lib).function<decltype(&name)>(#name); \
    if (f) f Args;                                                \
  }
