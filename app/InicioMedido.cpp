#include "app/InicioMedido.h"

#include <QApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>

namespace {

class AvisoAcceso : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Paint && objeto->objectName() == QLatin1String("frmAcceso")) {
      qApp->removeEventFilter(this);
      // Said after the paint, once the dialog's picture is on its way to the screen.
      QTimer::singleShot(0, this, [this] {
        QTextStream salida(stdout);
        salida << "Diálogo de acceso mostrado.\n";
        salida.flush();
        deleteLater();
      });
    }
    return false;
  }
};

}  // namespace

void AvisaDialogoAccesoPintado() { qApp->installEventFilter(new AvisoAcceso(qApp)); }
