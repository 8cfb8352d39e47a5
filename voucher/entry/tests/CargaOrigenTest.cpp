/*
 * Exercises the load that fills the voucher grid from an origin document or from a request. The
 * fixture writes origin headers and lines to the database, then carga() passes the origin parts,
 * the shared state, the grid, a validator and an optional remote downloader to the command under
 * test. Expected message boxes are queued before the call that shows them, and verify() settles
 * the queue afterwards. Results are read back from the grid cells and from the state, so each
 * check depends on the rows seeded before it.
 */
#include "voucher/entry/CargaOrigen.h"

#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/entry/tests/VentanaPrueba.h"

namespace col = stock::col;

namespace {

// Accepts every value and logs it as "field=text", so a line absent from the grid was dropped by
// the load and not by validation.
class Acepta : public ValidacionCampos {
 public:
  bool CampoValida(const QString& campo, const QString& texto, bool) override {
    pedidos << campo + QLatin1Char('=') + texto;
    return true;
  }
  QStringList pedidos;
};

// Counts the download calls and runs an optional callback that can write the document. It reports
// success even when nothing was written, so a true result does not prove that the origin arrived.
class Remota : public DescargaRemota {
 public:
  explicit Remota(std::function<void()> copia) : copia_(std::move(copia)) {}
  bool DescargaComprobanteRemoto(const QString&, const QString&) override {
    ++veces;
    // Calling an empty std::function throws, hence the test before the call.
    if (copia_) copia_();
    return true;
  }
  int veces = 0;

 private:
  std::function<void()> copia_;
};

// Branch 0001, number 00000042 and letter A joined without separators; origen() supplies the same
// three parts one by one.
const QString kClave = QStringLiteral("000100000042A");

class CargaOrigenTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    cabecera(QStringLiteral("RM"));
    // The lot argument is an SQL expression: this one stores L1 and L2 with character 255 between
    // them.
    renglon(QStringLiteral("RM"), 1, QStringLiteral("                      101"), "4",
            QStringLiteral("'L1' || char(255) || 'L2'"));
    renglon(QStringLiteral("RM"), 2, QStringLiteral("                      999"), "1", "NULL");
    renglon(QStringLiteral("RM"), 3, QStringLiteral("                      103"), "2", "'L7'");
    cabecera(QStringLiteral("OP"));
    renglon(QStringLiteral("OP"), 1, QStringLiteral("                      107"), "3", "'LP'");
    // Marks the row that exists before a load; a refused load must leave this text in place.
    grilla_.SetTextMatrix(1, col::Articulo, QStringLiteral("ANTES"));
  }
  void cabecera(const QString& tc) {
    ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES "
                           "('%1', '%2', 0)")
                .arg(tc, kClave));
  }
  void renglon(const QString& tc, int sec, const QString& art, const char* cant,
               const QString& lote) {
    // Each arg call fills the lowest markers still open, so the order of the chain matters.
    // Quantity and lot stand outside quotes: callers pass a bare number, and for the lot NULL or
    // an expression with its own quotes.
    ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, "
                           "IDARTICULO, CANTIDAD, Nro_Lote) VALUES ('%1', '%2', %3, '%4', %5, %6)")
                .arg(tc, kClave)
                .arg(sec)
                .arg(art, QLatin1String(cant), lote));
  }
  // Only the type varies. RM and OP headers share the same key, so the type alone decides which of
  // them is found.
  OrigenCarga origen(const QString& tipo) {
    OrigenCarga o;
    o.tipo = tipo;
    o.sucursal = QStringLiteral("0001");
    o.numero = QStringLiteral("00000042");
    o.letra = QStringLiteral("A");
    o.deposito = QStringLiteral("   1");
    return o;
  }
  bool carga(const OrigenCarga& o, DescargaRemota* remota = nullptr) {
    // Laying out the grid shrinks it to the header and then adds one blank row, which discards the
    // lines that were there.
    return CmdCargarOrigen(o, estado_, grilla_, validacion_, remota, [this] {
      grilla_.SetRows(1);
      grilla_.SetRows(2);
    });
  }
  EstadoOrigen estado_;
  Acepta validacion_;
};

