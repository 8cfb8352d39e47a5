#pragma once
// A small database of the tables the shipped reports read, the real engine over it, and the
// readers of what it writes (poppler's pdftotext and pdftoppm).

#include "platform/ado/Connection.h"
#include "platform/printing/MotorInformes.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class BaseInformes : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Sql(const QString& texto);
  // A statement with one blob bound (none when bytes is null), run on the file directly:
  // T-SQL's 0x literals do not reach the embedded engine.
  void GuardaBlob(const char* sql, const QByteArray& bytes);
  // lineas rows of voucher tc/id, the first half in warehouse "   1", the rest in "   2".
  void LlenaComprobante(const QString& tc, const QString& id, int lineas);
  QString Ruta(const QString& nombre) const { return dir_.filePath(nombre); }
  // A definition file of the test in the program folder.
  void EscribeDefinicion(const QString& nombre, const QString& texto);
  void ArchivoEn(int tipo, const QString& ruta);

  static QString TextoPdf(const QString& pdf, int pagina = 0);
  static int PaginasPdf(const QString& pdf);
  static QImage PaginaComoImagen(const QString& pdf, int pagina, int dpi = 50);
  // Share of dark pixels in a box given in mm of the page.
  static double Tinta(const QImage& pagina, const QRectF& mm, int dpi = 50);

  ado::ConnectionPtr cnn;
  printing::MotorInformes* motor = nullptr;  // installed as gMotorImpresion()

 private:
  QTemporaryDir dir_;
  QString base_;
};

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
