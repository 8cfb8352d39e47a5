#pragma once
// A fresh embedded database with a session user, and the mail tables read back.

#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "mail/testing/EnviosRegistrados.h"
#include "platform/dialogs/MsgBox.h"

#include <QStringList>

class PruebaCorreo : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("correo.db"), conDemo());
    gUsuarioLogeado = QStringLiteral("ANA");
  }
  // The demo company's rows too (its vouchers, settings and users).
  virtual bool conDemo() const { return false; }
  // The user's row with its mail columns (kind, user, enciphered password, name, host).
  void usuario(const QString& tipo, const QString& cuenta, const QString& clave,
               const QString& nombre = QString(), const QString& host = QString()) {
    ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, eMail_Server, email_usuario, "
                           "email_Password, Email_Nombre, email_ServerOtro) VALUES ('ANA', '%1', "
                           "'%2', '%3', '%4', '%5')")
                .arg(tipo, cuenta, clave, nombre, host));
  }
  // One column of every log row, in order.
  QStringList log(const char* columna) { return EnviosRegistrados(QString::fromLatin1(columna)); }
};
