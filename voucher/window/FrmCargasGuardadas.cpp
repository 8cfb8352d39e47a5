/*
 * Lists the saved loads of a folder and lets the user choose one. The filter is split into
 * descriptions for the combo and patterns kept at the same index; each change of filter reads the
 * folder again and rebuilds the list. Accepting puts the row's full path in Elegido and hides the
 * form, while cancelling empties it, so the caller reads Elegido once the form is hidden.
 */
#include "voucher/window/FrmCargasGuardadas.h"

#include "platform/forms/Buttons.h"
#include "voucher/window/AutoSaveFormato.h"
#include "voucher/window/CargasAnteriores.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vwin {
namespace {

// A larger file is listed by its name only: the list must not wait on it.
constexpr qint64 kMaxLeido = 4LL << 20;

// Leaves type, number and date empty when the file is too large, cannot be opened or does not
// parse; the error text is dropped because the file is listed anyway. Header fields 0001, 00000012
// and A give the number 0001-00000012A.
void LeeCabecera(CargaListada& c, qint64 largo) {
  if (largo > kMaxLeido) return;
  QFile f(c.archivo);
  if (!f.open(QIODevice::ReadOnly)) return;
  autosave::Carga carga;
  QString error;
  if (!autosave::LeeCarga(f.readAll(), carga, error)) return;
  const QStringList& h = carga.cabecera;
  c.tipo = carga.tipo.trimmed();
  if (h.size() > 2) c.numero = h[0].trimmed() + QLatin1Char('-') + h[1].trimmed() + h[2].trimmed();
  if (h.size() > 3) c.fecha = h[3].trimmed();
}

}  // namespace

QList<CargaListada> ListaCargas(const QString& carpeta, const QString& patron) {
  QList<CargaListada> r;
  const QFileInfoList archivos =
      QDir(carpeta).entryInfoList({patron}, QDir::Files, QDir::Time | QDir::Name);
  for (const QFileInfo& i : archivos) {
    CargaListada c;
    c.archivo = i.absoluteFilePath();
    c.guardada = i.lastModified();
    LeeCabecera(c, i.size());
    r << c;
  }
  return r;
}

FrmCargasGuardadas::FrmCargasGuardadas(const QString& titulo, const QString& carpeta,
                                       const QString& filtro, QWidget* parent)
    : forms::Form(parent), carpeta_(carpeta) {
  setObjectName(QStringLiteral("FrmCargasGuardadas"));
  setWindowTitle(titulo);
  resize(760, 420);
  CmbFiltro = new QComboBox(this);
  CmbFiltro->setObjectName(QStringLiteral("CmbFiltro"));
  for (const auto& [descripcion, patron] : OpcionesFiltro(filtro)) {
    CmbFiltro->addItem(descripcion);
    patrones_ << patron;
  }
  LstCargas = new QTreeWidget(this);
  LstCargas->setObjectName(QStringLiteral("LstCargas"));
  LstCargas->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Número"),
                              QStringLiteral("Fecha"), QStringLiteral("Guardada"),
                              QStringLiteral("Archivo")});
  LstCargas->setRootIsDecorated(false);
  LstCargas->setAllColumnsShowFocus(true);
  LstCargas->header()->setStretchLastSection(true);
  LstCargas->setTextElideMode(Qt::ElideMiddle);
  CmdAceptar =
      new forms::CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdCancelar =
      new forms::CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(CmdAceptar);
  botones->addWidget(CmdCancelar);
  auto* l = new QVBoxLayout(this);
  l->addWidget(CmbFiltro);
  l->addWidget(LstCargas);
  l->addLayout(botones);
  SetDefaultButton(CmdAceptar);
  SetCancelButton(CmdCancelar);
  // Connected only after the combo is filled: the first addItem already changes the index, and
  // Llena would then use LstCargas before it exists. The first fill is therefore the explicit call
  // below.
  connect(CmbFiltro, &QComboBox::currentIndexChanged, this, [this] { Llena(); });
  connect(LstCargas, &QTreeWidget::itemActivated, this, [this] { Acepta(); });
  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { Acepta(); });
  connect(CmdCancelar, &forms::CommandButton::Click, this, [this] {
    // Drops a choice left from an earlier showing of the form.
    Elegido.clear();
    Hide();
  });
  Llena();
  LstCargas->setFocus();
}

void FrmCargasGuardadas::Llena() {
  LstCargas->clear();
  const int i = CmbFiltro->currentIndex();
  // A filter without pairs leaves the index at -1 and the list empty.
  if (i < 0 || i >= patrones_.size()) return;
  for (const CargaListada& c : ListaCargas(carpeta_, patrones_[i])) {
    auto* item = new QTreeWidgetItem(
        LstCargas, {c.tipo, c.numero, c.fecha,
                    QLocale().toString(c.guardada, QStringLiteral("dd/MM/yyyy HH:mm")),
                    QFileInfo(c.archivo).fileName()});
    // The last column shows the bare file name, so the full path travels as data of the first one,
    // where Acepta reads it.
    item->setData(0, Qt::UserRole, c.archivo);
    item->setToolTip(4, c.archivo);
  }
  for (int k = 0; k < 4; ++k) LstCargas->resizeColumnToContents(k);
  // The first row is the newest file, so accepting straight away takes that one.
  if (LstCargas->topLevelItemCount() > 0) LstCargas->setCurrentItem(LstCargas->topLevelItem(0));
}

void FrmCargasGuardadas::Acepta() {
  const QTreeWidgetItem* item = LstCargas->currentItem();
  // With nothing selected the form stays open and Elegido is unchanged.
  if (!item) return;
  Elegido = item->data(0, Qt::UserRole).toString();
  Hide();
}

}  // namespace vwin
