#pragma once
// The list of saved loads the user chooses from: each one named by its voucher type, number
// and date, the newest first, under the three choices of the command's filter.

#include "platform/forms/Form.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QComboBox;
class QTreeWidget;

namespace forms {
class CommandButton;
}

namespace vwin {

struct CargaListada {
  QString archivo;              // full path
  QString tipo, numero, fecha;  // empty for a file that is no saved load
  QDateTime guardada;
};

// The files of carpeta whose names match patron ("*" and "?"), newest first, each with what
// its saved header says.
QList<CargaListada> ListaCargas(const QString& carpeta, const QString& patron);

class FrmCargasGuardadas : public forms::Form {
  Q_OBJECT

 public:
  // filtro: "description|pattern" pairs joined by "|", the first chosen at the start.
  FrmCargasGuardadas(const QString& titulo, const QString& carpeta, const QString& filtro,
                     QWidget* parent = nullptr);

  QComboBox* CmbFiltro;
  QTreeWidget* LstCargas;
  forms::CommandButton *CmdAceptar, *CmdCancelar;

  // The chosen file, empty when the user cancelled.
  QString Elegido;

 private:
  void Llena();
  void Acepta();

  QString carpeta_;
  QStringList patrones_;
};

}  // namespace vwin
