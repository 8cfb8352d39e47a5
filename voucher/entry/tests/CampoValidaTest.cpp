/*
 * Drives ValidadorCampos one field at a time: a test hands it a field name and a text, then
 * compares the refusal message, the cells of grid row 1, the window fake's boxes and the requests
 * that fake recorded. The fake's voucher type, modes and settings are plain members changed
 * between calls, so later expectations often rest on what earlier calls left behind. Cases the
 * demo data lacks are made with SQL in the test. A message box has to be announced to cajas_
 * before the call that shows it. The last two tests run inside and outside a MemoriaArticulos pass
 * to pin down what may be remembered between lines.
 */
#include "voucher/entry/CampoValida.h"

#include "platform/grid/VbColor.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/CodigoBalanza.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/entry/tests/VentanaPrueba.h"
#include "voucher/grid/Columnas.h"

#include <QMap>

namespace col = stock::col;

namespace {

class CampoValidaTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // The validator works on the grid's current row, and celda reads row 1, so both must mean the
    // same line.
    grilla_.SetCurrentCell(1, 0);
  }
  // Validates silently and answers the refusal message, empty when accepted.
  QString valida(const QString& campo, const QString& texto) {
    const bool ok = validador_.CampoValida(campo, texto, true);
    // The return value, the message and the error flag must tell the same story on every call,
    // which lets the tests compare the message alone.
    EXPECT_EQ(ok, validador_.Mensaje().isEmpty()) << campo.toStdString();
    EXPECT_EQ(ok, !validador_.HayErrorValidacion);
    return validador_.Mensaje();
  }
  QString celda(int c) { return grilla_.TextMatrix(1, c); }

  // Declared before validador_ because members are built in this order and the validator is
  // constructed on the window.
  VentanaPrueba ventana_{grilla_};
  ValidadorCampos validador_{ventana_};
};

TEST_F(CampoValidaTest, CamposObligatoriosYDespacho) {
  // Blanks count as empty for a required field.
  EXPECT_EQ(valida("IdDeposito", "  "), QStringLiteral("Se debe informar el Campo: IdDeposito"));
  EXPECT_EQ(valida("IdDepositoDestino", ""), QString());  // outside transfer mode
  EXPECT_EQ(valida("SUCURSAL_O", ""), QString());
  EXPECT_EQ(valida("ControladoPor", "x"), QString());
  // The field name is matched in any case: this spelling reaches the same rule as IdDeposito.
  EXPECT_EQ(valida("iddeposito", "99"), QStringLiteral("El Deposito Informado es Inexistente"));
  EXPECT_EQ(valida("IdDeposito", "1"), QString());
  ventana_.transferencia = true;
  // The same empty text passed a few lines above; only transfer mode makes the destination
  // required and compares it with the origin.
  EXPECT_EQ(valida("IdDepositoDestino", ""), QStringLiteral("Debe Informar el Deposito"));
  EXPECT_EQ(valida("IdDepositoDestino", "1"),
            QStringLiteral("El Deposito Destino no puede ser igual al Depósito Origen"));
  EXPECT_EQ(valida("IdDepositoDestino", "2"), QString());
  // the refusal is shown unless silent
  cajas_->expectMsgBox(1, QStringLiteral("Se debe informar el Campo: FECHA"));
  EXPECT_FALSE(validador_.CampoValida("FECHA", "", false));
  cajas_->verify();
}

// A destination warehouse that belongs to another company needs a connection to that company's
// database. Failing to get it is only a warning during entry but a refusal while the voucher is
// being saved.
TEST_F(CampoValidaTest, DestinoEnOtraEmpresa) {
  ejecuta("UPDATE V_TA_DEPOSITO SET Empresa = 'Norte' WHERE IDDEPOSITO = '   3'");
  ventana_.transferencia = true;
  cajas_->expectMsgBox(1, QStringLiteral("NO SE HA PODIDO CONECTAR A LA BASE Norte"));
  EXPECT_EQ(valida("IdDepositoDestino", "3"), QString());
  cajas_->verify();
  // The company is remembered even though the connection failed.
  EXPECT_EQ(validador_.EmpresaDestino, QStringLiteral("Norte"));
  ventana_.grabando = true;
  // With grabando set, the text shown before in a message box comes back as the refusal itself.
  EXPECT_EQ(valida("IdDepositoDestino", "3"),
            QStringLiteral("NO SE HA PODIDO CONECTAR A LA BASE Norte"));
  EXPECT_EQ(
      valida("IdDeposito", "3"),
      QStringLiteral("No puede utilizar como Origen de la Transferencia una Empresa Remota!"));
  // DepositoDestino is a field apart from IdDepositoDestino, with its own wording for an empty box
  // and for a destination equal to the origin.
  EXPECT_EQ(valida("DepositoDestino", ""), QStringLiteral("Debe Informar el Deposito de Destino"));
  EXPECT_EQ(valida("DepositoDestino", "1"),
            QStringLiteral("El Deposito de origen es igual al de Destino, no es posible realizar "
                           "la transferencia"));
  EXPECT_EQ(valida("DepositoDestino", "2"), QString());
}

