#pragma once
// The article query window's layout in twips, worked out on values: every panel placed
// from the window's outer size, with and without similar articles and in catalogue mode.

namespace consulta {

struct Caja {
  float Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
};

// The controls the layout moves, at their design places.
struct DisenoConsulta {
  Caja cmdDescargar{6000, 0, 975, 855};
  Caja CmdAceptaCierra{6945, 0, 975, 855};
  Caja cmdConsultar{7920, 0, 975, 855};
  Caja CmdExpExcel{8880, 0, 855, 855};
  Caja cmdCancelar{9705, 0, 855, 855};
  Caja cmdAsignarImagenes{6000, 840, 975, 195, false};
  Caja chkImagenes{8640, 840, 1620, 255};  // over the free end of the tabs' row
  Caja FrmBC{3720, 120, 2175, 735};
  Caja FrmBuscar{5760, 120, 3135, 735};
  Caja SSTab1{0, 840, 2805, 3900};
  Caja TreeView1{120, 120, 2595, 3285};
  Caja TreeView2{120, 120, 2595, 3375};
  Caja FrmFiltros{0, 4800, 2775, 2655};
  Caja SSTab2{2880, 840, 7575, 2520};
  Caja ListView1{120, 360, 7215, 2655};
  Caja frmImgCatalogo{240, 240, 3015, 2055, false};
  Caja PctImagenCat{240, 360, 2295, 1935};
  Caja cmdCatAgregar{120, 360, 1335, 675};
  Caja cmdCatQuitar{1560, 360, 1335, 675};
  Caja txtCatcantidad{120, 1200, 1095, 555};
  Caja cmdCatAdd{1320, 1200, 1455, 495};
  Caja MSFlexGrid2{0, 1140, 7335, 2460};
  Caja txtNombre{1440, 360, 3615, 285};  // txtFields(9), the draft name
  Caja LblSimilares{2880, 3360, 4815, 255, false};
  Caja MSFlexGrid1{2880, 3120, 7575, 1335, false};
  Caja FrmDetalle{2880, 4680, 7575, 2895};
  Caja PctImagen{0, 120, 2295, 1935};
  Caja TxtNotas{2280, 120, 3495, 1935};
  Caja MSFlexGrid3{6000, 480, 375, 1455};
  Caja CmdFichaStock{6480, 120, 975, 855};
  Caja CmdMaestroart{6480, 1080, 975, 855};

  // Form_Resize: W and H the window's outer size; similares is TieneSimilares.
  void Form_Resize(float W, float H, bool similares, bool catalogo);
};

}  // namespace consulta
