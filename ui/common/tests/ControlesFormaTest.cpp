/*
 * Builds one form with the program's own control classes and checks that the form styling
 * recognises and colours them. The single test goes from the type names, through the colours
 * stored on the controls, to a pixel of the painted grid, so a colour that is stored but not drawn
 * is noticed too. It also leaves a screenshot.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/DB_Dll.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/VbColor.h"
#include "ui/common/ControlesFormulario.h"
#include "ui/common/EstiloFormulario.h"

using namespace forms;

namespace {

// A small form with one control of each kind the windows of the program use.
struct FrmMuestra : Form {
  Label* lblCodigo = new Label(QStringLiteral("Código"), this, QStringLiteral("lblCodigo"));
  TextBox* txtCodigo = new TextBox(this, QStringLiteral("txtCodigo"));
  ComboBox* cmbLista = new ComboBox(this, QStringLiteral("CmbLista"));
  CheckBox* chkPerecedero =
      new CheckBox(QStringLiteral("Perecedero"), this, QStringLiteral("chkPerecedero"));
  // Must stay declared before the two option buttons: members are initialised in declaration
  // order, and both take this frame as their parent.
  Frame* fraTipo = new Frame(QStringLiteral("Tipo"), this, QStringLiteral("fraTipo"));
  OptionButton* optIngreso =
      new OptionButton(QStringLiteral("Ingreso"), fraTipo, QStringLiteral("optIngreso"));
  OptionButton* optEgreso =
      new OptionButton(QStringLiteral("Egreso"), fraTipo, QStringLiteral("optEgreso"));
  PictureBox* picArticulo = new PictureBox(this, QStringLiteral("picArticulo"));
  TabStrip* tabDatos = new TabStrip(this, QStringLiteral("SSTab1"));
  grid::FlexGridView* MSFlexGrid1 = new grid::FlexGridView(this);
  CommandButton* cmdAceptar =
      new CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("cmdAceptar"));
  StatusBar* sbEstado = new StatusBar(this, QStringLiteral("StatusBar1"));

  FrmMuestra() {
    setWindowTitle(QStringLiteral("Controles"));
    resize(640, 420);
    lblCodigo->setGeometry(10, 12, 60, 20);
    txtCodigo->setGeometry(75, 10, 120, 24);
    txtCodigo->SetText(QStringLiteral("ART0001"));
    cmbLista->setGeometry(205, 10, 140, 24);
    cmbLista->AddItem(QStringLiteral("Depósito central"));
    cmbLista->SetListIndex(0);
    chkPerecedero->setGeometry(355, 10, 120, 24);
    chkPerecedero->SetValue(1);
    fraTipo->setGeometry(10, 45, 185, 80);
    // Positions inside the frame count from the frame's corner, not from the form's.
    optIngreso->setGeometry(10, 22, 160, 22);
    optEgreso->setGeometry(10, 48, 160, 22);
    optIngreso->SetValue(true);
    picArticulo->setGeometry(205, 45, 140, 80);
    picArticulo->SetCurrentX(150);
    picArticulo->SetCurrentY(450);
    picArticulo->Print(QStringLiteral("Sin imagen"));
    tabDatos->setGeometry(355, 45, 270, 80);
    tabDatos->AddTab(QStringLiteral("Stock"));
    tabDatos->AddTab(QStringLiteral("Precios"));
    MSFlexGrid1->setGeometry(10, 135, 615, 210);
    // A reference to the view's own model, so what is filled in below is what the view paints.
    grid::FlexGrid& g = MSFlexGrid1->model();
    g.SetName(QStringLiteral("MSFlexGrid1"));
    g.SetCols(120);
    g.SetRows(12);
    g.SetColWidth(0, 300);
    g.SetColWidth(2, 2800);
    // Starts at 1, leaving the heading of column 0 empty.
    for (long c = 1; c < 120; ++c) g.SetTextMatrix(0, c, QStringLiteral("C%1").arg(c));
    for (long r = 1; r < 12; ++r) {
      // The number is padded to four digits: row 3 gives "ART0003", "Artículo 3" and 6, row 11
      // gives "ART0011", "Artículo 11" and 22.
      g.SetTextMatrix(r, 1, QStringLiteral("ART%1").arg(r, 4, 10, QLatin1Char('0')));
      g.SetTextMatrix(r, 2, QStringLiteral("Artículo %1").arg(r));
      g.SetTextMatrix(r, 3, QString::number(r * 2));
    }
    // The colour goes to the current cell, so row and column are chosen first; the cell at row 3,
    // column 2 turns yellow.
    g.SetRow(3);
    g.SetCol(2);
    g.SetCellBackColor(grid::RGB(255, 255, 0));
    cmdAceptar->setGeometry(525, 352, 100, 28);
    sbEstado->setGeometry(0, 390, 640, 30);
    sbEstado->AddPanel(QStringLiteral("USUARIO"), QStringLiteral("ANA"), 1500);
    sbEstado->AddPanel(QStringLiteral("BASE"), QStringLiteral("DEMO"));
  }
};

TEST(ControlesForma, EveryKindOfControlTakesTheFormStyle) {
  // An empty folder stands as the program's folder, so no settings file of the machine takes part
  // in the styling.
  QTemporaryDir programa;
  qputenv("ORVOLAN_DIR", programa.path().toUtf8());
  gDB().gDBName = QStringLiteral("Empresa1");
  FrmMuestra frm;
  // The types are compared as one line of text, so a failure prints the whole list. The names are
  // the ones TipoControl gives, which differ from the class names: TabStrip answers "SSTab" and
  // FlexGridView "MSFlexGrid".
  const QStringList tipos = {
      TipoControl(frm.lblCodigo),     TipoControl(frm.txtCodigo),   TipoControl(frm.cmbLista),
      TipoControl(frm.chkPerecedero), TipoControl(frm.optIngreso),  TipoControl(frm.fraTipo),
      TipoControl(frm.tabDatos),      TipoControl(frm.MSFlexGrid1), TipoControl(frm.cmdAceptar)};
  EXPECT_EQ(tipos.join(' ').toStdString(),
            "Label TextBox ComboBox CheckBox OptionButton Frame SSTab MSFlexGrid CommandButton");
  AplicaEstiloFormulario(&frm, true, 1);
  // The same theme number as in the call above, so the expected colours follow the theme's table.
  const PaletaTema pal = PaletaDeTema(1);
  // QPalette has no role for fixed cells, so this colour is kept in a property of the grid.
  EXPECT_EQ(frm.MSFlexGrid1->property("BackColorFixed").value<QColor>(), pal.fondoPanel);
  EXPECT_EQ(frm.txtCodigo->palette().color(QPalette::Base), pal.fondoEntrada);

  forms::testing::FormDriver d(&frm);
  // The fixed row is drawn in the panel colour the styling gave the grid.
  const QImage img = frm.grab().toImage();
  // Takes a point in the fixed row at column 5, moved three pixels in to miss the cell's edge. The
  // cell is measured in the viewport but the picture is of the whole form, so the point is mapped
  // to the form.
  const QPoint cabecera = frm.MSFlexGrid1->viewport()->mapTo(
      &frm, frm.MSFlexGrid1->CellRect(0, 5).topLeft() + QPoint(3, 3));
  EXPECT_EQ(img.pixelColor(cabecera), pal.fondoPanel);
  d.Screenshot(QStringLiteral("FrmMuestra_controles"));
  // The temporary folder goes away with the test, so the variable must not keep pointing at it.
  qunsetenv("ORVOLAN_DIR");
}

}  // namespace
