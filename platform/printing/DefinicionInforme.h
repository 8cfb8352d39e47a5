#pragma once
// A report definition: the text file of our own that describes one report (page, bands,
// fields, formulas, totals, subreports). The format is described in this folder's README.

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace printing {

struct Elemento {
  enum Tipo { Texto, Linea, Caja, Imagen, Subinforme } tipo = Texto;
  double x = 0, y = 0, ancho = 0, alto = 0;  // mm from the band's top left (LINEA: x2, y2)
  QString texto;    // TEXTO: the text with its {fields}; IMAGEN ARCHIVO: the file
  QString campo;    // IMAGEN CAMPO: {TABLE.FIELD}; SUBINFORME: the subreport's name
  QString formato;  // TEXTO: the Format pattern of numbers and dates
  Qt::Alignment alineacion = Qt::AlignLeft;
  QFont fuente;
  bool ajusta = false;      // TEXTO: wraps words inside its box
  double grosor = 0.2;      // LINEA, CAJA: mm
  QString enlaceSub;        // SUBINFORME: {SUB.FIELD} ...
  QString enlacePrincipal;  // ... equal to this report's {TABLE.FIELD}
};

struct Banda {
  enum Tipo {
    EncabezadoInforme,
    EncabezadoPagina,
    EncabezadoGrupo,
    Detalle,
    PieGrupo,
    PiePagina,
    PieInforme
  } tipo = Detalle;
  int grupo = 0;  // 1.. for group bands
  double alto = 0;
  std::vector<Elemento> elementos;
};

struct Total {
  enum Funcion { Suma, Cuenta, Minimo, Maximo } funcion = Suma;
  QString nombre;
  QString campo;          // FIELD of the report's table; empty for CUENTA
  int reiniciaGrupo = 0;  // reset after the footer of this group
  bool reiniciaPagina = false;
};

struct DefinicionInforme {
  QString nombre;  // the report's name (the file's base name)
  QString titulo;
  QSizeF pagina{210, 297};  // mm, as printed (already turned for landscape)
  bool apaisada = false;
  double margenIzquierdo = 10, margenSuperior = 10, margenDerecho = 10, margenInferior = 10;
  QFont fuente;
  QString tabla;
  QString unida;       // a second table whose rows are joined to tabla's (UNE), or empty
  QString enlace;      // the join's terms, fields of both tables
  QString seleccion;   // the report's own selection, joined to the caller's with AND
  QStringList orden;   // "+FIELD" / "-FIELD" (fields as Columna gives them)
  QStringList grupos;  // FIELD of group 1, 2...
  std::map<QString, QString> formulas;  // name (upper case) -> default value
  std::vector<Total> totales;
  std::vector<Banda> bandas;
  QString carpeta;  // where the file was read, for pictures named by a relative path

  const Banda* BuscaBanda(Banda::Tipo tipo, int grupo = 0) const;
  // The tables read: tabla, then unida when there is one.
  QStringList Tablas() const;
  // Where {t.campo} is in the rows read: campo for tabla, "UNIDA.campo" for the joined
  // table; empty for any other table.
  QString Columna(const QString& t, const QString& campo) const;
};

// Reads a definition; on a fault, nullptr and the reason with its line number in error.
std::shared_ptr<DefinicionInforme> LeeDefinicion(const QString& texto, const QString& nombre,
                                                 QString& error);

}  // namespace printing
