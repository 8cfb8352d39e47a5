// The mail account: the user's row, then the settings, never a built-in one.

#include "data/Dll_Utiles.h"
#include "mail/CuentaCorreo.h"
#include "mail/tests/PruebaCorreo.h"

using namespace mail;

// The user's row has an address and a ciphered password but a blank kind, so server, name and port
// must come from the settings.
TEST_F(PruebaCorreo, LaCuentaSaleDelUsuarioYLoQueFaltaDeLaEmpresa) {
  fijaCfg(QStringLiteral("email_puerto"), QStringLiteral("2525"));
  fijaCfg(QStringLiteral("email_nombre"), QStringLiteral("Depósito Central"));
  fijaCfg(QStringLiteral("email_server"), QStringLiteral("Hotmail"));
  usuario(QString(), QStringLiteral("ana@orvolan.test"), gUtiles().EncriptaTexto("s3creta"));
  const CuentaCorreo c = InicializaCorreo();
  EXPECT_EQ(c.Usuario, QStringLiteral("ana@orvolan.test"));
  EXPECT_EQ(c.Clave, QStringLiteral("s3creta"));  // deciphered from the row
  EXPECT_EQ(c.Servidor, QStringLiteral("Hotmail"));
  EXPECT_EQ(c.Nombre, QStringLiteral("Depósito Central"));
  // The Hotmail server from the settings does not bring a port of its own either.
  EXPECT_EQ(c.Puerto, QStringLiteral("2525"));  // a blank kind on the row gives no port
}

// The kind on the user's row sets the port before the company's 2525 is considered. Case and
// surrounding blanks do not matter, and a kind without a known port, such as Yahoo, leaves 2525 in
// place.
TEST_F(PruebaCorreo, ElPuertoDelTipoDelUsuarioGanaAlDeLaEmpresa) {
  fijaCfg(QStringLiteral("email_puerto"), QStringLiteral("2525"));
  const QList<std::pair<const char*, const char*>> casos = {
      {"Gmail", "465"}, {"Otro", "25"}, {"OTRO", "25"}, {" Hotmail ", "25"}, {"Yahoo", "2525"}};
  for (const auto& [tipo, puerto] : casos) {
    // Only the row of the current case may exist when the account is read.
    ejecuta(QStringLiteral("DELETE FROM TA_USUARIOS"));
    usuario(QString::fromLatin1(tipo), QStringLiteral("ana@orvolan.test"), QString());
    EXPECT_EQ(InicializaCorreo().Puerto, QString::fromLatin1(puerto)) << tipo;
  }
}

// The name from the settings still arrives, but without a mail user the account is not valid.
TEST_F(PruebaCorreo, SinUsuarioDeCorreoNoHayCuenta) {
  fijaCfg(QStringLiteral("email_nombre"), QStringLiteral("Depósito"));
  const CuentaCorreo c = InicializaCorreo();
  EXPECT_FALSE(c.valida());
  EXPECT_TRUE(c.Clave.trimmed().isEmpty());
  EXPECT_TRUE(c.ServidorOtro.trimmed().isEmpty());  // no built-in host either
  EXPECT_EQ(c.Nombre, QStringLiteral("Depósito"));
}

// A blank port takes the default of the kind: 465 for Gmail, 25 for hotmail and Otro. A given port
// is kept, and 465 turns Otro's plain connection into Tls. An unknown kind, Fax, gives no host.
TEST(ServidorSmtpTest, ElTipoDaServidorPuertoYSeguridad) {
  struct Caso {
    const char *tipo, *puerto, *host, *puertoFinal;
    net::SmtpSecurity seguridad;
  };
  const Caso casos[] = {{"Gmail", "", "smtp.gmail.com", "465", net::SmtpSecurity::Tls},
                        {"hotmail", "", "smtp-mail.outlook.com", "25", net::SmtpSecurity::StartTls},
                        {"Otro", "", "correo.local", "25", net::SmtpSecurity::None},
                        {"Otro", "465", "correo.local", "465", net::SmtpSecurity::Tls},
                        {"Otro", "587", "correo.local", "587", net::SmtpSecurity::None},
                        {"Fax", "25", "", "25", net::SmtpSecurity::None}};
  for (const Caso& c : casos) {
    CuentaCorreo cuenta;
    cuenta.Servidor = QString::fromLatin1(c.tipo);
    cuenta.Puerto = QString::fromLatin1(c.puerto);
    // Set in every case, though only Otro may use it: the Gmail, hotmail and Fax rows show that it
    // is ignored there.
    cuenta.ServidorOtro = QStringLiteral("correo.local");
    cuenta.Usuario = QStringLiteral("a@b.test");
    const net::SmtpAccount a = ServidorSmtp(cuenta);
    EXPECT_EQ(a.server, QString::fromLatin1(c.host)) << c.tipo;
    EXPECT_EQ(a.port, QString::fromLatin1(c.puertoFinal)) << c.tipo;
    EXPECT_EQ(a.security, c.seguridad) << c.tipo;
  }
}
