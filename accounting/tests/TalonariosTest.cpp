// Voucher books: the alias, the validity of a number and the advance of a book with the
// register row of the used number.

#include "accounting/Talonarios.h"
#include "accounting/tests/BaseContable.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Strings.h"

#include <QDateTime>

namespace {

// numero in these helpers is the next number the book should hold, so the voucher being registered
// is the one before it.
class Talonarios : public BaseContable {
 protected:
  // Returns the batch text after the call. With genera true the SQL comes back as text for the
  // caller to run; with false the book is updated at once and the text stays as passed. tc is a
  // copy, so a test that checks the caller's type calls ActualizaTalonario itself.
  QString actualiza(QString tc, const QString& suc, const QString& numero, bool genera,
                    bool registra, bool omite, QString sentencia = QString(),
                    const QString& sistema = QStringLiteral("STOCK")) {
    QString letra = QStringLiteral("X");
    ActualizaTalonario(tc, sistema, suc, numero, letra, genera, sentencia, registra, omite);
    return sentencia;
  }
  // The exact register statement, line breaks included, for branch 0001 and letter X. It is
  // compared as text and also executed, so its spacing and column order matter.
  QString registro(const QString& tc, const QString& numero) {
    return vb::vbCrLf +
           QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('") +
           tc + QStringLiteral("','0001','") + numero + QStringLiteral("','X')") + vb::vbCrLf;
  }
};

// A missing or blank setting leaves the type as its own alias, and the blanks around a set value
// are trimmed: "AJP " gives AJP.
TEST_F(Talonarios, AliasComesFromTheNumberSeriesSetting) {
  EXPECT_EQ(ObtieneTCNumeracion("AJN"), "AJN");
  fijaCfg("NUM_AJN", "  ");
  EXPECT_EQ(ObtieneTCNumeracion("AJN"), "AJN");
  fijaCfg("NUM_AJN", "AJP ");
  EXPECT_EQ(ObtieneTCNumeracion("AJN"), "AJP");
}

// "," and "A,B" both occur inside the list A,B,C,E,R,X,M, so a plain substring search would accept
// them. An empty letter is valid and is replaced by X.
TEST_F(Talonarios, LettersAreCheckedByExactMembership) {
  struct Caso {
    const char* letra;
    bool valido;
    const char* despues;
  } casos[] = {{"Q", false, "Q"},
               {",", false, ","},
               {"A,B", false, "A,B"},
               {"", true, "X"},
               {"X", true, "X"}};
  for (const Caso& c : casos) {
    QString letra = c.letra, mensaje;
    // Set again for each case because the validation itself can change the current book.
    gTalonarioActual = 1;
    EXPECT_EQ(ValidaNumeracionComprobante("TR", "0001", "5", letra, mensaje, ""), c.valido)
        << c.letra;
    EXPECT_EQ(letra, c.despues);
    if (!c.valido) {
      EXPECT_EQ(mensaje, " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
    }
  }
}

// The external FCC refuses letter X without a reason, leaving the message as it was, and accepts
// A. A success clears the message, which is why it starts as "antes".
TEST_F(Talonarios, ExternalTypesSkipTheRangeButNotForReceiptLetters) {
  // The demo's FCC is external.
  QString letra = "X", mensaje = "antes";
  EXPECT_FALSE(ValidaNumeracionComprobante("FCC", "0001", "5", letra, mensaje, ""));
  EXPECT_EQ(mensaje, "antes");
  letra = "A";
  EXPECT_TRUE(ValidaNumeracionComprobante("FCC", "0001", "5", letra, mensaje, ""));
  EXPECT_EQ(mensaje, "");
  ejecuta("UPDATE V_TA_CPTE SET Externo = 1 WHERE CODIGO = 'RM'");
  letra = "X", mensaje = "antes";
  // Nine digits would not fit the eight of a voucher number, so passing shows that no range is
  // applied to an external type.
  EXPECT_TRUE(ValidaNumeracionComprobante("RM", "0001", "999999999", letra, mensaje, ""));
  EXPECT_EQ(mensaje, "");
}

// The book is cut to an upper bound of 200 and expires on 31 March 2026, so both limits can be met
// from either side.
TEST_F(Talonarios, NumberOutsideTheBookRangeOrExpiredIsRefusedWithItsReason) {
  ejecuta(
      "UPDATE V_TA_CPTE SET X_NRO_HASTA = 200, VenceX = '2026-03-31 00:00:00.000' "
      "WHERE CODIGO = 'TR'");
  const QString verifique =
      "\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo";
  // Both limits are inclusive: 200 on the last valid day passes, 250 fails on the range, and 20
  // fails one day later. Number 0 is refused with the closing advice alone, without a reason
  // before it.
  struct Caso {
    const char* numero;
    const char* fecha;
    bool valido;
    QString mensaje;
  } casos[] = {
      {"250", "", false,
       "\rEl Nomero de comprobante (250) no respeta el parametro NRO HASTA del comprobante (200) "
       ", Nro de Control: 1" +
           verifique},
      {"0", "", false, verifique},
      {"200", "31/03/2026", true, ""},
      {"20", "01/04/2026", false,
       "El rango de numeracion del comprobante TR Control nro: 1 se encuenta vencida...! Debe "
       "dar de alta un nuevo talonario para el comprobante TR" +
           verifique},
  };
  for (const Caso& c : casos) {
    // The refusal texts name the control number of the current book, so it must be 1 in each case.
    gTalonarioActual = 1;
    QString letra = "X", mensaje;
    EXPECT_EQ(ValidaNumeracionComprobante("TR", "0001", c.numero, letra, mensaje, c.fecha),
              c.valido)
        << c.numero;
    EXPECT_EQ(mensaje, c.mensaje) << c.numero;
  }
  // A book whose number may be changed and that has no range takes any number.
  ejecuta(
      "UPDATE V_TA_CPTE SET Modificanumeracion = 1, X_NRO_DESDE = 0, X_NRO_HASTA = 0 "
      "WHERE CODIGO = 'TR'");
  QString letra = "X", mensaje = "x";
  EXPECT_TRUE(ValidaNumeracionComprobante("TR", "0001", "250", letra, mensaje, ""));
  EXPECT_EQ(mensaje, "");
}

// Validation has a side effect on gTalonarioActual. Number 1500 lies within 1000 to 1999 and
// selects book 3; 5000 lies outside it, so the second call moves the current book back to 0.
TEST_F(Talonarios, TheBookWhoseRangeHoldsTheNumberBecomesTheCurrentOne) {
  agregaTalonario("SPNL", 3, 1, 1000, 1999);
  QString letra = "X", mensaje;
  EXPECT_TRUE(ValidaNumeracionComprobante("SPNL", "0001", "1500", letra, mensaje, ""));
  EXPECT_EQ(gTalonarioActual, 3);
  // The suite's own book 0 spans every number.
  EXPECT_TRUE(ValidaNumeracionComprobante("SPNL", "0001", "5000", letra, mensaje, ""));
  EXPECT_EQ(gTalonarioActual, 0);
}

// The next number passed is 124, so the register row is for 123, padded to eight digits. The
// counter update appears only when the book is behind 124 and omite is false; the register row
// depends on registra or on the accounting system.
TEST_F(Talonarios, SaveBatchTextsOfTheBookAndTheRegister) {
  // The condition on X_ULTIMO_NRO stays in the text because the batch runs later: if the book has
  // passed 124 by then, the update must not pull it back.
  const QString update124 =
      " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 124 WHERE CODIGO = 'TR' AND TALONARIO=1 AND "
      "(X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 124)";
  struct Caso {
    const char* nombre;
    int ultimo;
    bool registra;
    bool omite;
    QString sistema;
    QString esperado;
  } casos[] = {
      {"book already past, register asked", 124, true, true, "STOCK", registro("TR", "00000123")},
      {"book already past, no register", 130, false, false, "STOCK", ""},
      {"book behind, counter left out", 110, true, true, "STOCK", registro("TR", "00000123")},
      {"book behind, counter and register", 110, true, false, "STOCK",
       update124 + registro("TR", "00000123")},
      {"book behind, stock type without register", 123, false, false, "STOCK", update124},
      {"accounting type always registers", 110, false, false, "Contable",
       update124 + registro("TR", "00000123")},
  };
  for (const Caso& c : casos) {
    // The system is written into the book's row, while actualiza still passes its default STOCK.
    // The accounting case therefore shows that the row decides, not the argument.
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %1, Sistema = '%2' WHERE CODIGO "
                           "= 'TR'")
                .arg(c.ultimo)
                .arg(c.sistema));
    // The leading blank in " 124" is deliberate input: it must not reach the generated SQL.
    EXPECT_EQ(actualiza("TR", "0001", " 124", true, c.registra, c.omite), c.esperado) << c.nombre;
  }
}

// registra is false and omite is true, which for a stock type such as TR gives an empty text. OC
// still yields its register row, for 7 when the next number is 8.
TEST_F(Talonarios, PurchaseOrdersAlwaysRegisterTheirNumber) {
  agregaTalonario("OC", 1, 1, 1, 99999999);
  EXPECT_EQ(actualiza("OC", "0001", "8", true, false, true), registro("OC", "00000007"));
}

// Branch 2 does not match the TR book, so the text holds no UPDATE, only the register row.
TEST_F(Talonarios, ABookOfAnotherBranchIsNotMovedButTheNumberIsRegistered) {
  QString esperado = registro("TR", "00000009");
  // registro writes branch 0001, so the expected text is changed to the branch used here.
  esperado.replace("'0001'", "'0002'");
  EXPECT_EQ(actualiza("TR", "0002", "10", true, true, false), esperado);
  // The same call in direct mode must also leave the counter at 1.
  actualiza("TR", "0002", "10", false, false, false);
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'TR'").toInt(), 1);
}

// Both statements carry AJP, the type whose book is used, while the variable of the caller still
// reads AJN afterwards.
TEST_F(Talonarios, AnAliasNumbersInTheOtherTypesBooksAndTheCallerKeepsItsType) {
  fijaCfg("NUM_AJN", "AJP");
  QString tc = "AJN", letra = "X", sentencia;
  ActualizaTalonario(tc, "STOCK", "0001", "8", letra, true, sentencia, true, false);
  EXPECT_EQ(tc, "AJN");
  EXPECT_EQ(sentencia,
            " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 8 WHERE CODIGO = 'AJP' AND TALONARIO=1 AND "
            "(X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 8)" +
                registro("AJP", "00000007"));
}

// Direct mode returns no text and writes at once: 110 goes to 124, and a later 100 leaves it
// there.
TEST_F(Talonarios, DirectAdvanceMovesTheBookForwardOnly) {
  ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 110 WHERE CODIGO = 'TR'");
  EXPECT_EQ(actualiza("TR", "0001", "124", false, false, false), "");
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'TR'").toInt(), 124);
  const QDateTime movido =
      valor("SELECT FechaHora_Modificacion FROM V_TA_CPTE WHERE CODIGO = 'TR'").toDateTime();
  // The modification time comes from the clock, so it is compared within two minutes either way
  // instead of exactly.
  EXPECT_LE(std::abs(movido.secsTo(QDateTime::currentDateTime())), 120);
  actualiza("TR", "0001", "100", false, false, false);
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'TR'").toInt(), 124);
}

// GX has a row only in TA_Comprobantes, whose key also includes the system. omite is true here and
// the counter update is still in the text, unlike for a book in V_TA_CPTE.
TEST_F(Talonarios, TheFallbackBookIsAdvancedInItsOwnTable) {
  ejecuta(
      "INSERT INTO TA_Comprobantes (CODIGO, SISTEMA, TALONARIO, Letras, X_ULTIMO_NRO, "
      "X_NRO_DESDE, X_NRO_HASTA, X_SUC_DEFAULT) VALUES ('GX', 'STOCK', 0, 'X', 5, 1, 999, 1)");
  EXPECT_EQ(actualiza("GX", "0001", "9", true, true, true),
            " UPDATE TA_Comprobantes SET X_ULTIMO_NRO = 9 WHERE CODIGO = 'GX' AND SISTEMA = "
            "'STOCK' AND TALONARIO = 0 AND (X_ULTIMO_NRO IS NULL OR X_ULTIMO_NRO < 9)" +
                registro("GX", "00000008"));
  actualiza("GX", "0001", "9", false, false, false);
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM TA_Comprobantes WHERE CODIGO = 'GX'").toInt(), 9);
  // The direct path keeps the forward-only rule in this table too: 3 does not replace 9.
  actualiza("GX", "0001", "3", false, false, false);
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM TA_Comprobantes WHERE CODIGO = 'GX'").toInt(), 9);
}

// The text passed in comes back exactly as "previo", so a batch begun by the caller gains no
// statement.
TEST_F(Talonarios, AnUnknownTypeIsToldAndWritesNothing) {
  cajas_->expectMsgBox(dialogs::vbOK, "no se ha encontrado el comprobante configurado",
                       QString("ATENCION"));
  EXPECT_EQ(actualiza("ZZ", "0001", "9", true, true, false, "previo"), "previo");
}

// The second insert goes straight through the connection so that its error can be read. 2627 is
// SQL Server's number for a broken primary key or unique constraint, and it is what stops two
// stations from registering one number.
TEST_F(Talonarios, ARegisteredNumberCannotBeSavedTwice) {
  const QString fila = registro("TR", "00000005");
  ejecuta(fila);
  gDB().gCnn->Execute(fila);
  ASSERT_GT(gDB().gCnn->Errors().Count(), 0);
  EXPECT_EQ(gDB().gCnn->Errors()(0).NativeError(), 2627);
}

}  // namespace
