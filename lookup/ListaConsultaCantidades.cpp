// Ticks, quantity keys and the shortage report of the list lookup.
#include <QDateTime>

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "lookup/ListaConsulta.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Regional.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

void ListaConsulta::Marcar() {
  for (FilaConsulta& f : filas_) f.tildada = !f.tildada;
  FilasCambiaron();
}

namespace {

// Both the regional separator and a comma become a point, the only decimal mark Val reads; it
// stops at the first character that is no number, so "2,50 u" gives 2.5 and an empty cell 0.
double NumeroDeCelda(QString celda) {
  celda.replace(vb::Regional::current().decimalSeparator, QLatin1Char('.'));
  celda.replace(QLatin1Char(','), QLatin1Char('.'));
  return vb::Val(celda);
}

}  // namespace

// Insert adds one, Delete takes one off and Shift+Insert asks for the figure; with other modifiers
// the key is ignored. The tick follows the quantity, since either Insert ticks the row and Delete
// unticks it on reaching zero.
void ListaConsulta::TeclaCantidad(int keyCode, int shift) {
  if (!UsaCantidades) return;
  const bool insertar = keyCode == grid::vbKeyInsert;
  if (!insertar && keyCode != grid::vbKeyDelete) return;
  if (shift != 0 && !(insertar && shift == grid::vbShiftMask)) return;
  vb::RunStep(
      [&] {
        const int c = IndiceColumna(QStringLiteral("**Cantidad**"));
        if (c == 0 || seleccion_ < 0)
          vb::Raise(5, QStringLiteral("No hay una columna de cantidades o una fila elegida"));
        FilaConsulta& fila = filas_[seleccion_];
        while (fila.celdas.size() < c) fila.celdas << QString();
        // The reference is taken only after the padding above, since growing the list may move its
        // cells.
        QString& celda = fila.celdas[c - 1];
        // The masks write the regional separator, but a query may deliver "2.00": the leading
        // number is read with "." or "," as its decimal point (the cells carry no grouping).
        const double actual = NumeroDeCelda(celda);
        if (insertar && shift == grid::vbShiftMask) {
          const QString respuesta =
              dialogs::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                QStringLiteral("Carga de Datos"), celda);
          // A blank or non-numeric answer leaves cell and tick untouched and skips the refresh.
          if (respuesta.trimmed().isEmpty() || !vb::IsNumeric(respuesta)) return;
          celda = vb::Format(vb::CDbl(respuesta), QStringLiteral("########0.00"));
          fila.tildada = true;
        } else if (insertar) {
          // Stepping keeps one decimal: 2.37 becomes 3.4.
          celda = vb::Format(actual + 1, QStringLiteral("########0.0"));
          fila.tildada = true;
        } else {
          const double nuevo = actual - 1;
          celda = vb::Format(nuevo, QStringLiteral("########0.0"));
          // 0.5 less one is -0.5: zero and below both end as an unticked "0.00", so Delete never
          // leaves a negative quantity.
          if (nuevo <= 0) {
            fila.tildada = false;
            celda = QStringLiteral("0.00");
          }
        }
        FilasCambiaron();
      },
      [&](int) { return vb::AnswerOfBox(RespuestaError("ListView1_KeyDown")); });
}

// The result tells whether the key belongs to this lookup, not whether a shortage was recorded: no
// selection or a refused question also gives true.
bool ListaConsulta::ReportaFaltante() {
  if (!esArticulos_) return false;
  if (seleccion_ < 0) return true;
  // A lookup without one of these headers yields column 0, for which Celda returns empty text.
  const QString codigo = Celda(seleccion_, IndiceColumna(QStringLiteral("idarticulo")));
  const QString descripcion = Celda(seleccion_, IndiceColumna(QStringLiteral("Descripcion")));
  const int r = dialogs::MsgBox(
      QStringLiteral("Desea informar el articulo ") + codigo.trimmed() + QLatin1Char(' ') +
          descripcion.trimmed() + vb::vbCrLf + QStringLiteral("como un faltante de stock?"),
      dialogs::vbQuestion + dialogs::vbYesNo, QStringLiteral("Atención!"));
  if (r != dialogs::vbYes) return true;
  DB_Dll& db = gDB();
  // The logged-in user is recorded, or db.gUsuario when that name is empty.
  const QString usuario = gUsuarioLogeado.isEmpty() ? db.gUsuario : gUsuarioLogeado;
  const QString sentencia =
      QStringLiteral(
          "INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (") +
      // A date column: the unambiguous form, read alike whatever date order the server has
      // (the regional text had day and month swapped on a month-first server).
      db.SQLValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss")),
                  QStringLiteral("'")) +
      QLatin1Char(',') + db.SQLValue(gUtiles().FormateaCodigo(codigo, 25), QStringLiteral("'")) +
      QLatin1Char(',') + db.SQLValue(descripcion.trimmed(), QStringLiteral("'")) +
      QLatin1Char(',') + db.SQLValue(usuario, QStringLiteral("'")) + QLatin1Char(')');
  db.EjecutaConsultaSQL(sentencia);
  return true;
}
