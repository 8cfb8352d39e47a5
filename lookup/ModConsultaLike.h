#pragma once
// The search launcher behind F5 on an article field (and on customers, suppliers, contacts,
// accounts, streets, localities, recipients, mail events, troops and technicians).

#include <QString>

// ValorElegido: the key of the chosen row, trimmed; empty when nothing was chosen.
void SubConsultaLike(QString& Tabla, QString& TextoBuscado, QString& ValorElegido, bool PorCodigo,
                     QString& Filtro, QString& Auxiliar1, QString& Auxiliar2, QString& Auxiliar3);
