/*
 * Builds the login dialog and turns what its boxes hold into a DatosConexion. The constructor
 * creates the widgets, wires their signals and then loads the registered connections; choosing one
 * looks it up in the file again and fills the database, server and port boxes. Hints are real text
 * inside the boxes, put there by MensajeInicial, so values have to be read through Datos() or
 * textoDe(), which drop them. Conectar checks the values, makes sure the connections file exists,
 * and leaves user and password in the session globals before closing with Aceptar set.
 */
#include "session/frmAcceso.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/TextBox.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/AjustesSesion.h"
#include "session/LBM_Common.h"
#include "session/ServiciosSesion.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kTwips = 15;

QLabel* banda(const QString& texto, const QString& fondo, QWidget* padre) {
  auto* l = new QLabel(texto, padre);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(
      QStringLiteral("background:%1; color:white; font-weight:bold; padding:2px;").arg(fondo));
  return l;
}

}  // namespace

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAcceso"));
  setWindowTitle(QStringLiteral("Control de Acceso"));
  // A tool window stays out of the taskbar, as the suite's login box does.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // The sizes are in twips, 15 to a pixel at 96 dpi: 8685 / 15 = 579 by 4695 / 15 = 313 pixels,
  // with no remainder lost.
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

  // The suite's own controls: a focused button takes Enter as well as Space, the password
  // shows the form's "*", and a placeholder selected on focus stays selected on a click.
  TxtUserId = new forms::TextBox(this, QStringLiteral("TxtUserId"));
  TxtUserId->setText(QStringLiteral(" "));
  TxtUserId->setToolTip(QStringLiteral("Ingrese el nombre de usuario"));
  auto* clave = new forms::TextBox(this, QStringLiteral("TxtUserPassword"));
  clave->SetPasswordChar(QStringLiteral("*"));
  TxtUserPassword = clave;
  TxtUserPassword->setToolTip(QStringLiteral("Ingrese la contraseña"));
  TxtDbName = new forms::TextBox(this, QStringLiteral("TxtDbName"));
  TxtDbName->setToolTip(QStringLiteral("ingrese el nombre de la base de datos"));
  TxtServidor = new forms::TextBox(this, QStringLiteral("TxtServidor"));
  TxtServidor->setToolTip(QStringLiteral("ingrese el nombre del servidor e instancia"));
  CboPlataformaDB = new QComboBox(this);
  // The order matters: Datos() and PonDatos() take index 1 to be ORACLE.
  CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
  TxtPuerto = new forms::TextBox(this, QStringLiteral("TxtPuerto"));
  TxtPuerto->setText(QStringLiteral("1433"));
  TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto "));
  TxtPuerto->setMaximumWidth(60);
  lstBases = new QListWidget(this);
  lstBases->setFont(QFont(QStringLiteral("Segoe UI"), 9));
  CmdRegistrar =
      new forms::CommandButton(QStringLiteral("Registrar"), this, QStringLiteral("CmdRegistrar"));
  CmdLineaComando = new forms::CommandButton(QStringLiteral("Crear Acceso Directo"), this,
                                             QStringLiteral("CmdLineaComando"));
  bcAceptar =
      new forms::CommandButton(QStringLiteral("Conectar"), this, QStringLiteral("bcAceptar"));
  bcCancelar =
      new forms::CommandButton(QStringLiteral("Cancelar"), this, QStringLiteral("bcCancelar"));
  // QDialog makes its push buttons auto-default, and Enter in a text box would then press one of
  // them. Here Enter moves the focus from box to box, so the buttons give that up.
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
  // Clicking the row that is already current changes no row, so itemClicked is needed to fill the
  // boxes again; the arrow keys arrive through currentRowChanged. A click on another row runs the
  // lookup twice with the same result.
  connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::currentRowChanged, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
    AsignarDatosBase();
    Conectar();
  });
  // An emptied box gets its hint back at once. TxtUserId is left out and gets its own when it
  // takes the focus, through the event filter.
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
  // Has to come after the connections above: selecting the first row fires currentRowChanged,
  // which fills the boxes. MensajeInicial then puts hints in those still blank and leaves filled
  // ones alone.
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

