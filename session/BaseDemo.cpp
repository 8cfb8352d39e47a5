#include "session/BaseDemo.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/Dll_Ini.h"
#include "data/Dll_Utiles.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/StepRunner.h"
#include "schema/CreaBaseDatos.h"
#include "session/AjustesSesion.h"
#include "session/ArchivosPrivados.h"
#include "session/LBM_Common.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

QString NombreBaseDemo() { return QStringLiteral("demo"); }
QString ServidorBaseDemo() { return QStringLiteral("sqlite"); }

namespace {

const QString kArchivoInstalacion = QStringLiteral("orvolan.cfg");

// A new installation gets its enciphering key here; an existing one keeps its own.
bool aseguraClaveCifrado(QString* error) {
  if (!AjusteInstalacion(QStringLiteral("CLAVE_CIFRADO")).trimmed().isEmpty()) return true;
  QByteArray azar(32, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(azar.data()), 8);
  // The file holds the key: only its owner reads it, from before the key is in it.
  const QString archivo = gIni().RutaIni(kArchivoInstalacion);
  if (AseguraArchivoPrivado(archivo) &&
      GrabaAjusteInstalacion(QStringLiteral("CLAVE_CIFRADO"),
                             QString::fromLatin1(azar.toBase64())) &&
      AseguraArchivoPrivado(archivo) && !gUtiles().EncriptaTexto(QStringLiteral("x")).isEmpty())
    return true;
  if (error) *error = QStringLiteral("No se pudo guardar la clave de cifrado de la instalación");
  return false;
}

QString primerError(ado::Connection& cn) {
  return cn.Errors().Count() ? cn.Errors()(0).Description() : QString();
}

// The demo rows carry the passwords as typed; the session compares deciphered ones.
bool cifraClaves(const QString& ruta, QString* error) {
  auto cn = std::make_shared<ado::Connection>();
  if (!cn->Open(ado::connectionPair(QStringLiteral("Provider"), QStringLiteral("SQLOLEDB")) +
                ado::connectionPair(QStringLiteral("Server"), ServidorBaseDemo()) +
                ado::connectionPair(QStringLiteral("Database"), ruta))) {
    if (error) *error = primerError(*cn);
    return false;
  }
  std::vector<std::pair<QString, QString>> usuarios;
  {
    ado::Recordset rs;
    if (!rs.Open(QStringLiteral("SELECT NOMBRE, SISTEMA, Password FROM TA_USUARIOS"), cn)) {
      if (error) *error = primerError(*cn);
      return false;
    }
    while (!rs.EOF()) {
      usuarios.emplace_back(
          rs.Fields(0).Value().toString() + QChar(0) + rs.Fields(1).Value().toString(),
          rs.Fields(2).Value().toString());
      rs.MoveNext();
    }
  }
  for (const auto& [clave, password] : usuarios) {
    const QString cifrada = gUtiles().EncriptaTexto(password);
    if (cifrada.isEmpty()) {
      if (error) *error = QStringLiteral("Falta la clave de cifrado de la instalación");
      return false;
    }
    const QString nombre = clave.section(QChar(0), 0, 0);
    const QString sistema = clave.section(QChar(0), 1, 1);
    auto literal = [](const QString& t) { return gDB().SQLValue(t, QStringLiteral("'")); };
    cn->Execute(QStringLiteral("UPDATE TA_USUARIOS SET Password = ") + literal(cifrada) +
                QStringLiteral(" WHERE NOMBRE = ") + literal(nombre) +
                QStringLiteral(" AND SISTEMA = ") + literal(sistema));
    if (cn->Errors().Count() > 0) {
      if (error) *error = cn->Errors()(0).Description();
      return false;
    }
  }
  cn->Close();
  return true;
}

// Missing, or a file of no bytes (a copy or a creation that stopped before writing) with no
// log that could hold its pages. Read from the file system's sizes alone, before any
// connection of this run opens the file.
bool FaltaBaseDemo(const QString& ruta) {
  const QFileInfo demo(ruta);
  if (!demo.exists()) return true;
  const QFileInfo log(ruta + QStringLiteral("-wal"));
  return demo.isFile() && demo.size() == 0 && (!log.exists() || log.size() == 0);
}

}  // namespace

bool PreparaBaseDemo(const QString& carpeta, QString* error) {
  if (!aseguraClaveCifrado(error)) return false;
  const QString ruta =
      QDir(carpeta).filePath(QStringLiteral("datos/") + NombreBaseDemo() + QStringLiteral(".db"));
  // The data folder is its owner's only, also when an earlier installation made it.
  if (!CreaCarpetaPrivada(QFileInfo(ruta).absolutePath())) {
    if (error)
      *error = QStringLiteral("No se pudo crear la carpeta ") + QFileInfo(ruta).absolutePath();
    return false;
  }
  if (FaltaBaseDemo(ruta)) {
    // Built aside and renamed (over an empty file in one step): a half-made database never
    // carries the demo's name.
    const QString temporal = ruta + QStringLiteral(".nueva");
    QFile::remove(temporal);
    if (!schema::CreaBaseDatos(temporal, true, true, error) || !cifraClaves(temporal, error) ||
        !AseguraArchivoPrivado(temporal) ||
        std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) !=
            0) {
      QFile::remove(temporal);
      return false;
    }
  }
  const QString bases = QDir(carpeta).filePath(QStringLiteral("BASES.TXT"));
  if (QFileInfo::exists(bases)) return true;
  const LoginBaseDatos login = LoginDeBase(NombreBaseDemo());
  const DestinoBases destino(bases, QString());
  const bool escrito = vb::IgnoreErrors([&] {
    bool oracle = false;
    AgregaBaseArchivo(
        NombreBaseDemo().toUpper() + QStringLiteral(" / ") + ServidorBaseDemo().toUpper(),
        NombreBaseDemo(), login.usuario, login.clave, ServidorBaseDemo(), QString(), oracle);
  });
  if (!escrito && error) *error = QStringLiteral("No se pudo escribir ") + bases;
  return escrito;
}