// One accepted barcode fills the whole line: the code cell gets the article's own code instead of
// the barcode typed, and the quantity starts at 1.
TEST_F(CampoValidaTest, CeldaDeArticuloLlenaLaLinea) {
  ventana_.transferencia = true;
  ventana_.campos["IDDEPOSITO"] = QStringLiteral("   2");
  grilla_.SetTextMatrix(1, col::Deposito, QStringLiteral("   1"));
  EXPECT_EQ(valida("idarticulo", "7790001000103"), QString());
  EXPECT_EQ(celda(col::Articulo), QStringLiteral("103"));
  EXPECT_EQ(celda(col::Descripcion), QStringLiteral("Pintura látex interior 4 L"));
  EXPECT_EQ(celda(col::Unidad), QStringLiteral("4"));
  EXPECT_EQ(celda(col::Cantidad), QStringLiteral("1"));
  EXPECT_EQ(celda(col::PideLote), QStringLiteral("-1"));
  // In a transfer the header's warehouse replaces the one the line held, here 2 over 1.
  EXPECT_EQ(celda(col::Deposito), QStringLiteral("   2"));
  EXPECT_EQ(ventana_.autosaves, 1);
  // a quantity prefix and a scale label bring their quantity
  EXPECT_EQ(valida("IdArticulo", "3*108"), QString());
  // The text 3*108 is read as 3 of article 108 and replaces the quantity 1 of the article before.
  EXPECT_EQ(celda(col::Cantidad), QStringLiteral("3"));
}

// The row starts with a leftover code and description, so the empty cells afterwards prove that a
// refusal clears the line and does not merely leave it unwritten.
TEST_F(CampoValidaTest, ArticulosRechazadosNoQuedanEnLaLinea) {
  grilla_.SetTextMatrix(1, col::Articulo, QStringLiteral("ZZZ"));
  grilla_.SetTextMatrix(1, col::Descripcion, QStringLiteral("vieja"));
  EXPECT_EQ(valida("IdArticulo", "ZZZ"), QStringLiteral("El Código Informado no es Correcto"));
  EXPECT_EQ(celda(col::Articulo), QString());
  EXPECT_EQ(celda(col::Descripcion), QString());
  ejecuta(
      "UPDATE V_MA_ARTICULOS SET Suspendido = 1 WHERE IDARTICULO = '                      108'");
  EXPECT_EQ(valida("IdArticulo", "108"),
            QStringLiteral("El Artículo fue dado de baja o esta suspendido!!!"));
  EXPECT_EQ(celda(col::Articulo), QString());
  // Emptying the code cell is allowed, unlike typing a code that is not found.
  EXPECT_EQ(valida("IdArticulo", ""), QString());
}

// A barcode with a unit of its own puts that unit in the line, unless the article has a stock
// unit, which wins (the demo's screws have one).
TEST_F(CampoValidaTest, LaBarraDeLaCajaPoneSuUnidadSalvoUnaUnidadDeStock) {
  // This barcode carries unit 3, yet unit 1 is expected as long as the article has a stock unit.
  EXPECT_EQ(valida("IdArticulo", "17790001000101"), QString());
  EXPECT_EQ(celda(col::Unidad), QStringLiteral("1"));
  ejecuta(
      "UPDATE V_MA_ARTICULOS SET UD_STOCK = NULL WHERE IDARTICULO = '                      101'");
  // With the stock unit gone the same barcode brings unit 3 and its factor: multiply by 100.
  EXPECT_EQ(valida("IdArticulo", "17790001000101"), QString());
  EXPECT_EQ(celda(col::Unidad), QStringLiteral("3"));
  EXPECT_EQ(celda(col::Coeficiente), QStringLiteral("100"));
  EXPECT_EQ(celda(col::TipoCoeficiente), QStringLiteral("*"));
  EXPECT_EQ(valida("IdArticulo", "7790001000101"), QString());  // the screw's own EAN
  // Unit 1 returns, so the box unit of the previous entry does not stick to the line.
  EXPECT_EQ(celda(col::Unidad), QStringLiteral("1"));
}

