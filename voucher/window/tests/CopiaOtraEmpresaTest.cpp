// The copy of a transfer into the database of the company that owns its destination.

#include "voucher/window/CopiaOtraEmpresa.h"
#include "voucher/window/tests/CopiaCargaBase.h"

#include "platform/dialogs/MsgBox.h"

#include <QFile>

namespace {

using vwin::CopiaAplica;
using vwin::ErrorCopia;
using vwin::LeeDatosComprobante;

// Saves a transfer in the demo database while its copy goes to a second SQLite file, then reads
// both sides back. SetUp registers that file as EMPRESA2, makes it the owner of warehouse 2 and
// leaves one grid line of 5 units. Tests save through grabaConCopia, which keeps the local
// transaction open while the copy runs, and look at the far side through otra(), a connection of
// their own. Both sides share the window v, whose state flags choose between a new, changed or
// annulled voucher.
class CopiaOtraEmpresaTest : public vwin::testing::CopiaCargaBase {
 protected:
  void SetUp() override {
    CopiaCargaBase::SetUp();
    otra_ = creaBase(QStringLiteral("empresa2.db"), true);
    registra(QStringLiteral("EMPRESA2"), otra_);
    // The warehouse key is matched with its leading spaces, '   2', though the header's field
    // holds just "2".
    ejecuta(
        QStringLiteral("UPDATE V_TA_DEPOSITO SET Empresa = 'EMPRESA2' WHERE IDDEPOSITO = '   2'"));
    v.estado.pEsTransferencia = true;
    v.estado.mBaseDestino = QStringLiteral("EMPRESA2");
    v.estado.mEsAlta = true;
    lineaArticulo(QStringLiteral("101"), QStringLiteral("5"));
  }
  void TearDown() override {
    // otra() opens its connection on first use, so a test that never read the far side has nothing
    // to close here.
    if (otraDb_) otraDb_->gCnn->Close();
    otraDb_.reset();
    CopiaCargaBase::TearDown();
  }

  // Ties a company name to a database path in the connections file, where the copy has to find it
  // by name.
  void registra(const QString& nombre, const QString& ruta) {
    bool oracle = false;
    AgregaBaseArchivo(nombre, ruta, QStringLiteral("u"), QString(), QStringLiteral("sqlite"),
                      QString(), oracle);
  }
  // Removes the whole connections file, so EMPRESA2 can no longer be reached by name; otra() still
  // reads it, since it opens the path directly.
  void olvidaRegistro() { QFile::remove(RutaArchivoBases()); }

  // The save's road around the copy: the local batch open, the copy, then the local end.
  bool grabaConCopia(ErrorCopia& error, bool confirmaLocal = true) {
    // Cleared on each call because a test may save more than once with the same window.
    v.estado.mHayError = false;
    // Sign -1 without the transfer flag posts just the departure: 5 units are stored here as -5 in
    // warehouse 1.
    const QString local = postea(-1, false);
    // The audit statements are built once, and the same text goes into the local batch and to the
    // copy.
    const QString audit = auditoria();
    ejecuta(QStringLiteral("BEGIN TRANSACTION \r") + local + QStringLiteral("\r") + audit);
    const bool copiada = CopiaOtraEmpresa(v, LeeDatosComprobante(v), audit, error);
    // A failed copy rolls the local rows back. With confirmaLocal false the copy succeeds and the
    // local side is still undone, so the result is true although nothing was saved here.
    ejecuta(copiada && confirmaLocal ? QStringLiteral("COMMIT TRANSACTION")
                                     : QStringLiteral("ROLLBACK TRANSACTION"));
    return copiada;
  }

