#include "session/BarraEstado.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/ModSesion.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QVersionNumber>

#include <algorithm>

namespace {
const char* const kClaves[7] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO",
                                "CAJA",    "",       "MENSAJE"};
const int kMinimos[7] = {1764, 2540, 2540, 2540, 2117, 1764, 7056};  // twips
const double kPartes[7] = {0.05, 0.15, 0.15, 0.15, 0.1, 0.1, 0.3};
constexpr int kTwips = 15;
// The date is looked at again at least this often: a timer does not run while the station
// sleeps, nor follow a clock that is set forward.
constexpr qint64 kRevisaFechaMs = 60 * 1000;

std::function<QDateTime()>& Reloj() {
  static std::function<QDateTime()> reloj;
  return reloj;
}

QDateTime Ahora() { return Reloj() ? Reloj()() : QDateTime::currentDateTime(); }
}  // namespace

void FijaRelojBarraEstado(std::function<QDateTime()> reloj) { Reloj() = std::move(reloj); }

BarraEstado::BarraEstado(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (int i = 0; i < 7; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(kClaves[i]));
    l->setMinimumWidth(kMinimos[i] / kTwips);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    paneles_[i] = l;
    addPermanentWidget(l, 0);
  }
  paneles_[0]->setText(QStringLiteral("..."));
  paneles_[0]->setToolTip(QStringLiteral("..."));
  fecha_ = new QTimer(this);
  fecha_->setSingleShot(true);
  fecha_->setTimerType(Qt::PreciseTimer);
  connect(fecha_, &QTimer::timeout, this, &BarraEstado::MuestraFecha);
  MuestraFecha();
}

// Today's date, and the timer armed for the next midnight (or the next look, sooner).
void BarraEstado::MuestraFecha() {
  const QDateTime ahora = Ahora();
  paneles_[5]->setText(vb::Format(ahora.date(), QStringLiteral("Short Date")));
  const qint64 hastaMedianoche = ahora.msecsTo(QDateTime(ahora.date().addDays(1), QTime(0, 0)));
  fecha_->start(static_cast<int>(std::clamp<qint64>(hastaMedianoche + 1, 1, kRevisaFechaMs)));
}

QLabel* BarraEstado::Panel(int indice) const {
  return indice >= 1 && indice <= 7 ? paneles_[indice - 1] : nullptr;
}

QLabel* BarraEstado::Panel(const QString& clave) const {
  if (clave.isEmpty()) return nullptr;
  for (QLabel* l : paneles_)
    if (l->objectName().compare(clave, Qt::CaseInsensitive) == 0) return l;
  return nullptr;
}

void BarraEstado::AplicaAnchos(int ancho) {
  // Each panel its share, never less than its minimum, and the room its text needs. When the
  // bar cannot hold that, the panels give up first what their texts do not need (an empty
  // message panel all of it), then their texts are cut in proportion, whole in the tooltips:
  // panels wider than the bar would be laid one over another.
  int quiere[7], necesita[7], sumaQuiere = 0, sumaNecesita = 0;
  for (int i = 0; i < 7; ++i) {
    QLabel* l = paneles_[i];
    const QMargins c = l->contentsMargins();
    necesita[i] = c.left() + c.right() + 2 * l->margin() +
                  (l->text().isEmpty() ? 0 : l->fontMetrics().horizontalAdvance(l->text()) + 4);
    quiere[i] = std::max({kMinimos[i] / kTwips, static_cast<int>(ancho * kPartes[i]), necesita[i]});
    sumaQuiere += quiere[i], sumaNecesita += necesita[i];
  }
  const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
  const int separacion = std::max(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing), 6);
  const int cabe = std::max(0, ancho - m.left() - m.right() - 8 * separacion);
  for (int i = 0; i < 7; ++i) {
    int w = quiere[i];
    if (sumaQuiere > cabe && sumaNecesita <= cabe)
      w = necesita[i] + (quiere[i] - necesita[i]) * (cabe - sumaNecesita) /
                            std::max(1, sumaQuiere - sumaNecesita);
    else if (sumaQuiere > cabe)
      w = necesita[i] * cabe / std::max(1, sumaNecesita);
    paneles_[i]->setFixedWidth(w);
  }
}

void BarraEstado::resizeEvent(QResizeEvent* e) {
  QStatusBar::resizeEvent(e);
  if (!Panel(QStringLiteral("SERVER"))->text().isEmpty()) AplicaAnchos(e->size().width());
}

void InicializaBarraEstado(BarraEstado& Barra, const QString& Mensaje) {
  DB_Dll& db = gDB();
  const int ancho = Barra.width();
  if (QLabel* m = Barra.Panel(QStringLiteral("MENSAJE"))) m->setText(Mensaje);
  if (!Barra.Panel(QStringLiteral("SERVER"))->text().isEmpty()) return;
  Barra.AplicaAnchos(ancho);
  Barra.Panel(QStringLiteral("SERVER"))->setText(QStringLiteral("Srv: ") + db.gServidor);
  Barra.Panel(QStringLiteral("USUARIO"))
      ->setText(QStringLiteral("Uid: ") +
                (gUsuarioLogeado.isEmpty() ? db.gUsuario : gUsuarioLogeado));
  QLabel* base = Barra.Panel(QStringLiteral("BASEDEDATOS"));
  base->setText(QStringLiteral("Db: ") + db.gDBName);
  if (gCaja.isEmpty()) gCaja = QStringLiteral("1");
  QString descripcion;
  vb::IgnoreErrors([&] {
    if (!db.gOpenFlag) return;
    descripcion = db.DatosTabla(QStringLiteral("@Admin_V_TA_Cajas"), vb::Trim(gCaja),
                                QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8,
                                QString(), true, true);
    if (vb::Trim(descripcion).isEmpty()) {
      db.EjecutaConsultaSQL(
          QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES (") +
          db.SQLValue(gUtiles().FormateaCodigo(vb::Trim(gCaja), 4), QStringLiteral("'")) +
          QStringLiteral(", ") + db.SQLValue(QStringLiteral("CAJA ") + gCaja, QStringLiteral("'")) +
          QStringLiteral(")"));
    }
  });
  vb::IgnoreErrors([&] {
    descripcion.clear();
    if (db.gOpenFlag)
      descripcion = db.DatosTabla(QStringLiteral("V_TA_Cajas"), vb::Trim(gCaja),
                                  QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8,
                                  QString(), true, true);
  });
  Barra.Panel(QStringLiteral("CAJA"))->setText(gCaja + QLatin1Char(' ') + descripcion);
  const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
  Barra.Panel(QStringLiteral("VERSION"))
      ->setText(QStringLiteral("V.") + QString::number(v.majorVersion()) + QLatin1Char('.') +
                QString::number(v.minorVersion()) + QLatin1Char('.') +
                QString::number(v.microVersion()));
  for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"}) {
    QLabel* l = Barra.Panel(QString::fromLatin1(clave));
    l->setToolTip(l->text());
  }
  // Again with the texts, which may take the room the bar has beyond the shares.
  Barra.AplicaAnchos(ancho);
}