// Two refusals are kept apart: unit 9 does not exist at all, while unit 4 exists but has no
// equivalence with the article's base unit. Neither may change the cell.
TEST_F(CampoValidaTest, CeldaDeUnidad) {
  ASSERT_EQ(valida("IdArticulo", "101"), QString());
  grilla_.SetTextMatrix(1, col::Costo, QStringLiteral("2,5"));
  EXPECT_EQ(valida("IdUnidad", "9"), QStringLiteral("La Unidad informada no existe!!!"));
  EXPECT_EQ(valida("IdUnidad", "4"),
            QStringLiteral("La Unidad Informada no Tiene Equivalencias con la unidad Base"));
  EXPECT_EQ(celda(col::Unidad), QStringLiteral("1"));  // the refused unit stays out
  EXPECT_EQ(valida("IdUnidad", "3"), QString());
  EXPECT_EQ(celda(col::Unidad), QStringLiteral("3"));
  EXPECT_EQ(celda(col::Coeficiente), QStringLiteral("100"));
  EXPECT_EQ(celda(col::TipoCoeficiente), QStringLiteral("*"));
  // The cost follows the unit: 2,5 for one piece times the factor 100 gives 250 for the box.
  EXPECT_EQ(celda(col::Costo), QStringLiteral("250"));
  EXPECT_EQ(celda(col::CantidadUD), QStringLiteral("100")) << "one box in units, as posted";
  // IdDepositoArt is the warehouse of the line and is checked against the warehouse table like the
  // header's.
  EXPECT_EQ(valida("IdDepositoArt", "7"), QStringLiteral("El Deposito Informado es Inexistente"));
  EXPECT_EQ(valida("IdDepositoArt", "1"), QString());
}

TEST_F(CampoValidaTest, BarraDeStockMinimoMaximoYCantidadEnUnidadDeStock) {
  ejecuta(
      "UPDATE V_TA_DEPOSITO_MM SET Minimo = 5, Maximo = 20 WHERE IdArticulo = "
      "'                      101' AND IdDeposito = '   1'");
  // One colour for every level keeps the test independent of the level the demo stock falls in.
  for (qint64& n : ventana_.colores.nivel) n = 0x123456;
  // without the setting the warehouse figures are not looked up
  ASSERT_EQ(valida("IdArticulo", "101"), QString());
  EXPECT_EQ(celda(vgrid::col::PuntoPedido), QStringLiteral("0"));  // the article's own
  // One accepted article sends one set of figures to the stock bar; the count is used below to see
  // when none is sent.
  ASSERT_EQ(ventana_.infos.size(), 1);
  EXPECT_EQ(ventana_.infos[0].presentacion, celda(vgrid::col::Presentacion));
  EXPECT_TRUE(ventana_.infos[0].stock.startsWith(QStringLiteral(" Stock:  ")));
  EXPECT_EQ(celda(col::CantidadUD), celda(col::Cantidad));

  // From here the warehouse row changed above supplies the figures, minimum 5 and maximum 20, in
  // place of the article's own.
  ventana_.stockEnConsultas = true;
  ASSERT_EQ(valida("IdArticulo", "101"), QString());
  EXPECT_EQ(celda(vgrid::col::PuntoPedido), QStringLiteral("5"));
  EXPECT_EQ(celda(vgrid::col::PuntoMaximo), QStringLiteral("20"));
  // CellBackColor reads the current cell, so the cursor has to be put on the article cell first.
  grilla_.SetCurrentCell(1, col::Articulo);
  EXPECT_EQ(grilla_.CellBackColor(), 0x123456);
  EXPECT_EQ(ventana_.infos.size(), 2);

  // the quantity in the stock unit follows the unit and the quantity
  ASSERT_EQ(valida("IdUnidad", "3"), QString());
  ASSERT_EQ(valida("Cantidad", "2"), QString());
  // Two boxes of unit 3 at factor 100 are 200 in the stock unit.
  EXPECT_EQ(celda(col::CantidadUD), QStringLiteral("200"));

  // an emptied code cell shows no stock but still refreshes the rest
  ventana_.stockEnConsultas = false;
  ASSERT_EQ(valida("IdArticulo", ""), QString());
  // Still 2: the emptied code sent nothing to the stock bar, though the quantity in the stock unit
  // was cleared.
  EXPECT_EQ(ventana_.infos.size(), 2);
  EXPECT_EQ(celda(col::CantidadUD), QString());
}

