// The floor of the start-up to the main window: a process that shows a plain main window with
// the kinds of controls and fonts the voucher window shows (a menu, a bar of commands with
// captions, header labels and boxes, a drop-down in a fixed-pitch font, a grid with its
// headers, check boxes, bold labels, a status bar of panels) and ends once it has been
// painted, saying so on its output as the program does when its start is measured.
// With --vacia the window is empty: no text, so no font is read at all.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

void Controles(QMainWindow& w) {
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  QMenu* menu = w.menuBar()->addMenu(QStringLiteral("&Operaciones"));
  for (const char* texto : {"Grabar", "Insertar desde cargas anteriores",
                            "Insertar Articulos utilizando el Borrador de Carga", "&Salir"})
    menu->addAction(QString::fromUtf8(texto));
  QToolBar* barra = w.addToolBar(QStringLiteral("Comandos"));
  barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (const char* texto :
       {"Nuevo", "Grabar", "Cancelar", "Consultar", "Imprimir", "Anular", "Importar", "Cerrar"})
    barra->addAction(QString::fromUtf8(texto));
  auto* centro = new QWidget;
  auto* columna = new QVBoxLayout(centro);
  auto* cabecera = new QGridLayout;
  auto* tipos = new QComboBox;
  tipos->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
  tipos->addItems({QStringLiteral("AJP  Ajuste positivo"), QStringLiteral("AJN  Ajuste negativo")});
  cabecera->addWidget(tipos, 0, 0, 1, 2);
  int fila = 1;
  for (const char* texto : {"Número", "Fecha", "Motivo", "Depósito", "Destino", "Proveedor"}) {
    cabecera->addWidget(new QLabel(QString::fromUtf8(texto)), fila, 0);
    cabecera->addWidget(new QLineEdit, fila++, 1);
  }
  auto* empresa = new QLabel(QStringLiteral("Movimientos de Stock\nDepósitos y Lotes"));
  QFont negrita = empresa->font();
  negrita.setBold(true);
  empresa->setFont(negrita);
  cabecera->addWidget(empresa, 0, 2, 3, 1);
  columna->addLayout(cabecera);
  auto* grilla = new QTableWidget(2, 20);
  QStringList titulos;
  for (int c = 0; c < 20; ++c) titulos << QStringLiteral("Columna %1").arg(c + 1);
  grilla->setHorizontalHeaderLabels(titulos);
  columna->addWidget(grilla, 1);
  auto* pie = new QHBoxLayout;
  for (const char* texto : {"Stock por depósito", "Código de barras", "Marca"})
    pie->addWidget(new QCheckBox(QString::fromUtf8(texto)));
  columna->addLayout(pie);
  w.setCentralWidget(centro);
  for (const char* texto : {"ADMIN", "demo", "sqlite", "Caja 1", "28/12/2026", "Listo", "1"})
    w.statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(texto)));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  if (!app.arguments().contains(QStringLiteral("--vacia"))) Controles(w);
  w.setWindowTitle(QStringLiteral("Movimientos de Stock"));
  w.resize(920, 506);
  w.show();
  QTimer::singleShot(0, &app, [&] {
    QTextStream(stdout) << "Ventana principal mostrada.\n";
    app.quit();
  });
  return app.exec();
}
