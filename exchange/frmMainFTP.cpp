/*
 * Shows a dialog in which an operator connects to an FTP server, walks its folders and transfers,
 * renames or deletes what is there. The constructor builds the widgets through arma, loads the
 * last server and user, and ties the progress signal of the single cFTP to the bar. Each button's
 * slot calls that cFTP, and RefrescaLista redraws the tree from its Directory() list. The tree
 * holds just names and texts, so seleccion goes back to that list to tell folders from files. A
 * connection has to be opened before the file actions can work.
 */
#include "exchange/frmMainFTP.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/net/LocalName.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>

namespace exchange {

// Also picks the settings file, so another value here would leave the stored server and user
// behind.
const char* const kAplicacionFtp = "OrvolanFTP";

// Whole seconds come in, so the two decimals are zeros.
QString TextoSegundos(qint64 segundos) {
  return vb::Format(segundos, QStringLiteral("###,##0.00"));
}

namespace {

// A row that RefrescaLista adds itself; the slots compare against it because it need not be in
// Directory().
const QString kPadre = QStringLiteral("..");

// The system timer in whole seconds; steady, so that midnight or a clock change is no jump.
qint64 SegundoActual() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Date and time in the regional form, as the program writes them everywhere.
QString TextoFecha(const QDateTime& momento) {
  return momento.isValid() ? vb::CStr(momento) : QString();
}

// The server file a listed name stands for, as the listing gave it: "/carpeta/nombre" de server.
QString ArchivoServidor(const QString& servidor, const QString& carpeta, const QString& nombre) {
  const QString ruta =
      nombre.startsWith(QLatin1Char('/'))
          ? nombre
          : carpeta + (carpeta.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                nombre;
  return QLatin1Char('"') + ruta + QStringLiteral("\" de ") + servidor;
}

}  // namespace

// clave_ is built from ajustes_, so ajustes_ must stay declared before it in the class: members
// are built in declaration order.
frmMainFTP::frmMainFTP(QWidget* parent)
    : QDialog(parent),
      mFTP(std::make_unique<cFTP>()),
      ajustes_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvolan"),
               QString::fromLatin1(kAplicacionFtp)),
      clave_(ajustes_, QString::fromLatin1(kAplicacionFtp)) {
  arma();
  // The group stays open for the life of the dialog; cmdConnect_Click relies on that to write
  // Server and User to the place they are read from here.
  ajustes_.beginGroup(QStringLiteral("Settings"));
  txtServer->setText(ajustes_.value(QStringLiteral("Server")).toString());
  txtUser->setText(ajustes_.value(QStringLiteral("User")).toString());
  txtPassword->setText(clave_.lee());
  // Replaces the active mode that the cFTP constructor sets.
  mFTP->SetModePassive();
  mFTP->SetTransferBinary();
  setWindowTitle(QStringLiteral("No Conectado."));
  connect(mFTP.get(), &cFTP::FileTransferProgress, this, [this](qint64 hechos, qint64 total) {
    // The bar counts in kilobytes: an int holds files past 4 GB that way.
    pb->setMaximum(int(total / 1024));
    pb->setMinimum(0);
    if (hechos < total) pb->setValue(int(hechos / 1024));
  });
  // Both file choosers are held as replaceable functions. An empty result means the operator
  // cancelled, and the slots check for it.
  pideArchivoGuardar = [this](const QString& nombre) {
    return QFileDialog::getSaveFileName(this, QString(), nombre);
  };
  pideArchivoAbrir = [this] { return QFileDialog::getOpenFileName(this); };
}

frmMainFTP::~frmMainFTP() { mFTP->CloseConnection(); }

// QDialog comes through here on accept, reject and closing the window, so the session ends even if
// the dialog object lives on. The destructor covers a dialog destroyed without it, so
// CloseConnection may run twice.
void frmMainFTP::done(int resultado) {
  mFTP->CloseConnection();
  QDialog::done(resultado);
}

void frmMainFTP::arma() {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* marco = new QGroupBox(QStringLiteral("Propiedades de Conexion"));
  auto* g = new QGridLayout(marco);
  txtServer = new QLineEdit;
  txtUser = new QLineEdit;
  txtPassword = new QLineEdit;
  txtPassword->setEchoMode(QLineEdit::Password);
  g->addWidget(new QLabel(QStringLiteral("Server:")), 0, 0);
  g->addWidget(txtServer, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Usuario:")), 1, 0);
  g->addWidget(txtUser, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Password:")), 2, 0);
  g->addWidget(txtPassword, 2, 1);
  auto* modo = new QGroupBox(QStringLiteral("Modo de conexion"));
  auto* lm = new QVBoxLayout(modo);
  optActive = new QRadioButton(QStringLiteral("Conexion Activa"));
  optPassive = new QRadioButton(QStringLiteral("Conexion Pasiva"));
  optActive->setChecked(true);
  lm->addWidget(optActive);
  lm->addWidget(optPassive);
  auto* tipo = new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"));
  auto* lt = new QVBoxLayout(tipo);
  optBin = new QRadioButton(QStringLiteral("Transferencia de archivos binarios"));
  optAscii = new QRadioButton(QStringLiteral("Transferencia de archivos ASCII"));
  optBin->setChecked(true);
  lt->addWidget(optBin);
  lt->addWidget(optAscii);
  g->addWidget(modo, 0, 2, 3, 1);
  g->addWidget(tipo, 0, 3, 3, 1);
  cmdConnect = new QPushButton(QStringLiteral("&Conectar"));
  cmdDisconnect = new QPushButton(QStringLiteral("&Desconectar"));
  g->addWidget(cmdConnect, 0, 4);
  g->addWidget(cmdDisconnect, 1, 4);
  TxtDir = new QLineEdit;
  lv = new QTreeWidget;
  lv->setRootIsDecorated(false);
  lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"),
                       QStringLiteral("Last Accessed"), QStringLiteral("Attributes")});
  cmdDownload = new QPushButton(QStringLiteral("Bajar Archivo del Servidor"));
  cmdDelete = new QPushButton(QStringLiteral("Eliminar Item"));
  cmdRefresh = new QPushButton(QStringLiteral("Refrescar Lista"));
  cmdUpload = new QPushButton(QStringLiteral("Subir Archivo al Server"));
  cmdRename = new QPushButton(QStringLiteral("Renombrar Archivo"));
  cmdCreateDir = new QPushButton(QStringLiteral("Crear un Directorio"));
  pb = new QProgressBar;
  pb->hide();
  auto* botones = new QGridLayout;
  botones->addWidget(cmdDownload, 0, 0);
  botones->addWidget(cmdDelete, 0, 1);
  botones->addWidget(cmdRefresh, 0, 2);
  botones->addWidget(cmdUpload, 1, 0);
  botones->addWidget(cmdRename, 1, 1);
  botones->addWidget(cmdCreateDir, 1, 2);
  // The widgets above are created without a parent; adding them to this layout makes them children
  // of the dialog, which then deletes them. A widget left out of the layouts would have no owner.
  auto* v = new QVBoxLayout(this);
  v->addWidget(marco);
  v->addWidget(TxtDir);
  v->addWidget(lv);
  v->addLayout(botones);
  v->addWidget(pb);
  connect(cmdConnect, &QPushButton::clicked, this, &frmMainFTP::cmdConnect_Click);
  connect(cmdDisconnect, &QPushButton::clicked, this, &frmMainFTP::cmdDisconnect_Click);
  connect(cmdDownload, &QPushButton::clicked, this, &frmMainFTP::cmdDownload_Click);
  connect(cmdUpload, &QPushButton::clicked, this, &frmMainFTP::cmdUpload_Click);
  connect(cmdRename, &QPushButton::clicked, this, &frmMainFTP::cmdRename_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmMainFTP::cmdDelete_Click);
  connect(cmdCreateDir, &QPushButton::clicked, this, &frmMainFTP::cmdCreateDir_Click);
  connect(cmdRefresh, &QPushButton::clicked, this, &frmMainFTP::RefrescaLista);
  // The slot takes neither the item nor the column of the signal and works on the current row
  // instead.
  connect(lv, &QTreeWidget::itemDoubleClicked, this, &frmMainFTP::lv_DblClick);
  connect(TxtDir, &QLineEdit::returnPressed, this, &frmMainFTP::TxtDir_Enter);
  connect(optActive, &QRadioButton::clicked, this, [this] { mFTP->SetModeActive(); });
  connect(optPassive, &QRadioButton::clicked, this, [this] { mFTP->SetModePassive(); });
  connect(optAscii, &QRadioButton::clicked, this, [this] { mFTP->SetTransferASCII(); });
  connect(optBin, &QRadioButton::clicked, this, [this] { mFTP->SetTransferBinary(); });
}

// Opens the session, moves to the root and lists it. The server, user and password are remembered
// after success only, so a mistyped attempt does not replace the stored ones.
void frmMainFTP::cmdConnect_Click() {
  if (!mFTP->OpenConnection(txtServer->text(), txtUser->text(), txtPassword->text(), puerto)) {
    // A server without TLS is told as such: the operator cannot guess it.
    const bool inseguro = mFTP->lastFailure().code == net::kSecureFailure;
    dialogs::MsgBox(
        QStringLiteral("No se pudo conectar") +
            (inseguro ? QStringLiteral("\n\n") + mFTP->GetLastErrorMessage() : QString()),
        dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
    return;
  }
  mFTP->SetFTPDirectory(QStringLiteral("/"));
  setWindowTitle(QStringLiteral("Conectado a ") + txtServer->text() + QStringLiteral(" como ") +
                 txtUser->text() + QStringLiteral(" a la hora: ") +
                 TextoFecha(QDateTime::currentDateTime()));
  RefrescaLista();
  ajustes_.setValue(QStringLiteral("Server"), txtServer->text());
  ajustes_.setValue(QStringLiteral("User"), txtUser->text());
  ajustes_.sync();
  clave_.recuerda(txtPassword->text());
}

// With the tree emptied there is no current row, so seleccion returns an empty name and download,
// rename and delete stop at once, although Directory() still holds the last listing.
void frmMainFTP::cmdDisconnect_Click() {
  mFTP->CloseConnection();
  lv->clear();
  setWindowTitle(QStringLiteral("No Conectado"));
}

// Asks the server for the folder and its entries, then rebuilds the tree. The listing's result is
// not checked: a failure leaves Directory() empty, and the operator sees just the ".." row.
void frmMainFTP::RefrescaLista() {
  TxtDir->setText(mFTP->GetFTPDirectory().trimmed());
  mFTP->GetDirectoryListing(QStringLiteral("*.*"));
  lv->clear();
  const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
  (new QTreeWidgetItem(lv, {kPadre}))->setIcon(0, carpeta);
  for (const cDirItem& i : mFTP->Directory()) {
    auto* fila = new QTreeWidgetItem(lv, {i.Filename});
    if (i.Directory) {
      fila->setIcon(0, carpeta);
      fila->setText(1, QStringLiteral("< DIRECTORIO >"));
      // Folders leave the date and attribute columns blank.
      continue;
    }
    fila->setIcon(0, archivo);
    fila->setText(1, QString::number(i.FileSize));
    // GetDirectoryListing gives all three times of an entry the same modification time, so this
    // column shows that one.
    fila->setText(2, TextoFecha(i.LastWriteTime));
    fila->setText(3, i.TextoAtributos());
  }
}

// Returns the name in the current row, or an empty one without touching *esCarpeta; callers
// therefore set their flag to false first. The pointer must not be null.
QString frmMainFTP::seleccion(bool* esCarpeta) const {
  const QTreeWidgetItem* i = lv->currentItem();
  if (!i) return QString();
  const QString nombre = i->text(0);
  // Null when the name is not in the listing; apart from "..", such a name counts as a file.
  const cDirItem* d = mFTP->Directory().Item(nombre);
  *esCarpeta = nombre == kPadre || (d && d->Directory);
  return nombre;
}

void frmMainFTP::lv_DblClick() {
  bool carpeta = false;
  const QString nombre = seleccion(&carpeta);
  if (nombre.isEmpty()) return;
  if (nombre == kPadre) {
    QString actual = mFTP->GetFTPDirectory();
    // Cuts the last level off: "/a/b" becomes "/a". For "/a" the last slash is at 0, and the
    // minimum of 1 keeps "/" instead of an empty path.
    actual = actual.left(qMax<qsizetype>(actual.lastIndexOf(QLatin1Char('/')), 1));
    mFTP->SetFTPDirectory(actual);
  } else if (carpeta) {
    mFTP->SetFTPDirectory(nombre);
  } else {
    // The download refreshes the list itself, hence the return before the refresh below.
    cmdDownload_Click();
    return;
  }
  RefrescaLista();
}

void frmMainFTP::TxtDir_Enter() {
  // If the server refuses the folder, the list and the typed text stay as they are.
  if (mFTP->SetFTPDirectory(TxtDir->text().trimmed())) RefrescaLista();
}

// Settles the local name first, then transfers, then records the pair in bajados_ so that
// guardaOtro can protect the file later. Folders, "..", and an empty selection end it at once.
void frmMainFTP::cmdDownload_Click() {
  bool carpeta = false;
  const QString nombre = seleccion(&carpeta);
  if (nombre.isEmpty() || carpeta) return;
  // The server's name may carry folders or ".." that would write elsewhere: only its plain
  // file name is proposed.
  const QString propuesto = net::PlainFileName(nombre);
  if (propuesto.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("El nombre \"") + nombre +
                        QStringLiteral("\" que da el servidor no sirve como nombre de archivo."),
                    dialogs::vbExclamation);
    return;
  }
  if (propuesto != nombre)
    dialogs::MsgBox(QStringLiteral("El nombre \"") + nombre +
                        QStringLiteral("\" que da el servidor lleva carpetas o caracteres que "
                                       "no puede llevar un archivo: se propone guardarlo como \"") +
                        propuesto + QStringLiteral("\"."),
                    dialogs::vbInformation);
  // The operator may type any other name here, so the check in guardaOtro has to come after this
  // and use the final path.
  const QString local = pideArchivoGuardar(propuesto).trimmed();
  const QString remoto =
      ArchivoServidor(txtServer->text().trimmed(), mFTP->GetFTPDirectory(), nombre);
  if (!local.isEmpty() && guardaOtro(local, remoto)) return;
  pb->show();
  const qint64 inicio = SegundoActual();
  if (!local.isEmpty()) {
    // The server is asked for nombre as listed, not for the cleaned proposal, which it may not
    // know.
    if (mFTP->FTPDownloadFile(local, nombre)) {
      // Recorded after a complete download only; the absolute path makes a relative and a full
      // spelling of one file meet in the same key.
      bajados_[QFileInfo(local).absoluteFilePath()] = remoto;
      dialogs::MsgBox(QStringLiteral("Bajada completada en ") +
                      TextoSegundos(SegundoActual() - inicio) + QStringLiteral(" Segundos."));
    } else {
      dialogs::MsgBox(mFTP->GetLastErrorMessage());
    }
  }
  pb->hide();
  RefrescaLista();
}

// Tells the operator and returns true when local still exists and holds a different server file
// downloaded through this dialog. If "/a/x.txt" was saved as a local x.txt, saving "/b/x.txt" over
// it is refused, while fetching "/a/x.txt" again is allowed. Files that this dialog did not
// download give false.
bool frmMainFTP::guardaOtro(const QString& local, const QString& remoto) {
  const QFileInfo archivo(local);
  const auto previo = bajados_.find(archivo.absoluteFilePath());
  if (previo == bajados_.end() || previo->second == remoto || !archivo.exists()) return false;
  dialogs::MsgBox(QStringLiteral("El archivo ") + local + QStringLiteral(" ya guarda ") +
                      previo->second + QStringLiteral(", bajado antes: no se reemplaza con ") +
                      remoto + QStringLiteral(". Bájelo con otro nombre."),
                  dialogs::vbExclamation);
  return true;
}

void frmMainFTP::cmdUpload_Click() {
  const QString local = pideArchivoAbrir();
  // Only the file name is sent, so the upload lands in the session's current folder. A cancelled
  // chooser gives an empty name, which skips the transfer.
  const QString remoto = QFileInfo(local).fileName().trimmed();
  pb->show();
  const qint64 inicio = SegundoActual();
  if (!remoto.isEmpty()) {
    if (mFTP->FTPUploadFile(local, remoto))
      dialogs::MsgBox(QStringLiteral("Subida de archivos completa en ") +
                      TextoSegundos(SegundoActual() - inicio) + QStringLiteral(" segundos."));
    else
      dialogs::MsgBox(mFTP->GetLastErrorMessage());
  }
  pb->hide();
  RefrescaLista();
}

// Works on files only. A cancelled or blank answer changes nothing, and the list is read again
// only when the server accepted the new name.
void frmMainFTP::cmdRename_Click() {
  bool carpeta = false;
  const QString nombre = seleccion(&carpeta);
  if (nombre.isEmpty() || carpeta) return;
  const QString nuevo =
      dialogs::InputBox(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:"))
          .trimmed();
  if (nuevo.isEmpty()) return;
  if (mFTP->RenameFTPFile(nombre, nuevo)) {
    dialogs::MsgBox(QStringLiteral("Se ha renombrado al archivo correctamente"));
    RefrescaLista();
  } else {
    dialogs::MsgBox(mFTP->GetLastErrorMessage());
  }
}

void frmMainFTP::cmdDelete_Click() {
  bool carpeta = false;
  const QString nombre = seleccion(&carpeta);
  // seleccion reports ".." as a folder, so without this test the code below would ask the server
  // to remove the parent folder.
  if (nombre.isEmpty() || nombre == kPadre) return;
  if (dialogs::MsgBox(
          QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QLatin1Char('?'),
          dialogs::vbQuestion | dialogs::vbYesNo, QStringLiteral("Delete?")) != dialogs::vbYes)
    return;
  // Folders and files need different FTP commands, and the flag from seleccion picks the one to
  // send.
  const bool bien = carpeta ? mFTP->RemoveFTPDirectory(nombre) : mFTP->DeleteFTPFile(nombre);
  if (!bien) {
    dialogs::MsgBox(mFTP->GetLastErrorMessage());
    return;
  }
  dialogs::MsgBox(carpeta ? QStringLiteral("El directorio ") + nombre +
                                QStringLiteral(" fue eliminado correctamente")
                          : QStringLiteral("El Archivo ") + nombre +
                                QStringLiteral(" fue eliminado correctamente."),
                  dialogs::vbInformation);
  RefrescaLista();
}

// A plain name is created inside the session's current folder, and the refresh then makes the new
// folder appear in the tree. A blank answer ends it without asking the server.
void frmMainFTP::cmdCreateDir_Click() {
  const QString nombre =
      dialogs::InputBox(QStringLiteral("Por Favor ingrese el nombre para el directorio:"))
          .trimmed();
  if (nombre.isEmpty()) return;
  if (mFTP->CreateFTPDirectory(nombre)) {
    dialogs::MsgBox(
        QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"),
        dialogs::vbInformation);
    RefrescaLista();
  } else {
    dialogs::MsgBox(mFTP->GetLastErrorMessage());
  }
}

}  // namespace exchange
