#pragma once
// The mail log v_ma_emailmov (one row per mail tried), the answered mark of a received mail,
// and what the user is told after a send.

#include "mail/FormularioEnviar.h"

namespace mail {

// Adds the log row; status is "OK" or the error text.
void RegistrarEnvio(const FormularioEnviar& f, bool HayError, const QString& TextoError,
                    const QString& CodigoActivador);
// Marks the received mail with that uidl as answered. An empty uidl marks nothing.
void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail);

void InformaEnvioCorrecto(FormularioEnviar& f);
void InformaEnvioFallido(FormularioEnviar& f, const QString& TextoError);
// A mail the server may have kept (it took the content and never answered): logged with
// that text, neither as sent nor as failed.
void InformaEnvioIncierto(FormularioEnviar& f, const QString& Texto);

}  // namespace mail
