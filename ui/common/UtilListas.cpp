/*
 * Searches the running totals, fills list controls from a recordset, blanks grid cells and finds a
 * family's parent from configured level widths. ObtieneFamiliaPadre compares code lengths with the
 * sums stored by CargaLongitudesFamilia, which has to run first: until then the sums are zero and
 * no code gets a parent. CargaNivelesFamilia reads the same settings into separate variables.
 */
#include "ui/common/UtilListas.h"

#include <QComboBox>
#include <QListWidget>

#include "data/Dll_Utiles.h"
#include "platform/ado/Recordset.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModConfiguracion.h"
#include "ui/common/ControlesFormulario.h"

QList<CampoValorSQL> gListaTotales;

int BuscaEnListaTotales(const QString& Valor) {
  const QString buscado = Valor.trimmed();
  for (int i = 0; i < gListaTotales.size(); ++i) {
    const QString campo =
        gUtiles()
            .QuitaCaracteres(gListaTotales[i].Campo, QString(QChar(0xFF)), QString(QChar(0)))
            .trimmed();
    if (campo.compare(buscado, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool CargaListaDesdeRecordset(QWidget* lista, ado::Recordset& rs, const QString& campoTexto,
                              const QString& campoCodigo) {
  if (!lista) return false;
  // BOF and EOF together mean no records, where MoveFirst would raise an error.
  if (rs.BOF() && rs.EOF()) {
    lista->setUpdatesEnabled(true);
    return false;
  }
  QWidget* ventana = lista->window();
  ventana->setCursor(Qt::WaitCursor);
  const QString tipo = TipoControl(lista);
  auto* combo = tipo == QLatin1String("ComboBox") ? qobject_cast<QComboBox*>(lista) : nullptr;
  auto* caja = tipo == QLatin1String("ListBox") ? qobject_cast<QListWidget*>(lista) : nullptr;
  try {
    // Painting is held back while lines are added; both ways out below must turn it on again and
    // restore the cursor.
    lista->setUpdatesEnabled(false);
    forms::DoEvents();
    rs.MoveFirst();
    if (combo) combo->clear();
    if (caja) caja->clear();
    Dll_Utiles& u = gUtiles();
    while (!rs.EOF()) {
      const QVariant texto = rs.Fields(campoTexto).Value();
      if (!texto.isNull()) {
        const QString linea = u.RellenaDerecha(u.ObtieneValorCampo(texto), 200) +
                              u.RellenaIzquierda(u.ObtieneValorCampo(rs.Fields(campoCodigo)), 25);
        if (combo) combo->addItem(linea);
        if (caja) caja->addItem(linea);
      }
      rs.MoveNext();
    }
    if (combo && combo->count() > 0) combo->setCurrentIndex(0);
    if (caja && caja->count() > 0) caja->setCurrentRow(0);
  } catch (...) {
    // The error is read inside the handler, while the exception is still current. Lines added
    // before the failure stay in the list.
    const vb::RuntimeError error = vb::CurrentError();
    dialogs::MsgBox(error.Description, dialogs::vbCritical);
    lista->setUpdatesEnabled(true);
    lista->repaint();
    ventana->unsetCursor();
    return false;
  }
  lista->setUpdatesEnabled(true);
  ventana->unsetCursor();
  return true;
}

void LimpiaFilaDesdeColumna(grid::FlexGrid& grilla, long fila, long primeraColumna) {
  for (long c = qMax(0L, primeraColumna); c < grilla.Cols(); ++c)
    grilla.SetTextMatrix(fila, c, QString());
}

namespace {

int gAnchos[6] = {};
int gLongitudCompleta = 0;
int gLongitudes[6] = {};

void LeeAnchos(int anchos[6]) {
  for (int i = 0; i < 6; ++i) {
    const QString valor = Cfg(QStringLiteral("FLIA_NIVEL%1").arg(i + 1));
    bool ok = false;
    const int ancho = valor.trimmed().toInt(&ok);
    // Text that is not a whole number, zero or a negative gives width 0, so the sums never go
    // down.
    anchos[i] = ok && ancho > 0 ? ancho : 0;
  }
}

}  // namespace

void CargaNivelesFamilia() {
  LeeAnchos(gAnchos);
  gLongitudCompleta = 0;
  for (int ancho : gAnchos) gLongitudCompleta += ancho;
}

void CargaLongitudesFamilia() {
  int anchos[6];
  LeeAnchos(anchos);
  int suma = 0;
  // Widths 2, 3, 4, 0, 0, 0 give the lengths 2, 5, 9, 9, 9, 9.
  for (int i = 0; i < 6; ++i) gLongitudes[i] = (suma += anchos[i]);
}

QString ObtieneFamiliaPadre(const QVariant& codigo) {
  const QString texto = gUtiles().ObtieneValorCampo(codigo);
  const int n = int(texto.size());
  if (n == gLongitudes[0]) return QString();
  // With lengths 2, 5, 9, a nine-character code gives its first five and a five-character code its
  // first two. Unused levels repeat the last sum, but the scan stops at the first match, so they
  // do not hand back the code itself.
  for (int i = 1; i < 6; ++i)
    if (n == gLongitudes[i]) return texto.left(gLongitudes[i - 1]);
  return QString();
}
