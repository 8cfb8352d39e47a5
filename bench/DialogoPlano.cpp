// The floor of the start-up to the login dialog: a process that shows a plain dialog with the
// kinds of controls and fonts the login dialog shows (coloured bands with bold captions, a
// large bold title, labels, boxes, a drop-down, a list, buttons with bold captions) and says
// on its output once it has been painted, as the program does when its start is measured.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* Banda(const QString& texto, const QColor& fondo, QWidget* padre) {
  auto* l = new QLabel(texto, padre);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, fondo);
  p.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(p);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

class Aviso : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !dicho_) {
      dicho_ = true;
      QTimer::singleShot(0, qApp, [] {
        QTextStream(stdout) << "Diálogo de acceso mostrado.\n";
        qApp->quit();
      });
    }
    return false;
  }

 private:
  bool dicho_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  QDialog d;
  d.setWindowTitle(QStringLiteral("Control de Acceso"));
  d.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  d.setFixedSize(579, 313);
  auto* columna = new QVBoxLayout(&d);
  columna->addWidget(Banda(QStringLiteral("Control de Acceso"), Qt::black, &d));
  auto* titulo = new QLabel(QStringLiteral("Orvolan"), &d);
  titulo->setAlignment(Qt::AlignCenter);
  titulo->setFont(QFont(QStringLiteral("DejaVu Sans"), 24, QFont::Bold));
  columna->addWidget(titulo);
  auto* campos = new QGridLayout;
  campos->addWidget(Banda(QStringLiteral("AUTENTICACION"), QColor(0x1f, 0x4e, 0x99), &d), 0, 0, 1,
                    3);
  int fila = 1;
  for (const char* texto : {"Usuario", "Contraseña", "Base de datos", "Servidor"}) {
    campos->addWidget(new QLabel(QString::fromUtf8(texto), &d), fila, 0);
    campos->addWidget(new QLineEdit(&d), fila++, 1, 1, 2);
  }
  auto* plataforma = new QComboBox(&d);
  plataforma->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
  campos->addWidget(new QLabel(QStringLiteral("Plataforma"), &d), fila, 0);
  campos->addWidget(plataforma, fila, 1);
  campos->addWidget(new QLineEdit(QStringLiteral("1433"), &d), fila, 2);
  auto* bases = new QGridLayout;
  bases->addWidget(Banda(QStringLiteral("Conexiones registradas"), QColor(0x1f, 0x4e, 0x99), &d));
  auto* lista = new QListWidget(&d);
  lista->addItem(QStringLiteral("DEMO / SQLITE"));
  bases->addWidget(lista);
  auto* medio = new QHBoxLayout;
  medio->addLayout(campos, 3);
  medio->addLayout(bases, 2);
  columna->addLayout(medio);
  auto* botones = new QHBoxLayout;
  for (const char* texto : {"Registrar", "Crear Acceso Directo", "Conectar", "Cancelar"}) {
    auto* b = new QPushButton(QString::fromUtf8(texto), &d);
    if (texto[0] == 'C' && texto[1] != 'r') {
      QFont f = b->font();
      f.setBold(true);
      b->setFont(f);
    }
    botones->addWidget(b);
  }
  columna->addLayout(botones);
  d.installEventFilter(new Aviso(&d));
  d.show();
  return app.exec();
}
