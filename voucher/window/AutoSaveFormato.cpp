/*
 * Turns a Carga into the bytes of an entry file and back. Writing escapes each text straight into
 * a byte buffer, so that a separator or line end inside a cell cannot pass for structure. Reading
 * checks the size limits, learns the escape form from the GRID line and picks the matching cutter
 * for the other lines. EscapaSeparador and AgregaEscapado have to agree character by character,
 * since RestauraSeparador undoes both. The entry is built in a local Carga and handed over at the
 * end, so a refused file leaves the caller's untouched.
 */
#include "voucher/window/AutoSaveFormato.h"

#include "platform/vb/TextFile.h"
#include "platform/vb/Windows1252.h"
#include "voucher/window/ModAutoSaveCarga.h"

namespace vwin {
namespace {

// The four hexadecimal digits at desde, or -1.
int Hex4(const QString& texto, qsizetype desde) {
  if (desde + 4 > texto.size()) return -1;
  int codigo = 0;
  for (qsizetype i = desde; i < desde + 4; ++i) {
    // Checked before narrowing to char: U+0431 would otherwise be cut to 0x31 and pass for the
    // digit "1".
    if (texto[i].unicode() > 0x7f) return -1;
    const int d = QByteArray("0123456789abcdef").indexOf(char(texto[i].toLower().unicode()));
    if (d < 0) return -1;
    // For "20ac" the value goes 2, 32, 522, 8364, which is U+20AC.
    codigo = codigo * 16 + d;
  }
  return codigo;
}

}  // namespace

QString EscapaSeparador(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (const QChar ch : texto) {
    switch (ch.unicode()) {
      case '\\':
        r += QLatin1String("\\\\");
        break;
      case '|':
        r += QLatin1String("\\|");
        break;
      case '\r':
        r += QLatin1String("\\r");
        break;
      case '\n':
        r += QLatin1String("\\n");
        break;
      default:
        // The file is in Windows-1252: a letter it lacks is kept as its code, not as "?".
        if (vb::windows1252Code(ch) < 0)
          r += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        else
          r += ch;
    }
  }
  return r;
}

QString RestauraSeparador(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar ch = texto[i];
    // A backslash at the very end has nothing after it to escape and stays as text.
    if (ch != QLatin1Char('\\') || i + 1 == texto.size()) {
      r += ch;
      continue;
    }
    // Consuming the pair together keeps a doubled backslash followed by "n" as a backslash and an
    // "n", not a line feed.
    const QChar sig = texto[++i];
    switch (sig.unicode()) {
      case '\\':
      case '|':
        r += sig;
        break;
      case 'r':
        r += QLatin1Char('\r');
        break;
      case 'n':
        r += QLatin1Char('\n');
        break;
      case 'u':
        if (const int codigo = Hex4(texto, i + 1); codigo >= 0) {
          r += QChar(char16_t(codigo));
          // i stands on the "u"; four more puts it on the last digit, and the loop steps past it.
          i += 4;
          break;
        }
        [[fallthrough]];
      default:  // not an escape of ours: kept as it was
        r += ch;
        r += sig;
    }
  }
  return r;
}

}  // namespace vwin

