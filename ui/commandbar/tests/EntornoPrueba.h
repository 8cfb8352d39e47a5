/*
 * Isolates a test from the machine by saving and clearing environment variables, pointing the
 * program folder at a temporary one and resetting the command line and INI reader; the destructor
 * reverses this.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <initializer_list>

#include "ui/commandbar/ModUtilKorBar.h"

// A program folder of its own and a known environment for one test; all put back after.
class EntornoPrueba {
 public:
  EntornoPrueba() {
    for (const char* n :
         {"ORVOLAN_DIR", "USERNAME", "USER", "COMPUTERNAME", "ZRT_DBNAME", "GDBNAME", "DBNAME"}) {
      mGuardado[n] = qgetenv(n);
      // Kept apart from the value because qgetenv gives an empty array both for an empty variable
      // and for an unset one.
      mEstaba[n] = qEnvironmentVariableIsSet(n);
      qunsetenv(n);
    }
    qputenv("ORVOLAN_DIR", mDir.path().toUtf8());
    qputenv("USERNAME", "WINU");
    qputenv("COMPUTERNAME", "PC1");
    ModUtilKorBar::FijaLineaComando(QString());
    ModUtilKorBar::FijaLectorIniSuite({});
  }
  ~EntornoPrueba() {
    for (auto it = mGuardado.begin(); it != mGuardado.end(); ++it) {
      if (mEstaba[it.key()])
        qputenv(it.key().constData(), it.value());
      else
        qunsetenv(it.key().constData());
    }
    ModUtilKorBar::RestableceLineaComando();
    ModUtilKorBar::FijaLectorIniSuite({});
  }
  QString Carpeta() const { return mDir.path(); }
  // Takes raw bytes, so a test controls the exact encoding; an existing file is replaced.
  void EscribeIni(const QByteArray& contenido, const QString& nombre = "KM000ZT.INI") const {
    QFile f(mDir.filePath(nombre));
    f.open(QIODevice::WriteOnly);
    f.write(contenido);
  }

 private:
  QTemporaryDir mDir;
  QMap<QByteArray, QByteArray> mGuardado;
  QMap<QByteArray, bool> mEstaba;
};
