#include "session/frmAcceso.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/Strings.h"
#include "session/AjustesSesion.h"
#include "session/LBM_Common.h"
#include "session/ModLanzador.h"
#include "session/ServiciosSesion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QString& carpetaEscritorio() {
  static QString c;
  return c;
}

constexpr int kTwips = 15;

QLabel* banda(const QString& texto, const QString& fondo, QWidget* padre) {
  auto* l = new QLabel(texto, padre);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(
      QStringLiteral("background:%1; color:white; font-weight:bold; padding:2px;").arg(fondo));
  return l;
}

// A value for the Exec key of a .desktop file: quoted, with its reserved characters escaped.
QString argumentoDesktop(const QString& a) {
  QString r;
  for (const QChar c : a) {
    if (c == QLatin1Char('\\'))
      r += QStringLiteral("\\\\\\");  // four in the file: one after both unescapings
    else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
      r += QStringLiteral("\\\\");
    if (c == QLatin1Char('%')) r += QLatin1Char('%');
    r += c;
  }
  return QLatin1Char('"') + r + QLatin1Char('"');
}

}  // namespace

void frmAcceso::setCarpetaEscritorio(const QString& carpeta) { carpetaEscritorio() = carpeta; }

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAcceso"));
  setWindowTitle(QStringLiteral("Control de Acceso"));
  // A tool window stays out of the taskbar, as the suite's login box does.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setFixedSize(8685 / kTwips, 4695 / kTwips);

  Label1[2] = banda(QStringLiteral("Control de Acceso"), QStringLiteral("black"), this);
  Label7 =
      new QLabel(AjusteSesion(QStringLiteral("NOMBRE_SUITE"), QStringLiteral("Orvolan")), this);
  Label7->setAlignment(Qt::AlignCenter);
  Label7->setFont(QFont(QStringLiteral("Tahoma"), 24, QFont::Bold));
  Label7->setStyleSheet(QStringLiteral("color:#404040;"));
  const QString web = AjusteSesion(QStringLiteral("WEB_PROVEEDOR"));
  Label8 = new QLabel(web, this);
  Label8->setAlignment(Qt::AlignCenter);
  Label8->setStyleSheet(QStringLiteral("color:blue; text-decoration:underline;"));
  Label8->setCursor(Qt::PointingHandCursor);
  Label8->installEventFilter(this);
  Label8->setVisible(!web.isEmpty());
  Label1[0] = banda(QStringLiteral("AUTENTICACION"), QStringLiteral("#1f4e99"), this);
  Label1[1] = banda(QStringLiteral("Conexiones registradas"), QStringLiteral("#1f4e99"), this);

  TxtUserId = new QLineEdit(QStringLiteral(" "), this);
  TxtUserId->setObjectName(QStringLiteral("TxtUserId"));
  TxtUserId->setToolTip(QStringLiteral("Ingrese el nombre de usuario"));
  TxtUserPassword = new QLineEdit(this);
  TxtUserPassword->setObjectName(QStringLiteral("TxtUserPassword"));
  TxtUserPassword->setEchoMode(QLineEdit::Password);
  TxtUserPassword->setToolTip(QStringLiteral("Ingrese la contraseña"));
  TxtDbName = new QLineEdit(this);
  TxtDbName->setObjectName(QStringLiteral("TxtDbName"));
  TxtDbName->setToolTip(QStringLiteral("ingrese el nombre de la base de datos"));
  TxtServidor = new QLineEdit(this);
  TxtServidor->setObjectName(QStringLiteral("TxtServidor"));
  TxtServidor->setToolTip(QStringLiteral("ingrese el nombre del servidor e instancia"));
  CboPlataformaDB = new QComboBox(this);
  CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
  TxtPuerto = new QLineEdit(QStringLiteral("1433"), this);
  TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto "));
  TxtPuerto->setMaximumWidth(60);
  lstBases = new QListWidget(this);
  lstBases->setFont(QFont(QStringLiteral("Segoe UI"), 9));
  CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
  CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
  bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
  bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  for (QPushButton* b : {CmdRegistrar, CmdLineaComando, bcAceptar, bcCancelar}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  QFont negrita = bcAceptar->font();
  negrita.setBold(true);
  bcAceptar->setFont(negrita);
  bcCancelar->setFont(negrita);

  auto* campos = new QGridLayout;
  campos->addWidget(Label1[0], 0, 0, 1, 3);
  const QList<QPair<QString, QLineEdit*>> filas = {{QStringLiteral("Usuario"), TxtUserId},
                                                   {QStringLiteral("Contraseña"), TxtUserPassword},
                                                   {QStringLiteral("Base de datos"), TxtDbName},
                                                   {QStringLiteral("Servidor"), TxtServidor}};
  int fila = 1;
  for (const auto& [texto, caja] : filas) {
    campos->addWidget(new QLabel(texto, this), fila, 0);
    campos->addWidget(caja, fila, 1, 1, 2);
    ++fila;
  }
  campos->addWidget(new QLabel(QStringLiteral("Plataforma"), this), fila, 0);
  campos->addWidget(CboPlataformaDB, fila, 1);
  campos->addWidget(TxtPuerto, fila, 2);
  campos->setRowStretch(fila + 1, 1);

  auto* lista = new QVBoxLayout;
  lista->addWidget(Label1[1]);
  lista->addWidget(lstBases);

  auto* medio = new QHBoxLayout;
  medio->addLayout(campos, 3);
  medio->addLayout(lista, 2);

  auto* botones = new QHBoxLayout;
  botones->addWidget(CmdRegistrar);
  botones->addWidget(CmdLineaComando);
  botones->addStretch();
  botones->addWidget(bcAceptar);
  botones->addWidget(bcCancelar);

  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 6);
  todo->addWidget(Label1[2]);
  todo->addWidget(Label7);
  todo->addWidget(Label8);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(8, 0, 8, 0);
  cuerpo->addLayout(medio);
  cuerpo->addLayout(botones);
  todo->addLayout(cuerpo);

  connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::Conectar);
  connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::Cancelar);
  connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::Registrar);
  connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CreaAccesoDirecto);
  connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::currentRowChanged, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
    AsignarDatosBase();
    Conectar();
  });
  for (QLineEdit* caja : {TxtDbName, TxtServidor, TxtUserPassword})
    connect(caja, &QLineEdit::textChanged, this, [this, caja] { MensajeInicial(caja); });
  TxtUserId->installEventFilter(this);
  connect(TxtUserId, &QLineEdit::returnPressed, TxtUserPassword,
          [this] { TxtUserPassword->setFocus(); });
  connect(TxtUserPassword, &QLineEdit::returnPressed, this, [this] { TxtDbName->setFocus(); });
  connect(TxtDbName, &QLineEdit::returnPressed, this, [this] { TxtServidor->setFocus(); });
  connect(TxtServidor, &QLineEdit::returnPressed, this, [this] { bcAceptar->setFocus(); });

  // Load.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen())
    move(pantalla->geometry().center() - rect().center());
  llenarlist();
  for (QLineEdit* caja : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(caja);
  gServiciosSesion().estilo->Aplica(this);
}

bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == TxtUserId && evento->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
  if (objeto == Label8 && evento->type() == QEvent::MouseButtonRelease && !Label8->text().isEmpty())
    gServiciosSesion().navegador->AbreURL(Label8->text());
  return QDialog::eventFilter(objeto, evento);
}

QString frmAcceso::placeholderDe(const QLineEdit* caja) const {
  if (caja == TxtUserId) return QStringLiteral("Ingrese el usuario");
  if (caja == TxtDbName) return QStringLiteral("ingrese el nombre de la base de datos");
  if (caja == TxtServidor) return QStringLiteral("ingrese el nombre del servidor e instancia");
  return QString();
}

void frmAcceso::MensajeInicial(QLineEdit* ObjTxt) {
  if (!ObjTxt || enPlaceholder_) return;
  const QString p = placeholderDe(ObjTxt);
  if (ObjTxt->text() != p && !vb::Trim(ObjTxt->text()).isEmpty()) {
    ObjTxt->setStyleSheet(QString());
    return;
  }
  enPlaceholder_ = true;
  ObjTxt->setText(p);
  ObjTxt->setStyleSheet(QStringLiteral("color: rgb(2, 0, 0);"));
  ObjTxt->setSelection(0, static_cast<int>(vb::Trim(p).size()));
  ObjTxt->update();
  enPlaceholder_ = false;
}

QString frmAcceso::NombreConexion() const {
  QString servidor = vb::UCase(vb::Trim(TxtServidor->text()));
  const qsizetype dp = servidor.indexOf(QLatin1Char(':'));
  if (dp >= 0) servidor = servidor.left(dp);
  return vb::UCase(vb::Trim(TxtDbName->text())) + QStringLiteral(" / ") + servidor;
}

