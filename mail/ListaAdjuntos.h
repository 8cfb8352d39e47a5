#pragma once
// The attachment box's text: paths separated by ";", as the form shows it and the send log
// keeps it. A path that holds a ";" or a '"' goes between double quotes with its quotes
// doubled, so that no file name is ever cut in two.

#include <QString>
#include <QStringList>

namespace mail {

QString UneAdjuntos(const QStringList& rutas);
// The pieces in order, an empty piece (a final ";") included; an unquoted piece trimmed.
QStringList SeparaAdjuntos(const QString& texto);
// texto with ruta added after a ";" (without one when texto is empty).
QString AgregaAdjunto(const QString& texto, const QString& ruta);

}  // namespace mail
