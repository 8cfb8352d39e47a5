/*
 * Hands a code to one reusable modal form and reads the answer from its members.
 */
#include "articles/create/AltaRapida.h"

#include "articles/create/FrmArtAlta.h"
#include "platform/forms/TextBox.h"

#include <QPointer>

namespace {
QPointer<FrmArtAlta> gForm;
}

QString AltaArticuloRapida(const QString& codigo, QWidget* padre) {
  if (gForm && !gForm->Loaded()) delete gForm.data();
  if (!gForm) {
    gForm = new FrmArtAlta(false, padre);
    // Closing must not delete the form: its answer is read after ShowModal returns.
    gForm->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  FrmArtAlta& f = *gForm;
  // an answer is only ever that of this opening
  f.pAceptar = false;
  f.CodArtNuevo.clear();
  f.txtFields(8)->SetText(codigo);
  f.ShowModal();
  // QPointer reads null if the form was destroyed while shown, so f is not touched then.
  if (!gForm || !f.pAceptar || f.CodArtNuevo.trimmed().isEmpty()) return QString();
  const QString nuevo = f.CodArtNuevo.trimmed();
  f.UnloadForm();
  delete gForm.data();
  return nuevo;
}

void LiberaAltaArticuloRapida() { delete gForm.data(); }
