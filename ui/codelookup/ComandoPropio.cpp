/*
 * Runs statements with bound values on an ADO connection and reads failures back from that
 * connection's error list, so ErrorDe and EsClaveDuplicada are meant to be called right after the
 * statement.
 */
#include "ui/codelookup/ComandoPropio.h"

ado::RecordsetPtr EjecutaConValores(const ado::ConnectionPtr& cnn, const QString& sql,
                                    const QVariantList& valores, long* afectadas) {
  ado::Command cmd;
  cmd.setActiveConnection(cnn);
  cmd.setCommandText(sql);
  cmd.setCommandType(ado::adCmdText);
  // An ADO command does not inherit its connection's timeout, so it is copied.
  cmd.setCommandTimeout(cnn->CommandTimeout());
  for (const QVariant& v : valores) {
    // A Null goes as a Null of text; other values with the type their value has.
    const int tipo = v.isNull() ? int(ado::adVarChar) : int(ado::adEmpty);
    cmd.Parameters().Append(cmd.CreateParameter(QString(), tipo, ado::adParamInput, 0, v));
  }
  ado::RecordsetPtr rs = cmd.Execute(afectadas);
  // A closed recordset stands in for null, so callers can test State() directly.
  return rs ? rs : std::make_shared<ado::Recordset>();
}

QString ErrorDe(const ado::Connection& cnn) {
  return cnn.Errors().Count() > 0 ? cnn.Errors()(0).Description() : QString();
}

bool EsClaveDuplicada(const ado::Connection& cnn) {
  for (int i = 0; i < cnn.Errors().Count(); ++i) {
    const long n = cnn.Errors()(i).NativeError();
    if (n == 2627 || n == 2601) return true;
  }
  return false;
}
