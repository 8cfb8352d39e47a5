#pragma once
// The connection dialog "Control de Acceso": suite user, password, database and server,
// the registered connections of BASES.TXT, registration and a desktop shortcut.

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

  // The actions of the buttons and the list, callable without showing the dialog.
  void Conectar();
  void Cancelar();
  void Registrar();
  void CreaAccesoDirecto();
  void AsignarDatosBase();

  void llenarlist();
  void RegistrarBases();
  // Looks an entry up by display name (exact after trimming); false when none.
  bool DatosBase(const QString& Nombre);
  bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                         const QString& Password, const QString& Proveedor);
  void MensajeInicial(QLineEdit* ObjTxt);
  // The display name of the typed connection: "DATABASE / SERVER".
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

  QString archivo_;
  QString puerto_;
  QString servidorEntrada_;
  QString baseEntrada_;
  bool enPlaceholder_ = false;
};