// Both MensajeInicial and textoDe compare against these texts, so they must come from this one
// place. The password box has no hint and gets a null string.
QString frmAcceso::placeholderDe(const QLineEdit* caja) const {
  if (caja == TxtUserId) return QStringLiteral("Ingrese el usuario");
  if (caja == TxtDbName) return QStringLiteral("ingrese el nombre de la base de datos");
  if (caja == TxtServidor) return QStringLiteral("ingrese el nombre del servidor e instancia");
  return QString();
}

// Keeps typed text and removes the hint's style, or puts the hint in. "ventas" stays; a text of
// blanks gives way to the hint; a box already showing its hint passes through again and has it
// reselected.
void frmAcceso::MensajeInicial(QLineEdit* ObjTxt) {
  if (!ObjTxt || enPlaceholder_) return;
  const QString p = placeholderDe(ObjTxt);
  if (ObjTxt->text() != p && !vb::Trim(ObjTxt->text()).isEmpty()) {
    ObjTxt->setStyleSheet(QString());
    return;
  }
  // setText fires textChanged, which for three of the boxes is connected back to this method;
  // while the flag is set that nested call returns at once.
  enPlaceholder_ = true;
  ObjTxt->setText(p);
  ObjTxt->setStyleSheet(QStringLiteral("color: rgb(2, 0, 0);"));
  // With the hint selected, the first key typed replaces it whole.
  ObjTxt->setSelection(0, static_cast<int>(vb::Trim(p).size()));
  ObjTxt->update();
  enPlaceholder_ = false;
}

// No flag marks a hint: the box is taken as blank when its text equals the hint exactly. Other
// text comes back untrimmed.
QString frmAcceso::textoDe(const QLineEdit* caja) const {
  const QString t = caja->text();
  return t == placeholderDe(caja) ? QString() : t;
}

// TxtPuerto is not among these values; a port can travel inside the server text, as in
// "SRV1:1500".
DatosConexion frmAcceso::Datos() const {
  DatosConexion d;
  d.usuario = textoDe(TxtUserId);
  d.clave = textoDe(TxtUserPassword);
  d.dbName = textoDe(TxtDbName);
  d.servidor = textoDe(TxtServidor);
  d.oracle = CboPlataformaDB->currentIndex() == 1;
  return d;
}

void frmAcceso::PonDatos(const DatosConexion& datos) {
  // A blank value in hand leaves what the box shows (the registered connection chosen).
  auto pon = [](QLineEdit* caja, const QString& v) {
    if (!vb::Trim(v).isEmpty()) caja->setText(v);
  };
  pon(TxtDbName, datos.dbName);
  pon(TxtServidor, datos.servidor);
  pon(TxtUserId, datos.usuario);
  pon(TxtUserPassword, datos.clave);
  CboPlataformaDB->setCurrentIndex(datos.oracle ? 1 : 0);
}

// Blanks alone count as missing. The password is not checked, so an empty one passes.
QString frmAcceso::FaltaEnDatos(const DatosConexion& d) {
  if (vb::Trim(d.usuario).isEmpty()) return QStringLiteral("Ingrese el usuario.");
  if (vb::Trim(d.dbName).isEmpty() || vb::Trim(d.servidor).isEmpty())
    return QStringLiteral(
        "Ingrese la base de datos y el servidor, o elija una conexión "
        "registrada.");
  return QString();
}

// Registrar looks entries up by this text, so case and outer blanks must not change it: " ventas "
// with "srv1:1500" gives "VENTAS / SRV1". The port is cut off and does not tell entries apart.
QString frmAcceso::NombreConexion(const DatosConexion& d) {
  QString servidor = vb::UCase(vb::Trim(d.servidor));
  const qsizetype dp = servidor.indexOf(QLatin1Char(':'));
  if (dp >= 0) servidor = servidor.left(dp);
  return vb::UCase(vb::Trim(d.dbName)) + QStringLiteral(" / ") + servidor;
}

