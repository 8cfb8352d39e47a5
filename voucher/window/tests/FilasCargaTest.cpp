// The rows of a stored voucher walked a part at a time: every row once, in the order of its
// sequence, whatever runs of one sequence meet the parts' ends, and again from the first.

#include "voucher/window/FilasCarga.h"

#include "data/testing/BaseDatosPrueba.h"

#include <QStringList>

namespace {

using vwin::FilasCarga;

class FilasCargaTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("filas.db"), false);
  }
  // Rows of voucher X with these sequences, each run's complements numbered from 0; an annulled
  // row of sequence 0 before them all, which the statement leaves out.
  void guarda(const std::vector<int>& secuencias) {
    ejecuta(
        QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, "
                       "Secuencia, Anulado) VALUES ('IR', 'X', 0, 0, 1)"));
    QHash<int, int> complementos;
    for (int s : secuencias)
      ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, "
                             "Secuencia) VALUES ('IR', 'X', %1, %2)")
                  .arg(complementos[s]++)
                  .arg(s));
  }
  // One walk from the first row: "sequence.complement" of each row.
  static QStringList recorre(FilasCarga& f) {
    QStringList r;
    for (f.MoveFirst(); !f.EOF(); f.MoveNext())
      r << f.rs().Fields(QStringLiteral("Secuencia")).Value().toString() + QLatin1Char('.') +
               f.rs().Fields(QStringLiteral("IdComplemento")).Value().toString();
    return r;
  }
};

const QString kOrigen = QStringLiteral(
    "FROM ZX_ALMACEN with(nolock) WHERE TC = 'IR' AND IDCOMPROBANTE = 'X' AND "
    "ISNULL(Anulado, 0) = 0");

TEST_F(FilasCargaTest, EveryRowOnceInOrderWhateverThePartsEndOn) {
  const struct {
    std::vector<int> secuencias;
    QStringList filas;
  } casos[] = {
      {{}, {}},
      {{1, 2}, {"1.0", "2.0"}},
      {{1, 2, 3}, {"1.0", "2.0", "3.0"}},  // a full part whose last run goes on to the next
      {{1, 2, 3, 4, 5, 6, 7}, {"1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0"}},
      {{1, 2, 2, 2, 3, 4}, {"1.0", "2.0", "2.1", "2.2", "3.0", "4.0"}},  // a part of one run
      {{5, 5, 5, 5, 6}, {"5.0", "5.1", "5.2", "5.3", "6.0"}},            // the first part too
      {{3, 1, 2, 1}, {"1.0", "1.1", "2.0", "3.0"}},
  };
  for (const auto& c : casos) {
    ejecuta(QStringLiteral("DELETE FROM ZX_ALMACEN"));
    guarda(c.secuencias);
    ado::RecordsetPtr rs;
    vwin::AbreFilas(rs, FilasCarga::Primeras(kOrigen, 3));
    FilasCarga filas(rs, kOrigen, 3);
    EXPECT_EQ(recorre(filas), c.filas) << c.filas.join(' ').toStdString();
    // Again from the first row, as each pass of a load starts.
    EXPECT_EQ(recorre(filas), c.filas) << c.filas.join(' ').toStdString();
  }
}

// A Null sequence bounds no part: the rows are read whole, Null first as the order puts it.
TEST_F(FilasCargaTest, RowsWithANullSequenceAreReadWhole) {
  guarda({1, 2, 3, 3, 4, 5});
  ejecuta(QStringLiteral(
      "CREATE VIEW ZX_NULA AS SELECT TC, IdComprobante, IdComplemento, Anulado, CASE WHEN "
      "Secuencia = 2 THEN NULL ELSE Secuencia END AS Secuencia FROM ZX_ALMACEN"));
  const QString origen = QStringLiteral(
      "FROM ZX_NULA WHERE TC = 'IR' AND IDCOMPROBANTE = 'X' AND ISNULL(Anulado, 0) = 0");
  ado::RecordsetPtr rs;
  vwin::AbreFilas(rs, FilasCarga::Primeras(origen, 2));
  FilasCarga filas(rs, origen, 2);
  // Two complements of one sequence: neither is taken for all the rows.
  const QStringList todas = {".0", "1.0", "3.0", "3.1", "4.0", "5.0"};
  EXPECT_EQ(recorre(filas), todas);
  EXPECT_EQ(recorre(filas), todas);
}

TEST_F(FilasCargaTest, RowsOpenedOtherwiseAreWalkedAsTheyAre) {
  guarda({1, 2, 3, 4});
  ado::RecordsetPtr rs;
  vwin::AbreFilas(rs, QStringLiteral("SELECT * FROM ZX_ALMACEN WHERE Secuencia > 0 ORDER BY "
                                     "Secuencia DESC"));
  FilasCarga filas(rs);
  EXPECT_EQ(recorre(filas), (QStringList{"4.0", "3.0", "2.0", "1.0"}));
}

}  // namespace