namespace vwin::autosave {
namespace {

// The fourth field of the GRID line in files whose backslash, CR and LF are escaped.
const QString kFormaActual = QStringLiteral("2");

// A character the escape writes as itself, one byte.
bool Llano(char16_t u) { return u >= 0x20 && u < 0x80 && u != '\\' && u != '|'; }

// Byte counterpart of the switch in EscapaSeparador: an escape changed in one must be changed in
// the other, and in RestauraSeparador. A euro sign is written as the single byte 0x80.
void AgregaEspecial(QByteArray& b, QChar ch) {
  const char16_t u = ch.unicode();
  switch (u) {
    case '\\':
      b += "\\\\";
      break;
    case '|':
      b += "\\|";
      break;
    case '\r':
      b += "\\r";
      break;
    case '\n':
      b += "\\n";
      break;
    default:
      if (const int codigo = vb::windows1252Code(ch); codigo >= 0)
        b += char(codigo);
      else
        b += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
  }
}

// The text escaped as EscapaSeparador does, straight into Windows-1252 bytes: every character
// the escape leaves has a byte, and a long voucher is written without a second copy of it.
void AgregaEscapado(QByteArray& b, const QString& texto) {
  const qsizetype n = texto.size();
  const char16_t* u = reinterpret_cast<const char16_t*>(texto.constData());
  qsizetype i = 0;
  while (i < n) {
    // the plain run at once: most cells are plain ASCII
    qsizetype fin = i;
    while (fin < n && Llano(u[fin])) ++fin;
    // Grows the buffer once for the whole run; the pointer is taken after resize, which may move
    // the data.
    if (fin > i) {
      const qsizetype desde = b.size();
      b.resize(desde + (fin - i));
      char* destino = b.data() + desde;
      for (qsizetype k = i; k < fin; ++k) *destino++ = char(u[k]);
      i = fin;
    }
    // One character that is not plain, then back to looking for a run: "ab|c" is written as "ab",
    // "\|" and "c".
    if (i < n) AgregaEspecial(b, texto[i++]);
  }
}

// Fields 0 .. cuantos - 1, each after its "|", from the texts that are not empty given in
// column order by textos(celda).
template <class Textos>
void AgregaCampos(QByteArray& b, long cuantos, const Textos& textos) {
  // With five fields and texts x and y in columns 1 and 3, the first adds two bars, the second two
  // more and the closing append one: "||x||y|".
  long escritos = 0;  // fields whose "|" is written
  textos([&](long columna, const QString& texto) {
    // A column repeated, out of order or past the end is dropped; the bar counts below would
    // otherwise turn negative or exceed cuantos.
    if (columna < escritos || columna >= cuantos || texto.isEmpty()) return;
    b.append(columna + 1 - escritos, '|');
    escritos = columna + 1;
    AgregaEscapado(b, texto);
  });
  b.append(cuantos - escritos, '|');
}

void AgregaLinea(QByteArray& b, const char* etiqueta, const QStringList& campos, long cuantos) {
  b += etiqueta;
  AgregaCampos(b, cuantos, [&](const CeldaCarga& celda) {
    for (qsizetype k = 0; k < campos.size(); ++k) celda(long(k), campos[k]);
  });
  b += "\r\n";
}

bool Falla(QString& error, const QString& motivo) {
  error = motivo;
  return false;
}

// False when the field is missing or not a whole number. A negative value passes, so the caller
// checks the range.
bool LeeCantidad(const QStringList& campos, int i, long& valor) {
  if (i >= campos.size()) return false;
  bool ok = false;
  valor = campos[i].trimmed().toLong(&ok);
  return ok;
}

}  // namespace

// Delegates to the callback form, so both overloads give the same bytes.
QByteArray EscribeCarga(const Carga& carga) {
  return EscribeCarga(carga, long(carga.filas.size()), [&](long r, const CeldaCarga& celda) {
    const QStringList& fila = carga.filas[r];
    for (qsizetype k = 0; k < fila.size(); ++k) celda(long(k), fila[k]);
  });
}

QByteArray EscribeCarga(const Carga& carga, long filas, const FilaCarga& fila) {
  QByteArray b;
  // a separator per cell and the line's frame; the texts make it grow from there
  b.reserve(64 + qsizetype(filas) * (carga.columnas + 8));
  AgregaLinea(b, "CAB", carga.cabecera, carga.cabecera.size());
  b += "GRID|" + QByteArray::number(filas) + '|' + QByteArray::number(carga.columnas) + '|' +
       kFormaActual.toLatin1();
  // The reader finds these by position, so an empty one in the middle keeps its bar; those at the
  // end are dropped and read back as empty. A negative idPrevio is written as empty.
  QStringList extra{carga.tipo, carga.modo, carga.grabandoTipo, carga.grabandoClave,
                    carga.idPrevio >= 0 ? QString::number(carga.idPrevio) : QString()};
  while (!extra.isEmpty() && extra.last().isEmpty()) extra.removeLast();
  for (const QString& campo : extra) {
    b += '|';
    AgregaEscapado(b, campo);
  }
  b += "\r\n";
  for (long r = 0; r < filas; ++r) {
    b += "ROW";
    // An entirely empty row of three columns is still written as "ROW|||".
    AgregaCampos(b, carga.columnas, [&](const CeldaCarga& celda) { fila(r, celda); });
    b += "\r\n";
  }
  return b;
}

QStringList CortaLineaAntigua(const QString& linea) {
  QStringList campos;
  qsizetype desde = 0;
  // "a\|b|c" is cut at the second bar and gives "a|b" and "c". The last piece is added after the
  // loop, so even an empty line yields one field.
  for (qsizetype i = 0; i < linea.size(); ++i) {
    if (linea[i] != QLatin1Char('|') || (i > 0 && linea[i - 1] == QLatin1Char('\\'))) continue;
    campos << linea.mid(desde, i - desde);
    desde = i + 1;
  }
  campos << linea.mid(desde);
  for (QString& c : campos) c.replace(QLatin1String("\\|"), QLatin1String("|"));
  return campos;
}

QStringList CortaLinea(const QString& linea) {
  QStringList campos;
  QString campo;
  for (qsizetype i = 0; i < linea.size(); ++i) {
    const QChar ch = linea[i];
    // Taking the backslash with its partner lets a bar after a doubled backslash still separate,
    // where the first form would join the two fields. Escapes are undone after the cut, so a
    // restored bar cannot separate.
    if (ch == QLatin1Char('\\') && i + 1 < linea.size()) {
      campo += ch;
      campo += linea[++i];
    } else if (ch == QLatin1Char('|')) {
      campos << RestauraSeparador(campo);
      campo.clear();
    } else {
      campo += ch;
    }
  }
  campos << RestauraSeparador(campo);
  return campos;
}

bool LeeCarga(const QByteArray& bytes, Carga& carga, QString& error) {
  if (bytes.isEmpty()) return Falla(error, QStringLiteral("el archivo está vacío."));
  if (bytes.size() > kMaxBytes)
    return Falla(error, QStringLiteral("el archivo supera los %1 MB que puede tener una carga.")
                            .arg(kMaxBytes >> 20));
  QStringList lineas = vb::splitLines(vb::fromWindows1252(bytes));
  while (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  for (qsizetype i = 0; i < lineas.size(); ++i)
    if (lineas[i].size() > kMaxLargoLinea)
      return Falla(error, QStringLiteral("la línea %1 es demasiado larga.").arg(i + 1));

  // The GRID line is read before CAB because it tells which form the file has. Its first four
  // fields need no escapes, so the old cutter reads them in either form. A file without that line
  // gets one empty field, which keeps grilla[0] valid.
  const QStringList grilla =
      lineas.size() > 1 ? CortaLineaAntigua(lineas[1]) : QStringList{QString()};
  const bool actual = grilla.size() > 3 && grilla[3] == kFormaActual;
  auto corta = actual ? CortaLinea : CortaLineaAntigua;

  const QStringList cab = lineas.isEmpty() ? QStringList{} : corta(lineas[0]);
  if (cab.isEmpty() || cab[0] != QLatin1String("CAB"))
    return Falla(error, QStringLiteral("la primera línea no es la cabecera (CAB)."));
  if (grilla[0] != QLatin1String("GRID"))
    return Falla(error, QStringLiteral("falta la línea de la grilla (GRID)."));
  long n = 0, c = 0;
  if (!LeeCantidad(grilla, 1, n) || !LeeCantidad(grilla, 2, c))
    return Falla(error, QStringLiteral("la línea GRID no trae cantidades válidas."));
  if (n < 0 || n > kMaxFilas)
    return Falla(
        error,
        QStringLiteral("la grilla anuncia %1 filas (el máximo es %2).").arg(n).arg(kMaxFilas));
  // The header row counts as well: 100000 rows allow 59 columns (5900059 cells), while 60 would
  // make 6000060 and be refused. Both factors are bounded before they are multiplied.
  if (c < 1 || c > kMaxColumnas || (n + 1) * c > kMaxCeldas)
    return Falla(error,
                 QStringLiteral("la grilla anuncia %1 columnas para %2 filas.").arg(c).arg(n));
  // The lines after CAB and GRID must match the announced count exactly, which also makes the row
  // indexes below valid. Blank lines at the end are already gone.
  if (lineas.size() - 2 < n)
    return Falla(error, QStringLiteral("faltan filas: la grilla anuncia %1 y el archivo trae %2.")
                            .arg(n)
                            .arg(lineas.size() - 2));
  if (lineas.size() - 2 > n)
    return Falla(error, QStringLiteral("el archivo sigue después de la fila %1.").arg(n));

  Carga leida;
  if (actual) {
    // Cut again, since the old cutter would leave the other escapes in these texts.
    const QStringList extra = CortaLinea(lineas[1]);
    leida.tipo = extra.value(4).trimmed();
    leida.modo = extra.value(5).trimmed();
    leida.grabandoTipo = extra.value(6).trimmed();
    leida.grabandoClave = extra.value(7).trimmed();
    bool ok = false;
    const qint64 id = extra.value(8).toLongLong(&ok);
    leida.idPrevio = ok && id >= 0 ? id : -1;
    // A mark is whole or none.
    if (leida.grabandoClave.isEmpty() || leida.idPrevio < 0) {
      leida.grabandoTipo.clear();
      leida.grabandoClave.clear();
      leida.idPrevio = -1;
    }
  }
  leida.cabecera = cab.mid(1);
  leida.columnas = c;
  leida.filas.reserve(n);
  for (long r = 1; r <= n; ++r) {
    // Row r is at index r + 1, after CAB and GRID, and is line r + 2 when counted from 1.
    QStringList fila = corta(lineas[r + 1]);
    if (fila[0] != QLatin1String("ROW"))
      return Falla(error, QStringLiteral("la línea %1 no es una fila (ROW).").arg(r + 2));
    // The ROW tag is not a cell. Fewer cells than columns are accepted, and the row then stays
    // shorter than the grid.
    if (fila.size() - 1 > c)
      return Falla(error, QStringLiteral("la fila %1 trae más celdas que columnas.").arg(r));
    fila.removeFirst();
    leida.filas << fila;
  }
  carga = std::move(leida);
  return true;
}

}  // namespace vwin::autosave
