// The floor of the start-up: a process that shows a plain main window and ends once it has
// been painted, saying so on its output as the program does when its start is measured.
// With --con-texto the window shows a caption, so the process also reads the system's font
// configuration and loads a font, as any window with text does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  if (app.arguments().contains(QStringLiteral("--con-texto")))
    w.setCentralWidget(new QLabel(QStringLiteral("Movimientos de Stock")));
  w.resize(920, 506);
  w.show();
  QTimer::singleShot(0, &app, [&] {
    QTextStream(stdout) << "Ventana principal mostrada.\n";
    app.quit();
  });
  return app.exec();
}