void frmAcceso::llenarlist() {
  archivo_ = RutaArchivoBases();
  lstBases->clear();
  if (!QFileInfo(archivo_).isFile()) return;
  for (;;) {
    try {
      for (const QString& linea : LineasArchivoBases(archivo_)) {
        const QString nombre = vb::Trim(linea.section(QLatin1Char(','), 0, 0));
        if (!nombre.isEmpty() && linea.split(QLatin1Char(',')).size() == 5)
          lstBases->addItem(nombre);
      }
      break;
    } catch (const vb::EndOfProgram&) {
      throw;
    } catch (...) {
      const int r = InformaError(ErrorActual(), 18, QStringLiteral("FormLoad"));
      if (r == 4) {
        lstBases->clear();
        continue;
      }
      return;
    }
  }
  if (lstBases->count() > 0) lstBases->setCurrentRow(0);
}

bool frmAcceso::DatosBase(const QString& Nombre) {
  servidorEntrada_.clear();
  baseEntrada_.clear();
  if (!QFileInfo(archivo_).isFile()) return false;
  try {
    for (const QString& linea : LineasArchivoBases(archivo_)) {
      const QStringList campos = linea.split(QLatin1Char(','));
      if (campos.size() != 5) continue;
      if (vb::Trim(campos[0]) == vb::Trim(Nombre)) {
        baseEntrada_ = vb::Trim(campos[1]);
        servidorEntrada_ = vb::Trim(campos[4]);
        return true;
      }
    }
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (...) {
    InformaError(ErrorActual(), 18, QStringLiteral("DatosBase"));
  }
  return false;
}

void frmAcceso::AsignarDatosBase() {
  const QListWidgetItem* item = lstBases->currentItem();
  if (!item) return;
  if (!DatosBase(vb::Trim(item->text()))) return;
  QString servidor = servidorEntrada_;
  const qsizetype dp = servidor.indexOf(QLatin1Char(':'));
  if (dp >= 0) {
    puerto_ = servidor.mid(dp + 1);
    servidor = vb::UCase(vb::Trim(servidor.left(dp)));
  }
  TxtServidor->setText(servidor);
  TxtDbName->setText(baseEntrada_);
  TxtPuerto->setText(puerto_);
  TxtUserId->clear();
  TxtUserPassword->clear();
}

void frmAcceso::Conectar() {
  gUsuarioLogeado = TxtUserId->text();
  gClaveUsuario = TxtUserPassword->text();
  Aceptar = true;
  RegistrarBases();
  hide();
  done(QDialog::Accepted);
}

void frmAcceso::Cancelar() {
  Aceptar = false;
  hide();
  done(QDialog::Rejected);
}

void frmAcceso::RegistrarBases() {
  if (!QFileInfo(RutaArchivoBases()).isFile()) Registrar();
}

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname,
                                  const QString& Usuario, const QString& Password,
                                  const QString& Proveedor) {
  DB_Dll& db = gDB();
  try {
    if (db.gOpenFlag && db.gCnn) db.gCnn->Close();
    const QString cadena = QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";") +
                           QStringLiteral("Server=") + Servidor + QStringLiteral(";") +
                           QStringLiteral("Database =") + Dbname + QStringLiteral(";") +
                           QStringLiteral("UId=") + Usuario + QStringLiteral(";") +
                           QStringLiteral("Pwd=") + Password + QStringLiteral(";");
    if (!db.gCnn->Open(cadena)) return false;
    db.gCnn->Close();
    return true;
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (...) {
    return false;
  }
}

