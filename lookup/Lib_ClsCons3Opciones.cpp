// The choosers over a fixed list: options to tick, a menu of options, the lines of a file.
#include <QGuiApplication>
#include <QScreen>

#include "lookup/Lib_ClsCons3.h"
#include "lookup/ListaConsulta.h"
#include "lookup/MascaraConsulta.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/TextFile.h"

namespace {

// Works in twips at 15 to the pixel. With no primary screen it falls back to 15360, the width of a
// 1024 pixel screen.
long AnchoPantalla() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? long(s->geometry().width()) * 15 : 15360;
}

// The list dialog prepared as a chooser: one column headed with the title, no query.
std::unique_ptr<ListaConsulta> Chooser(const QString& Titulo, bool tildes) {
  std::unique_ptr<ListaConsulta> l = Lib_ClsCons3::Presentador().CreaLista();
  // Runs before the column is added, because it empties the rows, the selection and, when there is
  // no query, the columns too.
  l->Cargar();
  l->Caption = Titulo;
  l->MuestraNuevaBusqueda = false;
  l->OrdenarPorLwv = true;
  l->sql.clear();
  l->gConnString.clear();
  // Equal to the column's heading, so that Aceptar finds the column by this name and returns its
  // cell.
  l->CampoDevuelto = Titulo;
  l->CheckBoxes = tildes;
  l->Columnas().clear();
  l->Columnas().append({Titulo, Titulo, 0});
  l->TextosBusqueda() = QStringList{QString()};
  return l;
}

// Reckons 120 twips a character and stops at the screen's width: 40 characters give 4800 twips,
// and from 128 on (15360) a 1024 pixel screen is filled. Column 0 must already exist.
void Ancho(ListaConsulta& l, qsizetype largo) {
  const long ancho = long(largo) * 120;
  const long pantalla = AnchoPantalla();
  l.AnchoVentana = ancho >= pantalla ? pantalla : ancho;
  l.Columnas()[0].ancho = l.AnchoVentana;
}

}  // namespace

QString Lib_ClsCons3::Opciones(const QString& Titulo, const QStringList& Opc, bool tildes) {
  std::unique_ptr<ListaConsulta> l = Chooser(Titulo, tildes);
  qsizetype largo = Titulo.size();
  // Every option is listed, a single one as well.
  for (const QString& o : Opc) {
    vb::IgnoreErrors([&] {
      FilaConsulta f;
      // With ticks the first character is a flag and not text: "1Rojo" is listed as "Rojo",
      // ticked, and "0Azul" as "Azul", unticked.
      f.celdas << (tildes ? o.mid(1) : o);
      f.tildada = tildes && o.startsWith(QLatin1Char('1'));
      l->Filas().push_back(f);
      largo = std::max(largo, o.size());
    });
  }
  Ancho(*l, largo);
  l->OrdenaFilas();
  Presentador().MuestraLista(*l);
  if (tildes) {
    // After Cancelar this holds no value at all, while accepting with nothing ticked gives an
    // empty list.
    Valores = l->Valores;
    return QString();
  }
  return l->ValorDevuelto;
}

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const QStringList& Opc) {
  return Opciones(Titulo, Opc, true);
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc) {
  return Opciones(Titulo, Opc, false);
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                           const QString& Separador) {
  (void)Separador;
  // Quotes are dropped only for finding the file; the message shows the name as it was passed.
  QString ruta = QueArchivo;
  ruta.remove(QLatin1Char('"'));
  if (!consultas::ExisteArchivo(ruta)) {
    dialogs::MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo +
                    QStringLiteral(" que desea consultar consulta "));
    return QString();
  }
  std::unique_ptr<ListaConsulta> l = Chooser(Titulo, false);
  qsizetype largo = Titulo.size();
  vb::IgnoreErrors([&] {
    for (const QString& linea : vb::readLines(consultas::RutaExistente(ruta))) {
      FilaConsulta f;
      f.celdas << linea;
      l->Filas().push_back(f);
      largo = std::max(largo, linea.size());
    }
  });
  Ancho(*l, largo);
  l->OrdenaFilas();
  Presentador().MuestraLista(*l);
  return l->ValorDevuelto;
}
