/*
 * Works out which account a mail goes out through and how to reach its server. InicializaCorreo
 * reads the session user's row and fills each blank field from the company settings, so one
 * account can mix both sources. ServidorSmtp then turns that account into host, port and security
 * according to its kind.
 */
#include "mail/CuentaCorreo.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "session/ModConfiguracion.h"

namespace mail {

namespace {

// Passwords are kept enciphered with the installation's key; a value that does not
// decipher is an older row kept as typed.
QString Descifrada(const QString& guardada) {
  if (guardada.isEmpty()) return guardada;
  const QString clara = gUtiles().DesencriptaTexto(guardada);
  return clara.isEmpty() ? guardada : clara;
}

// Blanks alone count as empty, and a value already present is left as it is.
void DeSetting(QString& valor, const char* clave) {
  if (valor.trimmed().isEmpty()) valor = Cfg(QString::fromLatin1(clave));
}

}  // namespace

QString PuertoDeTipo(const QString& tipo) {
  if (tipo.compare(QStringLiteral("OTRO"), Qt::CaseInsensitive) == 0) return QStringLiteral("25");
  const QString t = tipo.trimmed();
  if (t.compare(QStringLiteral("Gmail"), Qt::CaseInsensitive) == 0) return QStringLiteral("465");
  if (t.compare(QStringLiteral("Hotmail"), Qt::CaseInsensitive) == 0) return QStringLiteral("25");
  // Other kinds get no port here, which lets the email_puerto setting supply it.
  return QString();
}

CuentaCorreo InicializaCorreo() {
  CuentaCorreo c;
  ado::RecordsetPtr rs;
  if (gDB().ExisteEnTabla(QStringLiteral("ta_usuarios"), gUsuarioLogeado, QStringLiteral("nombre"),
                          &rs) &&
      rs) {
    const Dll_Utiles& u = gUtiles();
    c.Servidor = u.ObtieneValorCampo(rs->Fields(QStringLiteral("eMail_Server")));
    c.Usuario = u.ObtieneValorCampo(rs->Fields(QStringLiteral("email_usuario")));
    c.Clave = Descifrada(u.ObtieneValorCampo(rs->Fields(QStringLiteral("email_Password"))));
    c.Nombre = u.ObtieneValorCampo(rs->Fields(QStringLiteral("Email_Nombre")));
    c.ServidorOtro = u.ObtieneValorCampo(rs->Fields(QStringLiteral("email_ServerOtro")));
    // Taken from the row's own kind before the settings are read, so a Gmail row keeps 465
    // whatever email_puerto says.
    c.Puerto = PuertoDeTipo(c.Servidor);
  }
  // The recordset may have been opened even when no row matched, so it is closed outside the
  // block.
  if (rs) rs->Close();
  DeSetting(c.Servidor, "email_server");
  DeSetting(c.Usuario, "email_usuario");
  // Not done through DeSetting, because the company password is also stored enciphered and would
  // be used undeciphered.
  if (c.Clave.trimmed().isEmpty()) c.Clave = Descifrada(Cfg(QStringLiteral("email_password")));
  DeSetting(c.Nombre, "email_nombre");
  DeSetting(c.ServidorOtro, "eMail_OtroServer");
  DeSetting(c.Puerto, "email_puerto");
  return c;
}

net::SmtpAccount ServidorSmtp(const CuentaCorreo& c) {
  net::SmtpAccount a;
  a.user = c.Usuario.trimmed();
  a.password = c.Clave;
  a.port = c.Puerto.trimmed();
  // Counts only when the port is not 465: a Gmail account on 465 gets Tls, and one on 587 gets
  // StartTls.
  bool seguro = false;
  const QString tipo = c.Servidor.trimmed();
  if (tipo.compare(QStringLiteral("Hotmail"), Qt::CaseInsensitive) == 0) {
    if (a.port.isEmpty()) a.port = QStringLiteral("25");
    seguro = true;
    a.server =
        AjusteInstalacion(QStringLiteral("SMTP_HOTMAIL"), QStringLiteral("smtp-mail.outlook.com"));
  } else if (tipo.compare(QStringLiteral("Gmail"), Qt::CaseInsensitive) == 0) {
    if (a.port.isEmpty()) a.port = QStringLiteral("465");
    seguro = true;
    a.server = AjusteInstalacion(QStringLiteral("SMTP_GMAIL"), QStringLiteral("smtp.gmail.com"));
  } else if (tipo.compare(QStringLiteral("Otro"), Qt::CaseInsensitive) == 0) {
    if (a.port.isEmpty()) a.port = QStringLiteral("25");
    // The host comes from the account itself, with no installation setting behind it.
    a.server = c.ServidorOtro.trimmed();
  }
  // Port 465 speaks TLS from the start; elsewhere STARTTLS, which the client also demands
  // before any login, so a password never crosses in the clear.
  if (a.port == QLatin1String("465"))
    a.security = net::SmtpSecurity::Tls;
  else
    a.security = seguro ? net::SmtpSecurity::StartTls : net::SmtpSecurity::None;
  return a;
}

}  // namespace mail