TEST_F(CargaOrigenTest, RemitoConSusLotes) {
  cajas_->expectMsgBox(1, QStringLiteral("Proceso Completado!"));
  // The type is given in lower case and still finds the RM header.
  ASSERT_TRUE(carga(origen(QStringLiteral("rm"))));
  cajas_->verify();
  EXPECT_EQ(estado_.SucNroLetraOrigen, kClave);
  // Header, the lines for 101 and 103, and one row after them make four.
  ASSERT_EQ(grilla_.Rows(), 4);  // 999 is missing from the master
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QStringLiteral("101"));
  EXPECT_EQ(grilla_.TextMatrix(1, col::Cantidad), QStringLiteral("4"));
  EXPECT_EQ(grilla_.TextMatrix(1, col::NroSerie), QStringLiteral("L1|L2|"));  // no lots: as is
  // a lot article takes its lot as a pair, with the line's quantity
  EXPECT_EQ(grilla_.TextMatrix(2, col::Articulo), QStringLiteral("103"));
  // Lot and quantity are parallel lists: the entry L7 in this column goes with the 2 in the next
  // one.
  EXPECT_EQ(grilla_.TextMatrix(2, col::NroLote), QStringLiteral("|L7") + QChar(0xFF) + "|");
  EXPECT_EQ(grilla_.TextMatrix(2, col::NroSerie), QStringLiteral("|2|"));
  EXPECT_EQ(grilla_.TextMatrix(2, col::PideLote), QStringLiteral("-1"));
}

// The production order holds 3 of article 107, but the grid receives its components, 30 each of
// 101 and 108. The lot LP of the finished article is not carried over to them.
TEST_F(CargaOrigenTest, OrdenDeProduccionDaSusInsumos) {
  cajas_->expectMsgBox(1, QStringLiteral("Proceso Completado!"));
  ASSERT_TRUE(carga(origen(QStringLiteral("OP"))));
  ASSERT_EQ(grilla_.Rows(), 4);
  QStringList lineas;
  for (long f = 1; f <= 2; ++f)
    lineas << grilla_.TextMatrix(f, col::Articulo) + "=" + grilla_.TextMatrix(f, col::Cantidad) +
                  "/" + grilla_.TextMatrix(f, col::CantEquiv) + "/" +
                  grilla_.TextMatrix(f, col::NroSerie);
  // Sorting makes the check independent of the order in which the components arrive.
  lineas.sort();
  EXPECT_EQ(lineas, (QStringList{"101=30//", "108=30//"}));
}

TEST_F(CargaOrigenTest, RechazosQueNoCambianNada) {
  struct Caso {
    const char* tipo;
    const char* mensaje;
  };
  // This receipt is not annulled and names the OP as its origin, which is what blocks a second
  // load of it.
  ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, "
                         "Fecha, Tc_Origen, IdComprobante_Origen, Anulado) VALUES ('IR', "
                         "'000100000077X', 0, 1, '2026-03-04', 'OP', '%1', 0)")
              .arg(kClave));
  // One case per refusal: a type outside the permitted list, a permitted type with no header under
  // this key, and an existing origin already used. The stored date is year first, the message
  // shows it day first.
  const Caso casos[] = {
      {"FC", "Comprobante origen no valido! solo esta permitido RM, OP, OT y SPNL"},
      {"OT", "Comprobante origen inexistente"},
      {"OP", "Comprobante origen ya fue cargado en el IR 000100000077X con fecha 04/03/2026"},
  };
  for (const Caso& c : casos) {
    cajas_->expectMsgBox(1, QString::fromLatin1(c.mensaje));
    EXPECT_FALSE(carga(origen(QString::fromLatin1(c.tipo)))) << c.tipo;
    EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QStringLiteral("ANTES"));
  }
  // A blank type ends the load with no box, so none is queued for it.
  EXPECT_FALSE(carga(origen(QStringLiteral("  "))));
  cajas_->verify();
}

TEST_F(CargaOrigenTest, CopiaRemotaUnaSolaVez) {
  // Only the header goes; the RM lines stay, so putting the header back is enough for a later
  // load.
  ejecuta(QStringLiteral("DELETE FROM V_MV_CPTE WHERE TC = 'RM'"));
  OrigenCarga o = origen(QStringLiteral("RM"));
  o.tipoComprobante = QStringLiteral("  IR");
  Remota nada({});
  cajas_->expectMsgBox(1, QStringLiteral("Comprobante origen inexistente"));
  // The download claims success but brings nothing. The load must look for the header again and
  // give up after that single attempt.
  EXPECT_FALSE(carga(o, &nada));
  EXPECT_EQ(nada.veces, 1);
  Remota copia([this] { cabecera(QStringLiteral("RM")); });
  cajas_->expectMsgBox(1, QStringLiteral("Proceso Completado!"));
  EXPECT_TRUE(carga(o, &copia));
  EXPECT_EQ(copia.veces, 1);
  cajas_->verify();
}

