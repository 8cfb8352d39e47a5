#pragma once
// The connection dialog "Control de Acceso": suite user, password, database and server,
// the registered connections of BASES.TXT, registration and a desktop shortcut.

#include "data/ServiciosDatos.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAcceso : public QDialog {
  Q_OBJECT
 public:
  explicit frmAcceso(QWidget* parent = nullptr);

  bool Aceptar = false;

  QLabel* Label1[3] = {};
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* TxtUserId = nullptr;
  QLineEdit* TxtUserPassword = nullptr;
  QLineEdit* TxtDbName = nullptr;
  QLineEdit* TxtServidor = nullptr;
  QComboBox* CboPlataformaDB = nullptr;
  QLineEdit* TxtPuerto = nullptr;
  QListWidget* lstBases = nullptr;
  QPushButton* CmdRegistrar = nullptr;
  QPushButton* CmdLineaComando = nullptr;
  QPushButton* bcAceptar = nullptr;
  QPushButton* bcCancelar = nullptr;

  // The typed values; a box that still shows its placeholder gives empty text. Only the
  // dialog reads its boxes: its callers work on these values.
  DatosConexion Datos() const;
  // Shows the values; a blank one leaves its box as it is (the registered connection chosen).
  void PonDatos(const DatosConexion& datos);
  // What is missing before "Conectar" may accept, empty when nothing is.
  static QString FaltaEnDatos(const DatosConexion& datos);
  // Why the connection cannot be registered in BASES.TXT, empty when it can.
  static QString MotivoRechazo(const DatosConexion& datos);
  // The display name of a connection: "DATABASE / SERVER".
  static QString NombreConexion(const DatosConexion& datos);

  // The actions of the buttons and the list, callable without showing the dialog.
  // Conectar accepts only complete values, and without BASES.TXT only a connection that
  // could be registered.
  void Conectar();
  void Cancelar();
  // True when the typed connection is registered (or already was).
  bool Registrar();
  void CreaAccesoDirecto();
  void AsignarDatosBase();

  void llenarlist();
  bool RegistrarBases();
  // Looks an entry up by display name (exact after trimming); false when none.
  bool DatosBase(const QString& Nombre);
  bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                         const QString& Password, const QString& Proveedor);
  void MensajeInicial(QLineEdit* ObjTxt);
  // The display name of the typed connection.
  QString NombreConexion() const;
  QString ArchivoBases() const { return archivo_; }

  // Runs a command line (program and arguments, no shell) and waits for it while the
  // interface keeps handling events; false with the message when it cannot start.
  bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);

  // Where the desktop shortcut goes; empty: the user's desktop folder.
  static void setCarpetaEscritorio(const QString& carpeta);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QString placeholderDe(const QLineEdit* caja) const;
  QString textoDe(const QLineEdit* caja) const;
  bool registraEntrada(const QString& nombre, const DatosConexion& datos);
  void arrancaHerramientaRegistro(const DatosConexion& datos);

  QString archivo_;
  QString puerto_;
  QString servidorEntrada_;
  QString baseEntrada_;
  bool enPlaceholder_ = false;
};