  // Kept apart from gDBSecundaria(), so that reading the far side doesn't disturb the tests' check
  // that the secondary connection is closed.
  DB_Dll& otra() {
    if (!otraDb_) {
      otraDb_ = std::make_unique<DB_Dll>();
      otraDb_->gServidor = QStringLiteral("sqlite");
      otraDb_->gDBName = otra_;
      otraDb_->gUsuario = otraDb_->gUserPassWord = QStringLiteral("u");
      otraDb_->OpenServerADODB(false, 3, QString(), false, false);
      EXPECT_TRUE(otraDb_->gOpenFlag);
    }
    return *otraDb_;
  }
  // The key joins the header's fields: branch 0001, number 00000007 and letter X give
  // 000100000007X.
  QList<QStringList> remotas(const QString& columnas) {
    return filas(otra(), QStringLiteral("SELECT ") + columnas +
                             QStringLiteral(" FROM ZX_ALMACEN WHERE TC = 'TR' AND "
                                            "IDCOMPROBANTE = '000100000007X' ORDER BY Secuencia"));
  }
  QList<QStringList> auditoriasRemotas() {
    return filas(otra(), QStringLiteral("SELECT Tipo_accion FROM V_MV_CPTEACCIONES WHERE TC = "
                                        "'TR' AND IdComprobante = '000100000007X'"));
  }

  // The second file's path, used both for the registered entry and for the direct connection in
  // otra().
  QString otra_;
  std::unique_ptr<DB_Dll> otraDb_;
};

TEST_F(CopiaOtraEmpresaTest, ATransferBecomesAnEntryOfTheDestinationWithItsWarehousesAndAudit) {
  ErrorCopia error;
  ASSERT_TRUE(grabaConCopia(error));
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_EQ(v.esperas,
            QStringList{QStringLiteral("ACTUALIZANDO DATOS REMOTO... ESPERE POR FAVOR...")});
  // The same line that leaves warehouse 1 here as -5 enters warehouse 2 there as 5.
  EXPECT_EQ(remotas(QStringLiteral("IdArticulo, IdDeposito, Cantidad, Anulado")),
            (QList<QStringList>{{QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("5"),
                                 QStringLiteral("Falso")}}));
  EXPECT_EQ(auditoriasRemotas(), (QList<QStringList>{{QStringLiteral("A")}}));
  // The second database has no warehouses of its own, as the rolled-back copies below show, so
  // both rows came with the copy.
  EXPECT_EQ(filas(otra(), QStringLiteral("SELECT IdDeposito, Descripcion FROM V_TA_DEPOSITO "
                                         "ORDER BY IdDeposito")),
            (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Depósito Central")},
                                {QStringLiteral("2"), QStringLiteral("Depósito Norte")}}));
  // Here the transfer only leaves its warehouse, and its rows keep where it went.
  EXPECT_EQ(filas(gDB(), QStringLiteral("SELECT IdDeposito, Cantidad, IDDEPOSITO_DESTINO FROM "
                                        "ZX_ALMACEN WHERE TC = 'TR'")),
            (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("-5"), QStringLiteral("2")}}));
  EXPECT_FALSE(gDBSecundaria().gOpenFlag);
}

// The copy's rows take the article's account and cost of the company they are written in.
TEST_F(CopiaOtraEmpresaTest, TheCopyIsPostedWithTheDestinationsArticleData) {
  // The article gets another account and a cost of 3.75 there, against 2.5 here, so the expected
  // rows tell which database the values were read from.
  otra().gCnn->Execute(
      QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CUENTAPROVEEDOR, "
                     "Costo) VALUES ('                      101', 'Tornillo', '2.1.09.009', "
                     "3.75)"));
  ASSERT_EQ(otra().gCnn->Errors().Count(), 0);
  ErrorCopia error;
  ASSERT_TRUE(grabaConCopia(error));
  EXPECT_EQ(remotas(QStringLiteral("CuentaProveedor, Costo")),
            (QList<QStringList>{{QStringLiteral("2.1.09.009"), QStringLiteral("3,75")}}));
  EXPECT_EQ(filas(gDB(), QStringLiteral("SELECT CuentaProveedor, Costo FROM ZX_ALMACEN WHERE "
                                        "TC = 'TR'")),
            (QList<QStringList>{{QStringLiteral("2.1.01.001"), QStringLiteral("2,5")}}));
}

