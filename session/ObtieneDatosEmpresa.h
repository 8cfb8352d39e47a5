#pragma once
// The fiscal identity printed on a document of a business unit: the unit's own when it has
// a tax number, else the company's.

#include <QString>

void ObtieneDatosEmpresa(QString& UnidadNegocio, QString& RazonSocial, QString& Cuit,
                         QString& InicioActividades, QString& IngresosBrutos, QString& CondicionIva,
                         QString& PuntoDeVenta, QString& Domicilio);
