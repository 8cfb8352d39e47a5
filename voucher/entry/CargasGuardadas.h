#pragma once
// Voucher entries saved earlier (archived auto-save files, ".asv") applied to the voucher on
// screen: the file choice, and every recovered line validated again as if typed.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"

#include <QString>
#include <QStringList>

// "*<database, blanks as _>_<executable>*.asv"
QString PatronCargasGuardadas(const QString& baseDatos, const QString& ejecutable);
// The three choices of the file dialog.
QString FiltroCargasGuardadas(const QString& baseDatos, const QString& ejecutable);

// Validates every line's article and quantity again. A line whose article is refused is
// taken out of the voucher; its code is answered so that the caller can tell the user.
QStringList RevalidaLineas(stock::Grilla& grilla, ValidacionCampos& validacion);
