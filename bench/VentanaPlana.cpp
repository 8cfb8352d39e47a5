// The floor of the start-up: a process that shows a plain main window and ends once it has
// been painted, saying so on its output as the program does when its start is measured.

#include <QApplication>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.resize(920, 506);
  w.show();
  QTimer::singleShot(0, &app, [&] {
    QTextStream(stdout) << "Ventana principal mostrada.\n";
    app.quit();
  });
  return app.exec();
}
