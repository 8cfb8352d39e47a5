#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Form memory in the database: per user, the values and layout of a form's controls in
// TA_CONFIG_FORM, one row per remembered property value.

// One row to remember.
struct FilaConfigForm {
  QString TipoObjeto, Nombre, Propiedad, DataField, Valor;
};

// Replaces the form's rows (only those of the control or type Nombre when given) with its
// current values, in one transaction: a failure leaves the old rows as they were.
void GrabaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros = QString(),
                           const QString& Nombre = QString(), bool GuardaListas = false);
// Sets the controls (only those named OnlyObjectName when given) and, with empty
// OtrosParametros, the form's place from the rows, read with one query.
void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros = QString(),
                              const QString& OnlyObjectName = QString());
// Hook called before a restore; nothing to do in this program.
void RecuperaColorDB(QWidget* Formulario, const QString& OtrosParametros);

// The rows a save writes, in order, before the Nombre filter.
QList<FilaConfigForm> FilasUltimosValores(QWidget* Formulario, const QString& OtrosParametros,
                                          bool GuardaListas);
// The statements of a save: the DELETE, then INSERTs of at most 500 rows each.
QStringList SentenciasUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros,
                                       const QString& Nombre, bool GuardaListas);
