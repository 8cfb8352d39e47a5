/*
 * Saves a form's control values and place to a file of fixed-length records and puts them back. A
 * save collects one record per remembered control, adds four for the place when Sufijo is empty,
 * and writes them in one go; a restore reads the whole file and looks each control up by name.
 * Both sides must build the names with NombreConIndice and take the lengths from the same
 * constants, or stored values are not found. The place is held in twips and fitted to the present
 * screen before it is applied.
 */
#include "ui/common/MemoriaFormulario.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/Windows1252.h"
#include "ui/common/ControlesFormulario.h"
#include "ui/common/MemoriaFormularioDB.h"
#include "ui/common/UtilArchivos.h"

namespace {

// 25 + 254 and 2 bytes for CR LF make 281. A change to one field length needs the same change in
// kRegistro, and files already written no longer match it.
constexpr int kNombre = 25, kContenido = 254, kRegistro = 281;

QString Tipo(const QWidget* w) { return TipoControl(w).toUpper(); }

bool EsTipoRecordado(const QString& tipo) {
  return tipo == QLatin1String("TEXTBOX") || tipo == QLatin1String("CHECKBOX") ||
         tipo == QLatin1String("OPTIONBUTTON") || tipo == QLatin1String("COMBOBOX");
}

// Members of a control array share one name, so the index is added: Txtfields with index 2 becomes
// Txtfields2.
QString NombreConIndice(const QWidget* w) {
  QString nombre = NombreControl(w);
  if (gUtiles().EsControlIndexado(w)) nombre += QString::number(IndiceControl(w));
  return nombre;
}

// Cuts or pads to exactly largo bytes, because Busca finds records by their offset alone. A longer
// text loses its tail.
QByteArray Campo(const QString& texto, int largo) {
  QByteArray bytes = vb::toWindows1252(texto.left(largo));
  bytes = bytes.leftJustified(largo, ' ', true);
  return bytes;
}

void AgregaRegistro(QByteArray& archivo, const QString& nombre, const QString& contenido) {
  archivo += Campo(nombre, kNombre);
  archivo += Campo(contenido, kContenido);
  archivo += "\r\n";
}

}  // namespace

int NumeroInicial(const QString& texto) {
  double valor = 0;
  try {
    valor = vb::Val(texto);
  } catch (const vb::RuntimeError&) {
    return 0;
  }
  if (std::isnan(valor)) return 0;
  constexpr double menor = std::numeric_limits<int>::min();
  constexpr double mayor = std::numeric_limits<int>::max();
  // Clamped while still a double, because converting an out-of-range double to int is undefined:
  // 3000000000 gives 2147483647.
  return int(std::clamp(valor, menor, mayor));
}

QString ArchivoValoresFormulario(QWidget* Formulario, const QString& Sufijo) {
  return gUtiles().AgregaSeparadorRuta(CarpetaTemporal()) + NombreControl(Formulario) + Sufijo +
         QStringLiteral(".PRM");
}

PosicionTwips PosicionDe(const QWidget* f) {
  return {f->y() * kTwipsPorPixel, f->x() * kTwipsPorPixel, f->width() * kTwipsPorPixel,
          f->height() * kTwipsPorPixel};
}

void PonPosicion(QWidget* f, const PosicionTwips& p) {
  f->move(p.Left / kTwipsPorPixel, p.Top / kTwipsPorPixel);
  const QSize tam(p.Width / kTwipsPorPixel, p.Height / kTwipsPorPixel);
  if (tam != f->size()) f->resize(tam);
}

QSize PantallaTwips() {
  const QScreen* pantalla = QGuiApplication::primaryScreen();
  const QSize px = pantalla ? pantalla->geometry().size() : QSize(1024, 768);
  return px * kTwipsPorPixel;
}

namespace {
int Acota(int medida, int minimo, int maximo) {
  // std::clamp needs a lower bound that is not above the upper one: with minimo 3500 and maximo
  // 3000 both bounds become 3000, and so does the result.
  return std::clamp(medida, std::min(minimo, maximo), maximo);
}
}  // namespace

PosicionTwips AjustaAPantalla(PosicionTwips p, QSize pantalla, int minimo) {
  if (p.Left < 0 || p.Left > pantalla.width()) p.Left = 0;
  if (p.Top < 0 || p.Top > pantalla.height()) p.Top = 0;
  p.Width = Acota(p.Width, minimo, pantalla.width());
  p.Height = Acota(p.Height, minimo, pantalla.height());
  return p;
}