QString frmAcceso::NombreConexion() const { return NombreConexion(Datos()); }

// Sets archivo_, which DatosBase reads, so it has to run before a lookup. With no file the list is
// left empty.
void frmAcceso::llenarlist() {
  archivo_ = RutaArchivoBases();
  lstBases->clear();
  if (!QFileInfo(archivo_).isFile()) return;
  const bool leida = vb::RunStep(
      [&] {
        lstBases->clear();
        for (const QString& linea : LineasArchivoBases(archivo_)) {
          // An entry is exactly five comma-separated fields, the first being its name; a comma
          // inside a field makes six and the line is passed over.
          const QString nombre = vb::Trim(linea.section(QLatin1Char(','), 0, 0));
          if (!nombre.isEmpty() && linea.split(QLatin1Char(',')).size() == 5)
            lstBases->addItem(nombre);
        }
      },
      [](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("FormLoad")));
      });
  // Fires currentRowChanged, so AsignarDatosBase replaces what the boxes hold and clears user and
  // password.
  if (leida && lstBases->count() > 0) lstBases->setCurrentRow(0);
}

// Leaves its result in servidorEntrada_ and baseEntrada_, emptied first so that a failed lookup
// does not leave the previous entry there. Names are compared with case, and the first match wins.
bool frmAcceso::DatosBase(const QString& Nombre) {
  servidorEntrada_.clear();
  baseEntrada_.clear();
  if (!QFileInfo(archivo_).isFile()) return false;
  bool hallada = false;
  vb::RunStep(
      [&] {
        for (const QString& linea : LineasArchivoBases(archivo_)) {
          const QStringList campos = linea.split(QLatin1Char(','));
          if (campos.size() != 5 || vb::Trim(campos[0]) != vb::Trim(Nombre)) continue;
          baseEntrada_ = vb::Trim(campos[1]);
          servidorEntrada_ = vb::Trim(campos[4]);
          hallada = true;
          return;
        }
      },
      [](int) {
        InformaError(ErrorActual(), 18, QStringLiteral("DatosBase"));
        return vb::ErrorAnswer::Leave;
      });
  return hallada;
}

void frmAcceso::AsignarDatosBase() {
  const QListWidgetItem* item = lstBases->currentItem();
  if (!item) return;
  if (!DatosBase(vb::Trim(item->text()))) return;
  QString servidor = servidorEntrada_;
  const qsizetype dp = servidor.indexOf(QLatin1Char(':'));
  // From "srv1:1500" puerto_ takes "1500" and the box shows "SRV1"; a server without a colon is
  // shown as stored.
  if (dp >= 0) {
    puerto_ = servidor.mid(dp + 1);
    servidor = vb::UCase(vb::Trim(servidor.left(dp)));
  }
  TxtServidor->setText(servidor);
  TxtDbName->setText(baseEntrada_);
  TxtPuerto->setText(puerto_);
  // Unlike the password box, TxtUserId has no textChanged connection, so clearing it does not
  // bring its hint back.
  TxtUserId->clear();
  TxtUserPassword->clear();
  // The user box shows its placeholder again; the stored login is never shown.
  MensajeInicial(TxtUserId);
}

void frmAcceso::Conectar() {
  // Has to be taken before RegistrarBases: registering reloads the list, and selecting its first
  // row clears the user and password boxes. The globals below must come from this copy.
  const DatosConexion d = Datos();
  const QString falta = FaltaEnDatos(d);
  if (!falta.isEmpty()) {
    dialogs::MsgBox(falta, dialogs::vbExclamation, QStringLiteral("Atencion"));
    TxtUserId->setFocus();
    return;
  }
  // Without the file the typed connection is registered first; one that cannot be reached
  // is not accepted.
  if (!RegistrarBases()) return;
  gUsuarioLogeado = d.usuario;
  gClaveUsuario = d.clave;
  Aceptar = true;
  hide();
  done(QDialog::Accepted);
}

void frmAcceso::Cancelar() {
  Aceptar = false;
  hide();
  done(QDialog::Rejected);
}
