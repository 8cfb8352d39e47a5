#pragma once
// The lookup masks of CONSULTAS.QDX: fixed records of 1202 bytes in Windows-1252, one a
// table, and the path rules of the lookup files (names matched without regard to case).

#include <QByteArray>
#include <QString>

#include <optional>

struct MascaraConsulta {
  QString Titulo;
  QString Tabla;
  QString Campos;
  QString Condicion;
  QString FinRegistro = QStringLiteral("\r\n");
};

namespace consultas {

constexpr int kLargoMascara = 1202;

// The file a path names, its name compared without regard to case when the exact name is
// missing; the path itself when no file of that name exists.
QString RutaExistente(const QString& ruta);
// A normal file exists under that name (any letter case).
bool ExisteArchivo(const QString& ruta);

// The record's bytes: every field left-justified, blank-padded and cut to its width.
QByteArray BytesMascara(const MascaraConsulta& m);
// The record of 1202 bytes; fields keep their padding removed (trailing blanks and NULs).
MascaraConsulta MascaraDeBytes(const QByteArray& registro);

// Table name of a record as the readers compare it: NUL and code 255 removed, trimmed.
QString TablaLimpia(const QString& tabla);

// Number of whole records in the file (0 when it is missing).
qint64 CantidadMascaras(const QString& ruta);
// Record n (from 1).
MascaraConsulta LeeMascara(const QString& ruta, qint64 n);
// The first record whose cleaned table equals tabla (trimmed, any case); none when the file
// is missing or holds none.
std::optional<MascaraConsulta> BuscaMascara(const QString& ruta, const QString& tabla);
// Appends after the last whole record (an incomplete tail is written over); creates the file.
void AgregaMascara(const QString& ruta, const MascaraConsulta& m);

}  // namespace consultas