void GuardaValoresFormulario(QWidget* Formulario, const QString& Sufijo) {
  if (!Formulario) return;
  QByteArray contenido;
  for (QWidget* w : ControlesDe(Formulario)) {
    const QString tipo = Tipo(w);
    if (!EsTipoRecordado(tipo)) continue;
    QString valor;
    if (tipo == QLatin1String("TEXTBOX"))
      valor = TextoDeControl(w);
    else if (tipo == QLatin1String("CHECKBOX"))
      valor = QString::number(ValorCasilla(w));
    else if (tipo == QLatin1String("OPTIONBUTTON"))
      valor = TextoBooleano(ValorOpcion(w));
    else
      valor = QString::number(IndiceLista(w));
    AgregaRegistro(contenido, NombreConIndice(w), valor);
  }
  if (Sufijo.isEmpty()) {
    const PosicionTwips p = PosicionDe(Formulario);
    AgregaRegistro(contenido, QStringLiteral("Top"), QString::number(p.Top));
    AgregaRegistro(contenido, QStringLiteral("Left"), QString::number(p.Left));
    AgregaRegistro(contenido, QStringLiteral("Width"), QString::number(p.Width));
    AgregaRegistro(contenido, QStringLiteral("Height"), QString::number(p.Height));
  }
  // The old values are replaced only once the new ones are all on disk.
  QSaveFile archivo(ArchivoValoresFormulario(Formulario, Sufijo));
  if (!archivo.open(QIODevice::WriteOnly)) return;
  // After a short write the temporary file is dropped and the earlier .PRM stays; the caller is
  // not told.
  if (archivo.write(contenido) != contenido.size()) return archivo.cancelWriting();
  archivo.commit();
}

namespace {

// The value of the first whole record with the name (blanks and case ignored), or nullopt.
std::optional<QString> Busca(const QByteArray& datos, const QString& nombre) {
  const QString buscado = nombre.trimmed();
  // The whole-number division leaves out a cut-off last record: 600 bytes hold two records, and
  // the 38 bytes left over are not read.
  const qsizetype registros = datos.size() / kRegistro;
  for (qsizetype i = 0; i < registros; ++i) {
    const QByteArray registro = datos.mid(i * kRegistro, kRegistro);
    const QString n = vb::fromWindows1252(registro.left(kNombre)).trimmed();
    if (n.compare(buscado, Qt::CaseInsensitive) == 0)
      return vb::fromWindows1252(registro.mid(kNombre, kContenido));
  }
  return std::nullopt;
}

}  // namespace

void RestauraValoresFormulario(QWidget* Formulario, const QString& Sufijo,
                               const QString& SoloControl) {
  if (!Formulario) return;
  RecuperaColorDB(Formulario, Sufijo);
  QFile archivo(ArchivoValoresFormulario(Formulario, Sufijo));
  // A file that cannot be opened gives no data, so the controls keep their values; with an empty
  // Sufijo the form is still fitted to the screen at the end.
  const QByteArray datos = archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
  archivo.close();
  for (QWidget* w : ControlesDe(Formulario)) {
    const QString tipo = Tipo(w);
    if (!EsTipoRecordado(tipo)) continue;
    const QString nombre = NombreConIndice(w);
    if (!SoloControl.isEmpty() && nombre.compare(SoloControl, Qt::CaseInsensitive) != 0) continue;
    const auto valor = Busca(datos, nombre);
    if (!valor) continue;
    // This removes the padding, and with it any blanks the saved text itself began or ended with.
    const QString texto = valor->trimmed();
    if (tipo == QLatin1String("TEXTBOX"))
      PonTextoDeControl(w, texto);
    else if (tipo == QLatin1String("CHECKBOX"))
      PonValorCasilla(w, NumeroInicial(texto));
    else if (tipo == QLatin1String("OPTIONBUTTON"))
      PonValorOpcion(w, ValorBooleano(texto, true));
    else
      PonIndiceLista(w, NumeroInicial(texto));
  }
  if (!Sufijo.isEmpty()) return;
  // The present place is the default for each number the file lacks. SoloControl does not hold
  // this part back.
  PosicionTwips p = PosicionDe(Formulario);
  auto numero = [&](const char* clave, int& destino) {
    if (const auto v = Busca(datos, QLatin1String(clave))) destino = NumeroInicial(*v);
  };
  numero("Top", p.Top);
  numero("Left", p.Left);
  // A fixed dialog keeps the size it was designed with, however small.
  const bool conMedidas = BorderStyleFormulario(Formulario) != 3;
  if (conMedidas) {
    numero("Width", p.Width);
    numero("Height", p.Height);
  }
  // With a minimum of 0 a small fixed dialog passes unchanged; a size larger than the screen is
  // still cut to it.
  PonPosicion(Formulario, AjustaAPantalla(p, PantallaTwips(), conMedidas ? kMedidaMinima : 0));
}
