#pragma once
// What the auto-save tests share: the user's state folder in a temporary directory, a
// database and user, a clock the test sets, scripted boxes, and an entry with every text the
// file must carry ("|", "\", line breaks, accented letters, letters Windows-1252 lacks).

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "voucher/window/ModAutoSaveCarga.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace autosave_prueba {

using vwin::testing::VentanaPrueba;

// variante changes every text, so that two entries differ in each cell.
inline void LlenaEntrada(VentanaPrueba& v, int variante = 0) {
  const QString x = QString::number(variante);
  const QStringList raros{QStringLiteral("a|b"),       QStringLiteral("C:\\dir\\"),
                          QStringLiteral("\\"),        QStringLiteral("uno\r\ndos\nfin\r"),
                          QStringLiteral("Ñandú €ñ"),  QStringLiteral("\\|"),
                          QStringLiteral("\\\\|\\n"),  QString(),
                          QStringLiteral("|"),         QStringLiteral("  blancos  "),
                          QStringLiteral("Жук 漢字 😀")};
  QStringList cab;
  for (int i = 0; i < VentanaPrueba::CamposCabecera().size(); ++i)
    cab << raros[i % raros.size()] + x;
  v.PonCampos(cab);
  grid::FlexGrid& g = *v.grilla;
  g.SetRows(4 + variante % 2);
  for (long r = 1; r < g.Rows(); ++r)
    for (long k = 0; k < g.Cols(); ++k)
      g.SetTextMatrix(r, k, (k + r) % 3 ? raros[(k + r) % raros.size()] + x : QString());
}

// The header and every cell of the two windows are the same.
inline ::testing::AssertionResult MismaEntrada(VentanaPrueba& a, VentanaPrueba& b) {
  if (a.Campos() != b.Campos())
    return ::testing::AssertionFailure() << "header " << a.Campos().join('|').toStdString()
                                         << " vs " << b.Campos().join('|').toStdString();
  const grid::FlexGrid &x = *a.grilla, &y = *b.grilla;
  if (x.Rows() != y.Rows() || x.Cols() != y.Cols())
    return ::testing::AssertionFailure()
           << "size " << x.Rows() << "x" << x.Cols() << " vs " << y.Rows() << "x" << y.Cols();
  for (long r = 1; r < x.Rows(); ++r)
    for (long k = 0; k < x.Cols(); ++k)
      if (x.TextMatrix(r, k) != y.TextMatrix(r, k))
        return ::testing::AssertionFailure()
               << "cell " << r << "," << k << ": " << x.TextMatrix(r, k).toStdString() << " vs "
               << y.TextMatrix(r, k).toStdString();
  return ::testing::AssertionSuccess();
}

// Points the module at carpeta as the user's state folder, for database EMPRESA and user
// "ana perez", as a fresh start.
inline void PreparaSesion(const QString& carpeta) {
  qputenv("XDG_STATE_HOME", carpeta.toUtf8());
  gDB().gDBName = QStringLiteral("EMPRESA");
  gUsuarioLogeado = QStringLiteral("ana perez");
  vwin::LiberaAutosave();
}

class AutoSavePrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    PreparaSesion(dir_.path());
    ahora_ = QDateTime(QDate(2024, 5, 1), QTime(14, 30, 10));
    vwin::FijaRelojAutosave([this] { return ahora_; });
    cajas_ = std::make_unique<dialogs::ScriptedDialogs>();
  }
  void TearDown() override {
    cajas_.reset();
    vwin::FijaRelojAutosave(nullptr);
    vwin::LiberaAutosave();
    qunsetenv("XDG_STATE_HOME");
    gDB().gDBName.clear();
    gUsuarioLogeado.clear();
  }

  QString carpeta() const { return vwin::ObtieneCarpetaTemporal(); }
  QByteArray contenido(const QString& ruta) const {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void escribe(const QString& ruta, const QByteArray& bytes) const {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(bytes);
  }

  QTemporaryDir dir_;
  QDateTime ahora_;
  std::unique_ptr<dialogs::ScriptedDialogs> cajas_;
};

}  // namespace autosave_prueba
