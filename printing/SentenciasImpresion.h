#pragma once
// The print data's statements on the session connection: every value bound to a "?" marker,
// the connection's error list cleared before each statement, and every failure kept so that
// the run can tell its caller (and the error log) what it could not write.

#include "platform/ado/Command.h"
#include "platform/ado/Recordset.h"

#include <QHash>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace impresion {

class SentenciasImpresion {
 public:
  // Runs a statement that gives no rows; false (and the failure kept) when it failed.
  bool ejecuta(const QString& paso, const QString& sql, const QVariantList& valores = {});
  // Opens a query; the result is never null and is closed when the query failed.
  ado::RecordsetPtr abre(const QString& paso, const QString& sql, const QVariantList& valores = {});
  // The first value of the first row, or a null value.
  QVariant valor(const QString& paso, const QString& sql, const QVariantList& valores = {});

  // A row kept to go with the next rows of the same table and columns as one INSERT of many
  // rows; any other statement sends them first. A batch that fails goes again row by row, so
  // that only the rows the database refuses are missing (avisa: the refusal is shown too).
  void insertaFila(const QString& paso, const QString& tabla, const QStringList& columnas,
                   const QVariantList& valores, bool avisa = false);
  void envia();

  // A fault of a step that was not a statement (a field access, a conversion).
  void anota(const QString& paso, const QString& descripcion);
  const QStringList& fallas() const { return fallas_; }
  // The first error of the last statement; empty when it ran.
  QString ultimoError() const { return ultimoError_; }

 private:
  bool revisa(const QString& paso);

  bool corre(const QString& paso, const QString& sql, const QVariantList& valores);
  // Runs sql with valores bound in order, as EjecutaConValores does, through a command kept
  // per text: a report runs the same few statements for every line.
  ado::RecordsetPtr conValores(const ado::ConnectionPtr& cnn, const QString& sql,
                               const QVariantList& valores);
  // The same with the values of every part in order: a batch's rows bound without joining
  // their lists first.
  ado::RecordsetPtr conPartes(const ado::ConnectionPtr& cnn, const QString& sql,
                              const std::vector<const QVariantList*>& partes);
  const QString& textoDe(qsizetype filas);

  QStringList fallas_;
  QString ultimoError_;
  struct Pendiente {
    QString paso;
    QVariantList valores;
    bool avisa = false;
  };
  QString tabla_;
  QStringList columnas_;
  QList<Pendiente> pendientes_;
  QString textoUno_;             // the INSERT of one row of tabla_ and columnas_
  QList<QString> textosVarios_;  // of as many rows as the place
  QHash<QString, ado::Command> comandos_;
};

// An INSERT of the named columns with their values bound in order.
QString TextoInsert(const QString& tabla, const QStringList& columnas);

}  // namespace impresion

namespace impresion {
// The session connection's first error; empty when the last statement ran.
QString ErrorDeConexion();
}  // namespace impresion
