#pragma once
// The suite's small common chores: text, number and field conversions, fixed-width
// codes, paths, the hourglass, the standard form look, the standard error box and
// enciphering of stored values.

#include "platform/vb/Currency.h"
#include "platform/vb/RuntimeError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace ado {
class Field;
}

class Dll_Utiles {
 public:
  // Right-aligned in the width, blanks on the left; a longer text is kept whole.
  QString RellenaIzquierda(const QString& texto, int ancho) const;
  // Padded with blanks on the right, a longer text cut to the width.
  QString RellenaDerecha(const QString& texto, int ancho) const;
  // Regional number texts; the empty text and a text that is no number give 0.
  vb::Currency ConvierteMoneda(const QVariant& texto) const;
  qint32 ConvierteEntero(const QVariant& texto) const;
  double ConvierteDoble(const QVariant& texto) const;
  bool EsNumerico(const QVariant& valor) const;
  // carpeta (with its closing separator), nombre without extension, extension (no point),
  // nombre with extension.
  void DescomponeRutaArchivo(const QString& ruta, QString& carpeta, QString& nombre,
                             QString& extension, QString& nombreCompleto) const;
  // Never Null: Null gives the empty text, other values their regional text.
  QString ObtieneValorCampo(const ado::Field& campo) const;
  QString ObtieneValorCampo(const QVariant& valor) const;
  // The same, with the value's type id already asked (a caller that asked it for itself).
  QString ObtieneValorCampo(const QVariant& valor, int tipo) const;
  int CuentaPalabras(const QString& texto) const;
  QString QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2 = QString(),
                          const QString& c3 = QString()) const;
  QString ReemplazaTexto(const QString& texto, const QString& buscado,
                         const QString& reemplazo) const;
  // A date picker; writes the chosen date (dd/mm/yyyy) into fecha. False when cancelled.
  bool PideFecha(QString& fecha) const;
  void AjustaFormulario(QWidget* formulario, bool opcion = false) const;
  void MuestraReloj(int mostrar, const QVariant& opcion = QVariant()) const;
  // Apostrophes and control characters removed (the result goes between apostrophes).
  QString DepuraTexto(const QString& texto) const;
  // A code that reads as a whole number right-aligned in the width; any other code trimmed.
  QString FormateaCodigo(const QString& codigo, int ancho = 4) const;
  QString DepuraDescripcion(const QString& texto) const;
  // The standard error box (abort, retry, ignore); returns the answer.
  int MuestraErrorProcedimiento(const vb::RuntimeError& error, const QVariant& omitido = QVariant(),
                                const QString& procedimiento = QString()) const;
  QString EncriptaTexto(const QString& texto) const;
  // The empty text when the text was not enciphered with this installation's key.
  QString DesencriptaTexto(const QString& texto) const;
  QString AgregaSeparadorRuta(const QString& ruta) const;
  // Whole words only, ignoring case.
  QString ReemplazaPalabra(const QString& texto, const QString& palabra,
                           const QString& reemplazo) const;
  // Members of a control array carry the dynamic property "Index".
  bool EsControlIndexado(const QWidget* control) const;
  void FinalizaFormulario(QWidget* formulario, const QString& opcion = QString()) const;
  void ExisteEnLista(const QVariant& valor, const QStringList& lista, bool& encontrado) const;
  QString DepuraCampoFijo(const QString& texto) const;
};

Dll_Utiles& gUtiles();
void LiberaUtiles();