TEST_F(CopiaOtraEmpresaTest, NoCopyUnlessATransferGoesToAnotherCompanysDatabase) {
  // In each case the copy and its undoing must return true: having nothing to copy counts as
  // success, or an ordinary save would be stopped.
  const struct {
    const char* que;
    bool transferencia;
    QString destino;
  } casos[] = {
      {"no company", true, QString()},
      {"the current database in another case", true, gDB().gDBName.toUpper()},
      {"not in transfer mode", false, QStringLiteral("EMPRESA2")},
  };
  for (const auto& c : casos) {
    v.estado.pEsTransferencia = c.transferencia;
    v.estado.mBaseDestino = c.destino;
    ErrorCopia error;
    EXPECT_FALSE(CopiaAplica(v)) << c.que;
    EXPECT_TRUE(CopiaOtraEmpresa(v, LeeDatosComprobante(v), QString(), error)) << c.que;
    EXPECT_TRUE(DeshaceCopiaOtraEmpresa(v, LeeDatosComprobante(v))) << c.que;
    AnulaCopiaOtraEmpresa(v, LeeDatosComprobante(v));
    EXPECT_FALSE(gDBSecundaria().gOpenFlag) << c.que;
  }
  EXPECT_TRUE(v.esperas.isEmpty());
  EXPECT_TRUE(remotas(QStringLiteral("*")).isEmpty());
}

TEST_F(CopiaOtraEmpresaTest, AVoucherAlreadyInTheDestinationIsRefusedAndRolledBackThere) {
  // A row with the transfer's type and number but article 999 takes the key beforehand; finding
  // just 999 afterwards shows that it was neither replaced nor added to.
  otra().gCnn->Execute(QStringLiteral(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
      "Cantidad) VALUES ('TR', '000100000007X', 0, 1, '                      999', 1)"));
  ASSERT_EQ(otra().gCnn->Errors().Count(), 0);
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("EL COMPROBANTE TR000100000007X YA EXISTE! "),
                       QStringLiteral("Aviso al Operador!"));
  ErrorCopia error;
  EXPECT_FALSE(grabaConCopia(error));
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(error.numero, 2627);
  EXPECT_TRUE(error.mensajes.isEmpty());  // already shown in the duplicate's message
  EXPECT_EQ(remotas(QStringLiteral("IdArticulo")), (QList<QStringList>{{QStringLiteral("999")}}));
  EXPECT_TRUE(auditoriasRemotas().isEmpty());
  // The warehouses are undone with the rows, so the refusal leaves no part of the copy behind.
  EXPECT_TRUE(filas(otra(), QStringLiteral("SELECT * FROM V_TA_DEPOSITO")).isEmpty());
  EXPECT_TRUE(filas(gDB(), QStringLiteral("SELECT * FROM ZX_ALMACEN WHERE TC = 'TR'")).isEmpty());
}

TEST_F(CopiaOtraEmpresaTest, AFailureAtTheLastStatementLeavesNothingThereAndListsTheError) {
  // Without the audit table the copy fails after its rows and warehouses have been written, so the
  // empty tables below prove a rollback and not an early stop.
  otra().gCnn->Execute(QStringLiteral("DROP TABLE V_MV_CPTEACCIONES"));
  ASSERT_EQ(otra().gCnn->Errors().Count(), 0);
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("V_MV_CPTEACCIONES"),
                       QStringLiteral("Aviso al Operador!"));
  ErrorCopia error;
  EXPECT_FALSE(grabaConCopia(error));
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_TRUE(error.mensajes.contains(QStringLiteral("V_MV_CPTEACCIONES")))
      << error.mensajes.toStdString();
  EXPECT_TRUE(error.mensajes.endsWith(QStringLiteral("\r\n")));
  EXPECT_TRUE(remotas(QStringLiteral("*")).isEmpty());
  EXPECT_TRUE(filas(otra(), QStringLiteral("SELECT * FROM V_TA_DEPOSITO")).isEmpty());
  EXPECT_FALSE(gDBSecundaria().gOpenFlag);
}

