#pragma once
// Building INSERT and UPDATE statements from a list of column/value pairs, OR/AND
// conditions over a list of values, and the row-existence test.

#include "platform/ado/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CampoValorSQL {
  QString Campo;
  QString Valor;  // already an SQL literal
};

// The pairs of the statement being built; one statement at a time.
extern QList<CampoValorSQL> gCamposSQL;

// Delimitador "'" text, "@" number, anything else the value as it stands. "null" in any
// case becomes the SQL word Null. Apostrophes inside a text are doubled in the literal.
void AgregaCampo(const QString& Campo, QString& Valor, const QString& Delimitador, bool Nuevo);
void AgregaCampo(const QString& Campo, const QString& Valor, const QString& Delimitador,
                 bool Nuevo);
// The literal chosen by the type of rs's field Campo (brackets removed from Campo).
void AgregaCampoPorTipo(ado::Recordset& rs, QString& Campo, QString& Valor, bool Nuevo);
// Appends the statement and one empty entry to Sentencias.
void ArmaSentenciaSQL(QList<CampoValorSQL>& Campos, QStringList& Sentencias, const QString& Tabla,
                      bool EsUpdate, QString& Where, bool Conserva = false);
void ArmaSentenciaSQL(QList<CampoValorSQL>& Campos, QStringList& Sentencias, const QString& Tabla,
                      bool EsUpdate, const QString& Where = QString(), bool Conserva = false);
void ArmaValoresInsert(QString& Sentencia, QList<CampoValorSQL>& Campos, bool Limpia);
// An empty value list gives "1=0": a condition that matches no row.
QString ArmaCondicion(const QString& Campo, const QString& Operador, const QStringList& Valores,
                      const QString& Conector, const QString& Delimitador, bool IncluyeNulos,
                      bool OmiteVacios);
bool ExisteRegistro(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                    ado::RecordsetPtr* LRCS = nullptr, int Tipodato = 8,
                    const QString& Condicion = QString(), bool SoloLectura = true);

// A number written plainly with a point as decimal separator: no grouping, no exponent.
QString NumeroSQL(double valor);

// The literal a lookup compares its key column with, by the kind of the key (Tipodato): 3, 4
// or 5 the leading number; 7 a date and any other kind a text, both quoted (a key value
// never becomes SQL of its own); the date without its outer blanks.
QString LiteralDeClave(int Tipodato, const QString& valor);