// The sign rule depends on the voucher type: VS refuses negative quantities but takes 0, and AJP
// takes negative ones as well.
TEST_F(CampoValidaTest, CeldaDeCantidadYSuRegla) {
  ASSERT_EQ(valida("IdArticulo", "101"), QString());
  struct Caso {
    const char* tipo;
    const char* texto;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"VS", "-1", "La cantidad debe ser mayor a cero"},
      {"VS", "-0,5", "La cantidad debe ser mayor a cero"},
      {"VS", "abc", "La cantidad informada no es un número"},
      {"VS", "0", ""},
      {"AJP", "-1", ""},
      {"VS", "2,5", ""},
  };
  for (const Caso& c : casos) {
    ventana_.tipo = QString::fromLatin1(c.tipo);
    EXPECT_EQ(valida("Cantidad", QString::fromLatin1(c.texto)), QString::fromUtf8(c.mensaje))
        << c.tipo << " " << c.texto;
  }
  // The table's last row is an accepted one, and its text is what the cell must hold; a case added
  // after it changes this expectation.
  EXPECT_EQ(celda(col::Cantidad), QStringLiteral("2,5"));
  // beyond the stock of an issue: marked, accepted
  ventana_.tipo = QStringLiteral("VS");
  // A quantity beyond the stock is no refusal for VS; the cell only turns yellow.
  EXPECT_EQ(valida("Cantidad", "99999"), QString());
  grilla_.SetCurrentCell(1, col::Cantidad);
  EXPECT_EQ(grilla_.CellBackColor(), grid::RGB(255, 255, 0));
  EXPECT_EQ(valida("Cantidad", "1"), QString());
  grilla_.SetCurrentCell(1, col::Cantidad);
  // The mark goes away once the quantity fits the stock again.
  EXPECT_EQ(grilla_.CellBackColor(), grid::vbWindowBackground);
}

// The voucher type decides which dialog a quantity opens: VS asks for lots out of stock and IR for
// a customs dispatch. The list pedidos shows what was asked, so it is cleared between the steps.
TEST_F(CampoValidaTest, LotesSegunElSentido) {
  ASSERT_EQ(valida("IdArticulo", "103"), QString());
  ventana_.tipo = QStringLiteral("VS");
  EXPECT_EQ(valida("Cantidad", "2"), QString());
  EXPECT_EQ(ventana_.pedidos, QStringList{"salida:2+"});
  EXPECT_EQ(celda(col::NroSerie), QStringLiteral("|2|"));
  ventana_.pedidos.clear();
  // an issue of 0 asks for no lots and keeps none of the earlier ones
  EXPECT_EQ(valida("Cantidad", "0"), QString());
  EXPECT_TRUE(ventana_.pedidos.isEmpty());
  EXPECT_EQ(celda(col::NroLote), QString());
  EXPECT_EQ(celda(col::NroSerie), QString());
  EXPECT_EQ(celda(col::Cantidad), QStringLiteral("0"));
  ventana_.tipo = QStringLiteral("IR");
  EXPECT_EQ(valida("Cantidad", "2"), QString());
  EXPECT_EQ(ventana_.pedidos, QStringList{"despacho"});
  EXPECT_EQ(celda(col::NroLote), QStringLiteral("D-77"));
  // The origin given with the dispatch is kept in the validator, not in the line.
  EXPECT_EQ(validador_.OrigenDespacho, QStringLiteral("   1"));
  // a perishable line proposes its expiry from the voucher date without asking
  ventana_.pedidos.clear();
  ASSERT_EQ(valida("IdArticulo", "106"), QString());
  grilla_.SetTextMatrix(1, 87, QStringLiteral("30"));
  // The lot is emptied first so that the one found afterwards can only come from this validation.
  grilla_.SetTextMatrix(1, col::NroLote, QString());
  EXPECT_EQ(valida("Cantidad", "1"), QString());
  EXPECT_EQ(celda(col::NroLote), QStringLiteral("20240409"));
  EXPECT_TRUE(ventana_.pedidos.isEmpty());
  // with no proposal it asks, and a text that is no date refuses the quantity
  grilla_.SetTextMatrix(1, 87, QString());
  grilla_.SetTextMatrix(1, col::NroLote, QString());
  EXPECT_EQ(valida("Cantidad", "1"), QStringLiteral("Fecha de Vencimiento incorrecta"));
  // Nothing follows the colon because there was no date to propose.
  EXPECT_EQ(ventana_.pedidos, QStringList{"vencimiento:"});
  // dates written without leading zeros are dates too, in the header and in the dialog
  ventana_.vencimiento = QStringLiteral("9/4/2024");
  EXPECT_EQ(valida("Cantidad", "1"), QString());
  // The lot of a perishable line is its expiry written year, month, day: 9/4/2024 becomes
  // 20240409.
  EXPECT_EQ(celda(col::NroLote), QStringLiteral("20240409"));
  // Without an answer ready in the dialog, the lot below has to come from the header date.
  ventana_.vencimiento.clear();
  ventana_.campos["FECHA"] = QStringLiteral("10/3/2024");
  grilla_.SetTextMatrix(1, 87, QStringLiteral("30"));
  grilla_.SetTextMatrix(1, col::NroLote, QString());
  ventana_.pedidos.clear();
  EXPECT_EQ(valida("Cantidad", "1"), QString());
  // 10 March 2024 plus the 30 days in the line is 9 April 2024.
  EXPECT_EQ(celda(col::NroLote), QStringLiteral("20240409"));
  EXPECT_TRUE(ventana_.pedidos.isEmpty());
  // DVPE asks nothing and may not pass the open quantity
  ventana_.tipo = QStringLiteral("DVPE");
  // This column holds the quantity still open: 3 is accepted as the limit itself, 4 is refused.
  grilla_.SetTextMatrix(1, 26, QStringLiteral("3"));
  EXPECT_EQ(valida("Cantidad", "3"), QString());
  EXPECT_EQ(valida("Cantidad", "4"),
            QStringLiteral("No puede Superar la Cantidad Original  (3) del Parte de Egreso"));
}