void frmAcceso::Registrar() {
  DB_Dll& db = gDB();
  const QString nombre = NombreConexion();
  if (DatosBase(nombre) && !vb::Trim(servidorEntrada_).isEmpty()) {
    dialogs::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "),
                    dialogs::vbInformation, QStringLiteral("Atencion"));
    return;
  }
  const double puerto = gUtiles().ConvierteMoneda(TxtPuerto->text()).toDouble();
  puerto_ = puerto == 0 ? QStringLiteral("1433") : QString::number(puerto);
  for (QLineEdit* caja : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
    caja->setText(vb::Trim(caja->text()));
  const QString base = vb::UCase(TxtDbName->text());
  const LoginBaseDatos login = LoginDeBase(base);
  // The test connections borrow gDB; its session comes back afterwards.
  struct Previa {
    QString servidor, dbName, usuario, clave, cadena;
    bool abierta;
  } const previa{db.gServidor,   db.gDBName,
                 db.gUsuario,    db.gUserPassWord,
                 db.gConnString, db.gOpenFlag && db.gCnn && db.gCnn->State() == ado::adStateOpen};
  auto restaura = [&] {
    if (db.gCnn) db.gCnn->Close();
    db.gServidor = previa.servidor;
    db.gDBName = previa.dbName;
    db.gUsuario = previa.usuario;
    db.gUserPassWord = previa.clave;
    db.gConnString = previa.cadena;
    db.gOpenFlag = previa.abierta && db.gCnn && db.gCnn->Open(previa.cadena);
    if (db.gOpenFlag && !vb::Trim(previa.dbName).isEmpty())
      db.gCnn->setDefaultDatabase(previa.dbName);
  };
  try {
    if (!ExisteBaseDeDatos(TxtServidor->text(), base, login.usuario, login.clave,
                           QStringLiteral("SQLOLEDB"))) {
      if (db.gOpenFlag && db.gCnn) db.gCnn->Close();
      db.gServidor = TxtServidor->text();
      db.gUsuario = TxtUserId->text();
      db.gUserPassWord = TxtUserPassword->text();
      db.gDBName = TxtDbName->text();
      db.OpenServerADODB(false, 3, QString(), true, true);
      if (!db.gOpenFlag) {
        dialogs::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text() +
                            QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                        dialogs::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
        restaura();
        return;
      }
    }
    bool oracle = false;
    AgregaBaseArchivo(nombre, TxtDbName->text(), login.usuario, login.clave, TxtServidor->text(),
                      QString(), oracle);
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (...) {
    const vb::RuntimeError e = ErrorActual();
    static const QList<long> ignorados = {3704, -2147023840L, 1056, 440, 20480};
    if (!ignorados.contains(e.Number))
      dialogs::MsgBox(QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") +
                      QStringLiteral("SQL-DMO error:  ") + QString::number(e.Number) +
                      QStringLiteral(" ") + e.Description);
  }
  // The suite's data-source registration tool, when the installation has one.
  const QString herramienta = AjusteSesion(QStringLiteral("HERRAMIENTA_REGISTRO"));
  if (!herramienta.isEmpty() && !herramienta.contains(QLatin1Char('/'))) {
    const QString ruta = QDir(vb::AppPath()).filePath(herramienta);
    if (QFileInfo(ruta).isFile())
      ArrancaPrograma(ruta, {QStringLiteral("Server=") + TxtServidor->text() +
                             QStringLiteral(";DB=") + TxtDbName->text() + QStringLiteral(";")});
  }
  restaura();
  llenarlist();
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
  QStringList partes = QProcess::splitCommand(Archivo);
  QProcess proceso;
  if (!partes.isEmpty()) {
    const QString programa = partes.takeFirst();
    proceso.setWorkingDirectory(vb::AppPath());
    proceso.start(programa, partes);
  }
  if (proceso.state() == QProcess::NotRunning || !proceso.waitForStarted(5000)) {
    ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
    return false;
  }
  // The dialog keeps painting while the tool runs.
  while (proceso.state() != QProcess::NotRunning) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    proceso.waitForFinished(50);
  }
  return true;
}

void frmAcceso::CreaAccesoDirecto() {
  try {
    QString carpeta = carpetaEscritorio();
    if (carpeta.isEmpty())
      carpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString titulo = vb::Trim(QCoreApplication::applicationName());
    if (titulo.isEmpty()) titulo = NombreEjecutable();
    const QString archivo = QDir(carpeta).filePath(titulo + QStringLiteral(".desktop"));
    const QString destino = QCoreApplication::applicationFilePath();
    if (QFileInfo::exists(archivo)) {
      dialogs::MsgBox(QStringLiteral("El acceso directo ya existe."), dialogs::vbInformation,
                      QStringLiteral("Acceso Directo"));
      return;
    }
    // No password goes into the shortcut.
    const QString argumentos =
        LineaComandoSesion(TxtServidor->text(), TxtDbName->text(), TxtUserId->text(), QString(),
                           QString(), QString())
            .replace(QStringLiteral("@UsuarioLogeado = ") + TxtUserId->text(),
                     QStringLiteral("@UsuarioLogeado = "));
    QFile f(archivo);
    if (!QDir().mkpath(carpeta) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw vb::RuntimeError(75, QStringLiteral("No se pudo escribir ") + archivo);
    const QString texto = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + titulo +
                          QStringLiteral("\nExec=") + argumentoDesktop(destino) + QLatin1Char(' ') +
                          argumentoDesktop(argumentos) + QStringLiteral("\nIcon=") + destino +
                          QStringLiteral("\nTerminal=false\n");
    f.write(texto.toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (...) {
    dialogs::MsgBox(QStringLiteral("Se ha producido un error: ") + ErrorActual().Description,
                    dialogs::vbCritical, QStringLiteral("Error"));
    return;
  }
  dialogs::MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                  dialogs::vbInformation, QStringLiteral("Acceso Directo"));
}