TEST_F(CopiaOtraEmpresaTest, ACompanyWithoutItsRegisteredConnectionIsNeverCopiedElsewhere) {
  // EMPRESA2 stays registered, so the empty result at the end shows that the copy didn't fall back
  // on another company's connection.
  v.estado.mBaseDestino = QStringLiteral("EMPRESA3");
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No hay una conexión registrada (BASES.TXT) "
                                                     "para la empresa EMPRESA3"));
  ErrorCopia error;
  EXPECT_FALSE(grabaConCopia(error));
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_FALSE(error.mensajes.isEmpty());
  EXPECT_FALSE(gDBSecundaria().gOpenFlag);
  EXPECT_TRUE(remotas(QStringLiteral("*")).isEmpty());
}

TEST_F(CopiaOtraEmpresaTest, AChangedTransferSavedAgainLeavesOneCopyWithTheNewLines) {
  ErrorCopia error;
  ASSERT_TRUE(grabaConCopia(error));
  v.estado.mEsAlta = false;
  v.estado.mEsModificacion = true;
  // The quantity stands in columns 8 and 77, as lineaArticulo fills them, so both change together.
  v.Grilla().SetTextMatrix(1, 8, QStringLiteral("7"));
  v.Grilla().SetTextMatrix(1, 77, QStringLiteral("7"));
  ejecuta(QStringLiteral("DELETE ZX_ALMACEN WHERE TC = 'TR'"));  // the local change's delete
  ASSERT_TRUE(grabaConCopia(error));
  // One row with 7 means that the first copy's row with 5 was replaced; the audit rows add up
  // instead, one for each save.
  EXPECT_EQ(remotas(QStringLiteral("IdDeposito, Cantidad")),
            (QList<QStringList>{{QStringLiteral("2"), QStringLiteral("7")}}));
  EXPECT_EQ(auditoriasRemotas().size(), 2);
}

TEST_F(CopiaOtraEmpresaTest, AFailedLocalCommitTakesTheCopyBackOrSaysItStaysLive) {
  ErrorCopia error;
  // The copy is committed there while the local transaction is rolled back, which is the state
  // that DeshaceCopiaOtraEmpresa has to repair.
  ASSERT_TRUE(grabaConCopia(error, false));
  ASSERT_EQ(remotas(QStringLiteral("Cantidad")).size(), 1);
  EXPECT_TRUE(DeshaceCopiaOtraEmpresa(v, LeeDatosComprobante(v)));
  EXPECT_TRUE(remotas(QStringLiteral("*")).isEmpty());

  // The copy is there again and its company cannot be reached any more.
  ASSERT_TRUE(grabaConCopia(error, false));
  olvidaRegistro();
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("no se pudo retirar y sigue vigente"));
  // The undoing looks the company up again, so without the connections file it reports false and
  // the copy's row remains.
  EXPECT_FALSE(DeshaceCopiaOtraEmpresa(v, LeeDatosComprobante(v)));
  EXPECT_EQ(remotas(QStringLiteral("Cantidad")).size(), 1);
}

TEST_F(CopiaOtraEmpresaTest, AnnullingMarksTheCopyOrSaysItStaysLive) {
  ErrorCopia error;
  ASSERT_TRUE(grabaConCopia(error));
  // The window passes from a new voucher to an annulment, with the copy of the first save still in
  // place.
  v.estado.mEsAlta = false;
  v.estado.mEsBaja = true;
  AnulaCopiaOtraEmpresa(v, LeeDatosComprobante(v));  // no message: the annulment ends quietly
  EXPECT_EQ(remotas(QStringLiteral("Anulado")),
            (QList<QStringList>{{QStringLiteral("Verdadero")}}));
  EXPECT_FALSE(v.estado.mHayError);

  // The mark is taken off by hand so that the Falso read at the end shows that the second
  // annulment never reached the copy.
  otra().gCnn->Execute(QStringLiteral("UPDATE ZX_ALMACEN SET Anulado = 0"));
  olvidaRegistro();
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("fue anulado en esta empresa, pero no se pudo anular su "
                                      "copia en la base EMPRESA2: esa copia sigue vigente"));
  AnulaCopiaOtraEmpresa(v, LeeDatosComprobante(v));
  EXPECT_EQ(remotas(QStringLiteral("Anulado")), (QList<QStringList>{{QStringLiteral("Falso")}}));
}

}  // namespace