// Branch and number boxes are rewritten with leading zeros, to 4 and 8 digits. The origin's branch
// is laxer than the voucher's own: a text that is no number stays as typed and is accepted.
TEST_F(CampoValidaTest, CamposDeLaCabecera) {
  struct Caso {
    const char* campo;
    const char* texto;
    const char* mensaje;
    const char* queda;  // the box afterwards, when it changes
  };
  const Caso casos[] = {
      {"IdMotivoStock", "", "Debe Informar el Motivo de Stock", nullptr},
      {"IdMotivoStock", "9", "El motivo de Stock Informado es Inexistente", nullptr},
      {"IdMotivoStock", "2", "", nullptr},
      {"SUCURSAL", "12", "", "0012"},
      {"SUCURSAL", "1A", "El campo sucursal debe ser un dato numerico", nullptr},
      {"NUMERO", "345", "", "00000345"},
      {"NUMERO", "x", "El campo numero debe ser un dato numerico", nullptr},
      {"SUCURSAL_O", "7", "", "0007"},
      {"SUCURSAL_O", "X", "", "X"},
      {"NUMERO_O", "42", "", "00000042"},
      {"FECHA", "31/02/2026", "La Fecha Ingresada no es válida!!!", nullptr},
      {"FECHA", "28/02/2026", "", nullptr},
      {"CUENTA", "9.9", "La Cuenta Informada no Existe!!!", nullptr},
      {"CUENTA", "1.1.01.001", "", nullptr},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(valida(c.campo, c.texto), QString::fromUtf8(c.mensaje)) << c.campo << " " << c.texto;
    // A null queda only skips this check; it does not assert that the box stayed the same.
    if (c.queda) {
      EXPECT_EQ(ventana_.campos.value(QString::fromLatin1(c.campo)), c.queda);
    }
  }
  // A whole key is cut by position: 0001 is the branch, 00000042 the number, A the letter and the
  // rest, RM, the type. Having the whole key also makes the window load that voucher.
  EXPECT_EQ(valida("TC_Origen", "000100000042ARM"), QString());
  EXPECT_EQ(ventana_.campos.value("NUMERO_O"), QStringLiteral("00000042"));
  EXPECT_EQ(ventana_.campos.value("TC_ORIGEN"), QStringLiteral("RM"));
  EXPECT_EQ(ventana_.pedidos, QStringList{"cargar origen"});
  // the letter box checks the origin and tells a bad one without refusing the field
  ventana_.campos["TC_ORIGEN"] = QStringLiteral("FC");
  cajas_->expectMsgBox(
      1, QStringLiteral("Comprobante origen no valido! solo esta permitido RM, OP y OT"));
  // The field is accepted although the message box complains about type FC, so both have to be
  // checked.
  EXPECT_EQ(valida("LETRA_O", "A"), QString());
  cajas_->verify();
}