TEST_F(CargaOrigenTest, OrigenEscaneadoYListas) {
  OrigenCarga o;
  // Fixed positions: 4 characters of branch, 8 of number, 1 of letter, and the rest is the type
  // without its trailing space.
  ASSERT_TRUE(DescomponeOrigenEscaneado(QStringLiteral("000100000042ARM "), o));
  EXPECT_EQ(o.sucursal + "/" + o.numero + "/" + o.letra + "/" + o.tipo,
            QStringLiteral("0001/00000042/A/RM"));
  EXPECT_FALSE(DescomponeOrigenEscaneado(QStringLiteral("RM"), o));
  // Character 255 becomes a pipe and the list is closed with another. The next cases pin the
  // edges: AB stays bare, a pipe inside the text is removed before the closing one is added, and
  // with no lot text the second argument is used.
  EXPECT_EQ(ListaDeOrigen(QStringLiteral("L1") + QChar(0xFF) + "L2", {}), QStringLiteral("L1|L2|"));
  EXPECT_EQ(ListaDeOrigen(QStringLiteral("AB"), {}), QStringLiteral("AB"));
  EXPECT_EQ(ListaDeOrigen(QStringLiteral("A|BC"), {}), QStringLiteral("ABC|"));
  EXPECT_EQ(ListaDeOrigen({}, QStringLiteral("S123")), QStringLiteral("S123|"));
}

TEST_F(CargaOrigenTest, ModoSolicitudTraeLasLineasDeLaSolicitud) {
  ejecuta(
      QStringLiteral("INSERT INTO SolicitudPnlDet (nrosolicitud, secuencia, tcorigen, cpteorigen, "
                     "IdArticulo, Cantidad) VALUES ('000100000005X', 2, 'RM', '%1', "
                     "'                      108', -3), ('000100000005X', 1, NULL, NULL, "
                     "'                      101', 4), ('000100000006X', 1, NULL, NULL, "
                     "'                      103', 1)")
          .arg(kClave));
  VentanaPrueba v(grilla_);
  v.campos["SUCURSAL"] = QStringLiteral("0001");
  v.campos["NUMERO"] = QStringLiteral("00000005");
  v.campos["LETRA"] = QStringLiteral("X");
  EXPECT_FALSE(carga(OrigenDeVentana(v))) << "no origin and no request mode: nothing";
  v.solicitud = true;
  cajas_->expectMsgBox(1, QStringLiteral("Proceso Completado!"));
  ASSERT_TRUE(carga(OrigenDeVentana(v)));
  ASSERT_EQ(grilla_.Rows(), 4);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo) + "=" + grilla_.TextMatrix(1, col::Cantidad),
            QStringLiteral("101=4"));
  // The stored quantity is -3; the grid gets it without the sign.
  EXPECT_EQ(grilla_.TextMatrix(2, col::Articulo) + "=" + grilla_.TextMatrix(2, col::Cantidad),
            QStringLiteral("108=3"));
  EXPECT_EQ(grilla_.TextMatrix(1, col::NroSerie), QString()) << "a request brings no lot list";
  // a named origin narrows the request to its lines, with no check of the origin
  v.campos["TC_ORIGEN"] = QStringLiteral("RM");
  v.campos["SUCURSAL_O"] = QStringLiteral("0001");
  v.campos["NUMERO_O"] = QStringLiteral("00000042");
  v.campos["LETRA_O"] = QStringLiteral("A");
  cajas_->expectMsgBox(1, QStringLiteral("Proceso Completado!"));
  ASSERT_TRUE(carga(OrigenDeVentana(v)));
  // Header, the single line whose origin matches, and the row after it.
  ASSERT_EQ(grilla_.Rows(), 3);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QStringLiteral("108"));
  cajas_->verify();
}

}  // namespace
