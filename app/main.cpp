#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("orvolan-stock");
  QTextStream(stdout) << "orvolan-stock: estación de movimientos de stock (sin ventanas todavía)\n";
  return 0;
}