// The letter completes the voucher key, so validating it is what looks the voucher up: an unknown
// key starts a new voucher, a stored one is refused or loaded depending on the window's mode.
TEST_F(CampoValidaTest, LaLetraDecideNuevoOGuardado) {
  ventana_.tipo = QStringLiteral("AJP");
  ventana_.campos["SUCURSAL"] = QStringLiteral("1");
  ventana_.campos["NUMERO"] = QStringLiteral("99");
  ventana_.campos["LETRA"] = QStringLiteral("X");
  EXPECT_EQ(valida("LETRA", "X"), QString());
  // No adjustment 99 is stored, hence a new voucher, and the window is asked to number it.
  EXPECT_TRUE(validador_.EsAlta);
  EXPECT_EQ(ventana_.pedidos, QStringList{"numerar"});
  // the demo's stored adjustment 0001-00000001-X
  ventana_.campos["NUMERO"] = QStringLiteral("1");
  EXPECT_EQ(valida("LETRA", "X"),
            QStringLiteral("El comprobante ya existe, para modificarlo debe seleccionar la opción "
                           "Carga y Modificación!"));
  ventana_.modificar = true;
  ventana_.pedidos.clear();
  EXPECT_EQ(valida("LETRA", "X"), QString());
  EXPECT_TRUE(validador_.EsModificacion);
  // The key is built from the padded boxes: branch 1, number 1 and letter X give 000100000001X.
  EXPECT_EQ(ventana_.pedidos, (QStringList{"numerar", "cargar AJP 000100000001X"}));
  ejecuta("UPDATE ZX_ALMACEN SET Anulado = 1 WHERE IdComprobante = '000100000001X'");
  // Who annulled it, where and when is read from V_MV_CPTEACCIONES; once its rows are deleted,
  // only the bare sentence is left.
  EXPECT_EQ(valida("LETRA", "X"),
            QStringLiteral("El Comprobante Fue Anulado Previamente en la Terminal DEMO Por el "
                           "Usuario de RedADMIN (ORVOSTOCK) el 02/01/2026 09:00:00"));
  ejecuta("DELETE FROM V_MV_CPTEACCIONES");
  EXPECT_EQ(valida("LETRA", "X"), QStringLiteral("El Comprobante Fue Anulado Previamente "));
  ventana_.tipo = QStringLiteral("DVPE");
  // For DVPE and SPNL the letter must name something that exists, so a missing one is refused
  // where AJP would have started a new voucher.
  EXPECT_EQ(valida("LETRA", "X"), QStringLiteral("El Parte de Egreso Informado no Existe!"));
  ventana_.tipo = QStringLiteral("SPNL");
  EXPECT_EQ(valida("LETRA", "X"), QStringLiteral("No existe el numero de solicitud buscado!"));
}

TEST_F(CampoValidaTest, LaLetraDeUnComprobanteGuardadoQueNoSePuedeModificar) {
  // Each row gives one reason to hold back a change: TR 50 has a trip, TR 51 has none but meets
  // the numbering rule, IR 52 is applied to an RM, and AJ 53 came from an interface.
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdViaje, "
      "Tc_Origen, IdComprobante_Origen, Anulado) VALUES "
      "('TR', '000100000050X', 0, 1, '2026-03-04', 'V1', NULL, NULL, 0), "
      "('TR', '000100000051X', 0, 1, '2026-03-04', NULL, NULL, NULL, 0), "
      "('IR', '000100000052X', 0, 1, '2026-03-04', NULL, 'RM', '000100000042A', 0), "
      "('AJ', '000100000053X', 0, 1, '2026-03-04', NULL, 'I', NULL, 0)");
  const QString aplicado = QStringLiteral(
      "El Informe de Recepcion esta aplicado al comprobante:\r\nRM 000100000042A\r\nNo puede "
      "modificar este IR.");
  struct Caso {
    const char* tipo;
    const char* numero;
    // The values are the usual message box results, 6 for yes and 7 for no.
    int respuesta;  // to the question, 0 when none is asked
    QString mensaje;
    QStringList pedidos;
  };
  const Caso casos[] = {
      {"TR",
       "50",
       0,
       QStringLiteral("El comprobante ingresado tiene viajes asociados.\r\nPara comprobar esto "
                      "tiene que ir a la opción del sistema: \r\nLogistica -> Transferencias "
                      "Entre Depósitos por OC"),
       {}},
      {"TR",
       "51",
       0,
       QStringLiteral("El comprobante ya existe, para modificarlo debe habilitar la opcion "
                      "Modifica Numeración, desde Tabla de comprobantes!"),
       {}},
      {"IR", "52", 7, aplicado, {}},
      {"IR", "52", 6, QString(), {"cargar IR 000100000052X", "anular"}},
      {"AJ", "53", 0, QString(), {"cargar AJ 000100000053X", "sin grabar"}},
  };
  // Needed to get past the plain refusal of a stored voucher, so that the specific reasons show.
  ventana_.modificar = true;
  ventana_.campos["SUCURSAL"] = QStringLiteral("0001");
  ventana_.campos["LETRA"] = QStringLiteral("X");
  for (const Caso& c : casos) {
    ventana_.tipo = QLatin1String(c.tipo);
    ventana_.campos["NUMERO"] = QLatin1String(c.numero);
    ventana_.pedidos.clear();
    // The question repeats the refusal text and adds the offer to annul. A no returns that text as
    // the refusal; a yes loads the voucher, annuls it and refuses nothing.
    if (c.respuesta)
      cajas_->expectMsgBox(c.respuesta, aplicado + QStringLiteral("\r\nDesea Anularlo?"));
    if (QLatin1String(c.tipo) == QLatin1String("AJ"))
      cajas_->expectMsgBox(1, QStringLiteral("Este comprobante fue generado por una Interface"));
    EXPECT_EQ(valida("LETRA", "X"), c.mensaje) << c.tipo << c.numero;
    // Numbering requests are beside the point here; what remains is compared in order, so the load
    // must come before the annulment.
    ventana_.pedidos.removeAll(QStringLiteral("numerar"));
    EXPECT_EQ(ventana_.pedidos, c.pedidos) << c.tipo << c.numero;
    // The AJ case runs right after the yes answer, so it also shows that the annulment flag does
    // not carry over.
    EXPECT_EQ(validador_.EsBaja, c.respuesta == 6) << "annulled instead of changed";
  }
  cajas_->verify();
}

