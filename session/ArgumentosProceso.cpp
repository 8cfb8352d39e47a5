#include "session/ArgumentosProceso.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<QString>& lineaTomada() {
  static std::optional<QString> linea;
  return linea;
}

bool esOpcionPropia(const char* argumento) { return argumento[0] == '-' && argumento[1] == '-'; }

// Bytes past ASCII may be letters: as LeeClaveLineaComando, a key does not end inside a name.
bool esByteDeNombre(unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_'; }

bool igualSinMayusculas(const std::string& texto, size_t desde, const char* clave) {
  for (size_t i = 0; clave[i]; ++i) {
    if (desde + i >= texto.size()) return false;
    if (std::tolower(static_cast<unsigned char>(texto[desde + i])) != clave[i]) return false;
  }
  return true;
}

// Where each byte of the joined line lives in argv; separators have no place.
struct Unida {
  std::string texto;
  std::vector<char*> lugar;
};

Unida une(int argc, char** argv) {
  Unida u;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i] || esOpcionPropia(argv[i])) continue;
    if (!u.texto.empty()) {
      u.texto += ' ';
      u.lugar.push_back(nullptr);
    }
    for (char* p = argv[i]; *p; ++p) {
      u.texto += *p;
      u.lugar.push_back(p);
    }
  }
  return u;
}

// Blanks every value of the key up to its ";" (the "=" stays, so the line still reads).
void blanqueaValores(Unida& u, const char* clave) {
  const size_t largo = std::char_traits<char>::length(clave);
  for (size_t p = 0; p + largo <= u.texto.size(); ++p) {
    if (!igualSinMayusculas(u.texto, p, clave)) continue;
    size_t i = p + largo;
    if (i < u.texto.size() && esByteDeNombre(static_cast<unsigned char>(u.texto[i]))) continue;
    while (i < u.texto.size() && u.texto[i] == ' ') ++i;
    if (i < u.texto.size() && u.texto[i] == '=') ++i;
    for (; i < u.texto.size() && u.texto[i] != ';'; ++i)
      if (u.lugar[i]) *u.lugar[i] = ' ';
    p = i;
  }
}

}  // namespace

void TomaArgumentosProceso(int argc, char** argv) {
  Unida u = une(argc, argv);
  lineaTomada() = QString::fromLocal8Bit(u.texto);
  blanqueaValores(u, "@password");
}

QString LineaComandoProceso() {
  if (lineaTomada()) return *lineaTomada();
  QStringList a = QCoreApplication::arguments();
  if (!a.isEmpty()) a.removeFirst();
  // The program's own options ("--demo") are no part of a session.
  a.erase(std::remove_if(a.begin(), a.end(),
                         [](const QString& x) { return x.startsWith(QStringLiteral("--")); }),
          a.end());
  return a.join(QLatin1Char(' '));
}
