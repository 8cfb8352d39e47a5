/*
 * Decides from a pressed key and a text box's Tag whether the code lookup opens over the box,
 * searches again or stays away. Refused tags and keys end the matter early; otherwise the control
 * itself is asked whether it can search that table. A hidden control is placed, sized and shown,
 * while one already open only gets the new text. Positions are worked out in twips and turned into
 * pixels last.
 */
#include "ui/codelookup/ActivaBusquedaCodigo.h"

#include "platform/forms/TextBox.h"
#include "platform/vb/StepRunner.h"
#include "ui/codelookup/BusquedaCodigo.h"

#include <QStringList>

namespace {

constexpr int kTwips = 15;

bool sinBusqueda(const QString& tag) {
  static const QStringList otras = {"V_MA_PRECIOSCAB",
                                    "CLASEPR",
                                    "VT_MAPINFO_CALLES",
                                    "MAPINFO_LOCALIDADES",
                                    "MAPINFO_LOCALIDADESCP",
                                    "AP_COMPROBANTES",
                                    "NROPRCOSTO",
                                    "REC",
                                    "OT_E",
                                    "MA_CUENTASSUC"};
  const QString t = tag.trimmed();
  return t == QLatin1String("TA_CODIGOSPOSTALES") || t == QLatin1String("ZONA") ||
         otras.contains(tag, Qt::CaseInsensitive);
}

bool teclaDeBusqueda(int k) {
  // 116 lies inside the 96 to 122 range too; the caller singles it out to place the control again
  // even when it is already open.
  return k == 116 || k == 32 || (k >= 48 && k <= 57) || (k >= 65 && k <= 90) ||
         (k >= 96 && k <= 122) || k == 46 || k == 8;
}

// The box's place relative to the form, in twips, 20 twips higher so that the control's
// own search box covers it.
QPoint lugar(const forms::TextBox* caja, const QString& modo) {
  const int margen = 20;
  const int left = caja->x() * kTwips, top = caja->y() * kTwips;
  if (modo == QLatin1String("1")) return {left, top - margen};
  if (modo != QLatin1String("0")) return {0, 0};
  int sumaX = 0, sumaY = 0;
  const QWidget* c = caja->parentWidget();
  // Stops at the window, so the sum is relative to the form: a box at x 10 in a frame at x 20
  // gives 150 + 300 = 450 twips.
  for (int nivel = 0; nivel < 4 && c && !c->isWindow(); ++nivel, c = c->parentWidget()) {
    sumaX += c->x() * kTwips;
    sumaY += c->y() * kTwips;
  }
  return {left + sumaX, top + sumaY - margen};
}

void coloca(BusquedaCodigo* control, forms::TextBox* caja, const QString& tag,
            const QString& modo) {
  const QPoint p = lugar(caja, modo);
  control->SetSelStartInicial(caja->SelStart());
  // Rounding makes the 20 twips one whole pixel: a box at y 10 gives 150 - 20 = 130 twips, 8.67
  // pixels, so 9.
  QPoint destino(qRound(p.x() / double(kTwips)), qRound(p.y() / double(kTwips)));
  const QWidget* forma = caja->window();
  // mapFrom needs the form to be an ancestor of the control's parent, so both must live in the
  // same window.
  if (control->parentWidget() && control->parentWidget() != forma)
    destino = control->parentWidget()->mapFrom(forma, destino);
  control->move(destino);
  const int ancho = caja->width() * kTwips;
  const bool fecha = tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0;
  // A box 100 pixels wide (1500 twips) gets a control of 3900 twips, 260 pixels; a box wider than
  // that keeps its own width, dates included.
  const int w = ancho > 3900 ? ancho : fecha ? 2295 : 3900;
  control->CodigoAnt = caja->Text();
  control->CodigoNoConfirmado = caja->Text();
  control->resize(w / kTwips, caja->height() * 10);
  control->setVisible(true);
  control->raise();
  control->setFocus();
  // A table set beforehand is kept; otherwise the tag names it, FIS_ABC giving ABC.
  if (control->Tabla().isEmpty()) {
    const int fis = tag.indexOf(QLatin1String("FIS_"), 0, Qt::CaseInsensitive);
    control->SetTabla(fis >= 0 ? tag.mid(4) : tag);
  }
  control->Buscar = caja->Text();
  control->Busqueda();
  if (!fecha) caja->SetText(control->CodigoAnt);
  control->setVisible(true);
}

}  // namespace

void ActivaBusquedaCodigo(BusquedaCodigo* control, forms::TextBox* caja, int& KeyCode,
                          const QString& modo) {
  if (!control || !caja) return;
  const QString guardado = caja->Tag();
  if (sinBusqueda(guardado)) return;
  QString tag = guardado;
  if (tag.compare(QLatin1String("Vt_TA_Cpte"), Qt::CaseInsensitive) == 0)
    tag = QStringLiteral("V_TA_Cpte");
  caja->SetTag(tag);
  const int k = KeyCode;
  if (teclaDeBusqueda(k)) {
    bool disponible = false;
    // disponible starts as false, so a failed check leaves the lookup closed.
    vb::IgnoreErrors([&] { disponible = control->BusquedaDisponible(tag); });
    if (disponible) {
      if (k == 116 || control->isHidden()) {
        vb::IgnoreErrors([&] { coloca(control, caja, tag, modo); });
      } else {
        control->Buscar = caja->Text();
        vb::IgnoreErrors([&] { control->Busqueda(); });
      }
    }
  }
  // The box gets back its own Tag, which was replaced only while the lookup worked.
  caja->SetTag(guardado);
}