TEST_F(CampoValidaTest, UnaSolicitudComoOrigenPoneElModoSolicitud) {
  ejecuta(
      "INSERT INTO SolicitudPnlDet (nrosolicitud, secuencia, IdArticulo, Cantidad) VALUES "
      "('000100000005X', 1, '                      101', 1)");
  ventana_.campos["SUCURSAL_O"] = QStringLiteral("0001");
  ventana_.campos["NUMERO_O"] = QStringLiteral("00000009");
  ventana_.campos["LETRA_O"] = QStringLiteral("X");
  // A bare type takes the rest of the key from the origin boxes, here request 9, while only
  // request 5 was inserted.
  EXPECT_EQ(valida("TC_Origen", "SPNL"), QString());
  EXPECT_FALSE(ventana_.solicitud) << "no such request";
  ventana_.llamadaInterna = true;
  // The whole key also puts request 5 into the boxes, which is what lets the bare type further
  // down find it.
  EXPECT_EQ(valida("TC_Origen", "000100000005XSPNL"), QString());
  EXPECT_FALSE(ventana_.solicitud) << "an opening form keeps its own mode";
  EXPECT_EQ(ventana_.pedidos, QStringList{"cargar origen"});
  ventana_.llamadaInterna = false;
  EXPECT_EQ(valida("TC_Origen", "SPNL"), QString());
  EXPECT_TRUE(ventana_.solicitud);
  // The single entry is the one left by the whole key above.
  EXPECT_EQ(ventana_.pedidos, QStringList{"cargar origen"}) << "a plain type loads nothing";
}

// The proposed number of packages is the typed quantity converted with the article's equivalence,
// whose factor is first rounded to a whole number, halves going to the even one.
TEST_F(CampoValidaTest, EquivalenciaEnBultos) {
  ejecuta(
      "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente, PARATODOS) "
      "VALUES ('                      101', '   1', '   6', 2.5, 0), "
      "('                      105', '   1', '   6', 3.5, 0)");
  ejecuta("UPDATE V_MA_ARTICULOS SET PIDEEQUIVALENCIA = 1");
  ventana_.tipo = QStringLiteral("IR");
  struct Caso {
    const char* bulto;
    const char* articulo;
    const char* cantidad;
    const char* propuesta;
  };
  // Traced: 2.5 becomes 2 and 10 x 2 = 20; 3.5 becomes 4 and 10 x 4 = 40. For 108 the equivalence
  // is stored the other way round, so it divides, and 200 pieces make 2 boxes.
  const Caso casos[] = {
      {"   6", "101", "10", "101 - Tornillo autoperforante 8 x 1\"/6/20"},  // 2.5 counts 2
      {"   6", "105", "10", "105 - Yogur bebible frutilla 1 L/6/40"},       // 3.5 counts 4
      {"   3", "108", "200", "108 - Tuerca hexagonal 8 mm/3/2"},            // the reverse row
  };
  for (const Caso& c : casos) {
    // The package unit is a session value, so each case sets its own before the article is
    // entered.
    gUnidadMedidaBL = QString::fromLatin1(c.bulto);
    ventana_.pedidos.clear();
    ASSERT_EQ(valida("IdArticulo", c.articulo), QString());
    grilla_.SetTextMatrix(1, col::NroLote, QStringLiteral("20300101"));
    EXPECT_EQ(valida("Cantidad", c.cantidad), QString());
    EXPECT_TRUE(ventana_.pedidos.contains(QString::fromUtf8(c.propuesta)))
        << ventana_.pedidos.join(',').toStdString();
    // The figure after the last slash is the accepted proposal and goes to the packages cell,
    // while the quantity as typed is kept beside it.
    EXPECT_EQ(celda(col::Bultos), QString::fromUtf8(c.propuesta).section('/', -1));
    EXPECT_EQ(celda(col::CantEquiv), QString::fromLatin1(c.cantidad));
  }
}

