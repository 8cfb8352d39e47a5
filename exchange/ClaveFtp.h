#pragma once
// The FTP window's remembered password, kept in the user's own secret store. A password
// remembered by earlier versions (enciphered with the installation's key among the window's
// settings, so readable by anyone holding that key) is moved there once and its old copy
// removed.

#include <QSettings>
#include <QString>

namespace exchange {

class ClaveFtp {
 public:
  // settings: the window's "Settings" group; servicio: the client's own name, under which
  // the store keeps the password.
  ClaveFtp(QSettings& settings, const QString& servicio)
      : settings_(settings), servicio_(servicio) {}
  // The remembered password, empty when none. Without a store an old copy is dropped, and
  // said.
  QString lee();
  // Remembers the password (an empty one forgets it); without a store it is not remembered,
  // and said.
  void recuerda(const QString& clave);

 private:
  // Once for the window: the operator is not told again at every connection.
  void avisa(const QString& texto);
  QSettings& settings_;
  QString servicio_;
  bool avisado_ = false;
};

}  // namespace exchange
