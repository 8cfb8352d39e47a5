/*
 * Places the window's panels by arithmetic on plain boxes, with no control involved. Form_Resize
 * works in dependency order: the tab and list sizes come first from the window size, then the
 * similar articles, the detail panel, the button row and the left column are derived from them.
 * Moving a step ahead of the boxes it reads would make it use the values of the previous layout.
 */
#include "articles/query/DisenoConsulta.h"

namespace consulta {

namespace {

// A size the control refuses (negative) leaves the one it had, as the form would.
void ancho(Caja& c, float w) {
  if (w >= 0) c.Width = w;
}
void alto(Caja& c, float h) {
  if (h >= 0) c.Height = h;
}

}  // namespace

void DisenoConsulta::Form_Resize(float W, float H, bool S, bool catalogo) {
  // For a window of 15000 by 11000 without similar articles, SSTab2 becomes 11975 by 6305 and
  // ListView1 11825 by 5905.
  ancho(SSTab2, W - SSTab1.Width - 220);
  alto(SSTab2, H - 1800 - FrmDetalle.Height - (S ? MSFlexGrid1.Height : 0));
  ancho(ListView1, W - SSTab1.Width - 370);
  alto(ListView1, H - 2100 - FrmDetalle.Height - 100 - (S ? MSFlexGrid1.Height : 0));
  if (S) {
    LblSimilares.Top = SSTab2.Top + SSTab2.Height + 50;
    MSFlexGrid1.Top = SSTab2.Top + SSTab2.Height + LblSimilares.Height + 20;
    MSFlexGrid1.Height = 1200;
    MSFlexGrid1.Left = SSTab2.Left;
    LblSimilares.Left = MSFlexGrid1.Left;
    ancho(MSFlexGrid1, ListView1.Width - 100);
    ancho(LblSimilares, MSFlexGrid1.Width);
  }
  MSFlexGrid1.Visible = LblSimilares.Visible = S;
  ancho(MSFlexGrid2, ListView1.Width);
  alto(MSFlexGrid2, ListView1.Height - 2 * txtNombre.Height - 100);
  ancho(FrmDetalle, ListView1.Width);
  FrmDetalle.Top =
      SSTab2.Top + SSTab2.Height + 50 + (S ? LblSimilares.Height + MSFlexGrid1.Height - 100 : 0);
  // The row is chained from the right edge, each button starting from the one before: at W 15000
  // the lefts begin 14045, 13190, 12215.
  cmdCancelar.Left = W - cmdCancelar.Width - 100;
  CmdExpExcel.Left = cmdCancelar.Left - CmdExpExcel.Width;
  cmdConsultar.Left = CmdExpExcel.Left - cmdConsultar.Width;
  CmdAceptaCierra.Left = cmdConsultar.Left - CmdAceptaCierra.Width;
  cmdDescargar.Left = CmdAceptaCierra.Left - CmdAceptaCierra.Width;
  cmdAsignarImagenes.Left = cmdDescargar.Left - cmdDescargar.Width;
  chkImagenes.Left = CmdExpExcel.Left;
  chkImagenes.Top = CmdExpExcel.Top + CmdExpExcel.Height + 20;
  alto(SSTab1, SSTab2.Height + 50 + (S ? LblSimilares.Height + MSFlexGrid1.Height : 0));
  alto(TreeView1, SSTab1.Height - 400);
  alto(TreeView2, TreeView1.Height);
  // Set before TxtNotas, which takes the width left over; the design width of 375 would make the
  // notes too wide.
  MSFlexGrid3.Width = 4500;
  ancho(TxtNotas,
        FrmDetalle.Width - PctImagen.Width - 800 - CmdFichaStock.Width - MSFlexGrid3.Width);
  MSFlexGrid3.Left = TxtNotas.Left + TxtNotas.Width + 10;
  MSFlexGrid3.Top = TxtNotas.Top;
  MSFlexGrid3.Height = TxtNotas.Height;
  CmdFichaStock.Left = MSFlexGrid3.Left + MSFlexGrid3.Width + 100;
  CmdMaestroart.Left = CmdFichaStock.Left;
  FrmFiltros.Top = SSTab1.Top + SSTab1.Height + 100;
  // The list is narrowed only now, after the detail panel and the draft grid have taken its full
  // width. With SSTab2 at 11975 the picture frame gets 3592.5 and the list 7982.5, starting at
  // 3792.5.
  if (catalogo) {
    frmImgCatalogo.Visible = true;
    frmImgCatalogo.Left = 100;
    ancho(frmImgCatalogo, SSTab2.Width * 30 / 100);
    alto(frmImgCatalogo, ListView1.Height - 100);
    ancho(ListView1, SSTab2.Width - frmImgCatalogo.Width - 400);
    ListView1.Left = frmImgCatalogo.Left + frmImgCatalogo.Width + 100;
    ancho(PctImagenCat, frmImgCatalogo.Width - 500);
    alto(PctImagenCat, frmImgCatalogo.Height - cmdCatAgregar.Height - txtCatcantidad.Height - 500);
    cmdCatAgregar.Left = PctImagenCat.Left;
    cmdCatAgregar.Top = frmImgCatalogo.Top + frmImgCatalogo.Height - 2 * cmdCatAgregar.Height - 500;
    ancho(cmdCatAgregar, frmImgCatalogo.Width / 2 - 300);
    cmdCatQuitar.Left = cmdCatAgregar.Width + 300;
    cmdCatQuitar.Top = cmdCatAgregar.Top;
    ancho(cmdCatQuitar, frmImgCatalogo.Width / 2 - 300);
    alto(cmdCatQuitar, cmdCatAgregar.Height);
    txtCatcantidad.Left = cmdCatAgregar.Left;
    txtCatcantidad.Top = cmdCatAgregar.Top + cmdCatAgregar.Height + 50;
    ancho(txtCatcantidad, cmdCatAgregar.Width);
    alto(txtCatcantidad, cmdCatAgregar.Height - 100);
    cmdCatAdd.Left = cmdCatQuitar.Left;
    cmdCatAdd.Top = txtCatcantidad.Top;
    ancho(cmdCatAdd, cmdCatQuitar.Width);
    alto(cmdCatAdd, cmdCatQuitar.Height - 100);
  } else {
    frmImgCatalogo.Visible = false;
    // Only the left edge needs restoring after catalogue mode, as the width was already worked out
    // again above.
    ListView1.Left = 100;
  }
  // The search frames continue the button chain, so they need cmdDescargar in its final place.
  FrmBuscar.Left = cmdDescargar.Left - FrmBuscar.Width;
  FrmBC.Left = FrmBuscar.Left - FrmBC.Width;
}

}  // namespace consulta