TEST_F(CampoValidaTest, UnFalloDeLaBaseRechazaElCampo) {
  ejecuta("DROP TABLE V_TA_UNIDAD");
  cajas_->expectMsgBox(3, QString());
  // Called directly, since valida would also demand a refusal text. The error box is expected
  // although the call is silent: silence covers refusals, not database failures.
  EXPECT_FALSE(validador_.CampoValida("IdUnidad", "1", true));
  EXPECT_TRUE(validador_.HayErrorValidacion);
  cajas_->verify();
}

}  // namespace

// The stock colours are settings: a pass over many lines reads them once, a write of the
// settings or the next pass reads them again, and outside a pass every line reads them.
TEST_F(CampoValidaTest, LosColoresDelStockSeLeenUnaVezPorPasada) {
  ejecuta(
      "UPDATE V_TA_DEPOSITO_MM SET Minimo = 5, Maximo = 20 WHERE IdArticulo = "
      "'                      101' AND IdDeposito = '   1'");
  ventana_.stockEnConsultas = true;
  // Changes the colour setting, validates the article and returns the colour the cell really got;
  // a result other than nuevo means a remembered value was used.
  auto color = [&](qint64 nuevo) {
    for (qint64& n : ventana_.colores.nivel) n = nuevo;
    EXPECT_EQ(valida("IdArticulo", "101"), QString());
    grilla_.SetCurrentCell(1, col::Articulo);
    return grilla_.CellBackColor();
  };
  {
    const MemoriaArticulos pasada;
    EXPECT_EQ(color(0x111111), 0x111111);
    // The setting is already 0x222222, but the pass keeps the colours it read for the first line.
    EXPECT_EQ(color(0x222222), 0x111111);
    // This changes no row, yet it counts as a write to the settings table and makes the pass read
    // the colours again.
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = VALOR WHERE 1 = 0");
    EXPECT_EQ(color(0x333333), 0x333333);
  }
  {
    const MemoriaArticulos otra;
    // A new pass starts without the colours of the one before.
    EXPECT_EQ(color(0x444444), 0x444444);
  }
  EXPECT_EQ(color(0x555555), 0x555555);
  EXPECT_EQ(color(0x666666), 0x666666);
}

// The line's stock is shown with the session's decimals, also when they change within a
// pass that has shown it before.
TEST_F(CampoValidaTest, ElStockDeLaLineaSigueLosDecimalesDeLaSesion) {
  const QString antes = gCantidadDecimales;
  auto decimales = [&](const char* sesion) {
    gCantidadDecimales = QString::fromLatin1(sesion);
    EXPECT_EQ(valida("IdArticulo", "101"), QString());
    const QString t = celda(vgrid::col::StockDisponible);
    // The last comma or point is taken as the decimal mark, so either separator works and a
    // thousands mark before it does no harm.
    const qsizetype coma = std::max(t.lastIndexOf(QLatin1Char(',')), t.lastIndexOf('.'));
    return coma < 0 ? 0 : int(t.size() - coma - 1);
  };
  {
    const MemoriaArticulos pasada;
    // The repeated 3 lets a remembered text be used; the 1 and the 4 that follow must then not get
    // it, whether the decimals shrink or grow.
    EXPECT_EQ(decimales("3"), 3);
    EXPECT_EQ(decimales("3"), 3);
    EXPECT_EQ(decimales("1"), 1);
    EXPECT_EQ(decimales("4"), 4);
  }
  EXPECT_EQ(decimales("2"), 2);
  // The EXPECT checks above do not end the test when they fail, so the setting is put back then
  // too.
  gCantidadDecimales = antes;
}
