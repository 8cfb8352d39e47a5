/*
 * Checks how a form's control values, column widths and place are saved as rows of TA_CONFIG_FORM
 * and put back on a form. A save runs one transaction: it deletes the rows of the form and user,
 * inserts the new ones in batches and commits, or rolls back if an insert fails. A restore reads
 * the rows and applies them to the matching controls. The tests look at both ends: the statements
 * collected in lotes_, and the table itself through valor() and Filas(). Many save from one form
 * and restore into a second one holding other values, so a value that was not restored shows.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <memory>

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/testing/FakeEngine.h"
#include "ui/common/ControlesFormulario.h"
#include "ui/common/MemoriaFormulario.h"
#include "ui/common/MemoriaFormularioDB.h"
#include "ui/common/tests/BaseUiComun.h"

namespace {

// Builds the table anew for each test and offers counts and filters over the rows and the logged
// statements.
class MemoriaFormularioDBTest : public BaseUiComun {
 protected:
  void SetUp() override {
    // The base has to be set up first, as CreaTabla already runs SQL through it.
    BaseUiComun::SetUp();
    CreaTabla(QString());
    lotes_.clear();
  }
  // The suite's table, one row per remembered value (the embedded schema's key on form, user,
  // type and name would refuse the second value of a control), with an extra condition when a
  // test wants INSERTs to fail.
  void CreaTabla(const QString& condicion) {
    // A test may call this again to change the condition, so an existing table is dropped first;
    // the check avoids a DROP that would fail when there is none.
    if (valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'TA_CONFIG_FORM'"))
            .toInt() > 0)
      ejecuta(QStringLiteral("DROP TABLE TA_CONFIG_FORM"));
    // The condition lands right after the last column, so a non-empty one must bring its own
    // leading comma, as in ", CHECK (...)".
    ejecuta(QStringLiteral("CREATE TABLE TA_CONFIG_FORM (ID int IDENTITY(1,1) PRIMARY KEY, "
                           "FORMULARIO varchar(100) NOT NULL, USUARIO varchar(50) NOT NULL, "
                           "TIPOOBJETO varchar(50), NOMBRE varchar(50), PROPIEDAD varchar(50), "
                           "DATAFIELD varchar(50), VALOR text%1)")
                .arg(condicion));
  }
  // Counts the rows that meet an SQL condition, or the whole table when none is given.
  int Filas(const QString& donde = QString()) {
    return valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM") +
                 (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde))
        .toInt();
  }
  QStringList Inserts() const {
    QStringList r;
    for (const QString& l : lotes_)
      if (l.startsWith(QLatin1String("INSERT INTO TA_CONFIG_FORM"))) r << l;
    return r;
  }
};

// A form with n text boxes bound to fields C0, C1, ...
std::unique_ptr<QWidget> FormularioDeTextos(const QString& nombre, int n) {
  // The text boxes are children of the form and are destroyed with it. Each has its own name and
  // field, so it yields one row, and the form's place adds four more.
  auto f = std::make_unique<QWidget>();
  f->setObjectName(nombre);
  f->setGeometry(30, 40, 600, 450);
  for (int i = 0; i < n; ++i) {
    auto* t = new QLineEdit(QStringLiteral("valor %1").arg(i), f.get());
    t->setObjectName(QStringLiteral("Txt%1").arg(i));
    t->setProperty("DataField", QStringLiteral("C%1").arg(i));
  }
  return f;
}

// Counts the rows of a multi-row INSERT by the joints between them, plus one for the first: three
// rows have two joints. It holds only while no saved value contains the same sequence of
// characters.
int FilasDe(const QString& insert) {
  return int(insert.count(QStringLiteral("),('"))) + (insert.contains(QLatin1String("('")) ? 1 : 0);
}

TEST_F(MemoriaFormularioDBTest, SavesInBatchesOfFiveHundredInOneTransaction) {
  struct Caso {
    int textos;
    QList<int> porInsert;
  };
  // The four place rows count towards the batches: 1230 + 4 = 1234 splits into 500, 500 and 234;
  // 496 + 4 fills one batch exactly, with no empty INSERT after it; 497 + 4 leaves one row for a
  // second.
  const Caso casos[] = {{1230, {500, 500, 234}}, {496, {500}}, {497, {500, 1}}};
  for (const auto& c : casos) {
    auto f = FormularioDeTextos(QStringLiteral("FrmMuchos"), c.textos);
    lotes_.clear();
    GrabaUltimosValoresDB(f.get());
    QList<int> filas;
    for (const QString& s : Inserts()) filas << FilasDe(s);
    EXPECT_EQ(filas, c.porInsert) << c.textos;
    // Stops the test before the accesses by position below if the log is too short.
    ASSERT_GE(lotes_.size(), 3);
    EXPECT_EQ(lotes_.first(), QStringLiteral("BEGIN TRANSACTION"));
    EXPECT_TRUE(lotes_[1].startsWith(
        QLatin1String("DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'FrmMuchos' AND USUARIO= 'ANA'")));
    EXPECT_EQ(lotes_.last(), QStringLiteral("COMMIT TRANSACTION"));
    // The table is not emptied between cases, so this total also proves that the save removed the
    // rows of the previous, differently sized form.
    EXPECT_EQ(Filas(), c.textos + 4);
  }
  // The 1,234 values come back from one query.
  auto f = FormularioDeTextos(QStringLiteral("FrmMuchos"), 1230);
  // Needed because the last case left only 501 rows in the table.
  GrabaUltimosValoresDB(f.get());
  // Emptied so that the texts checked below can only come from the table.
  for (auto* t : f->findChildren<QLineEdit*>()) t->clear();
  lotes_.clear();
  RecuperaUltimosValoresDB(f.get());
  EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("Txt1229"))->text(),
            QStringLiteral("valor 1229"));
  // One statement for the whole form: the restore must not query control by control.
  EXPECT_EQ(lotes_.size(), 1);
}

TEST_F(MemoriaFormularioDBTest, AFailedInsertKeepsTheOldRows) {
  // Makes the database refuse one particular value, which lets a test fail an INSERT at will.
  CreaTabla(QStringLiteral(", CHECK (VALOR <> 'FALLA')"));
  lotes_.clear();
  auto f = FormularioDeTextos(QStringLiteral("FrmFalla"), 700);
  GrabaUltimosValoresDB(f.get());
  ASSERT_EQ(Filas(), 704);
  // With the rows in the order of the text boxes, Txt600 falls in the second batch. The first
  // batch, holding the new Txt0, has then already gone in, so the rollback must undo it together
  // with the DELETE.
  f->findChild<QLineEdit*>(QStringLiteral("Txt600"))->setText(QStringLiteral("FALLA"));
  f->findChild<QLineEdit*>(QStringLiteral("Txt0"))->setText(QStringLiteral("nuevo"));
  GrabaUltimosValoresDB(f.get());
  EXPECT_EQ(lotes_.last(), QStringLiteral("ROLLBACK TRANSACTION"));
  EXPECT_EQ(Filas(), 704);
  // The old text shows that the deleted rows came back and that "nuevo" did not stay.
  EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE = 'Txt0'")),
            QVariant(QStringLiteral("valor 0")));
}

// A key longer than its column is stored cut to the column: saving again replaces those rows.
TEST_F(MemoriaFormularioDBTest, AKeyLongerThanItsColumnIsReplacedOnTheNextSave) {
  auto f = FormularioDeTextos(QStringLiteral("FrmLargo"), 1);
  // Added to the form's name it makes a key of 8 + 120 = 128 characters for a column of 100.
  const QString otros = QString(120, QLatin1Char('x'));
  GrabaUltimosValoresDB(f.get(), otros);
  const int todas = Filas();
  auto* texto = f->findChild<QLineEdit*>(QStringLiteral("Txt0"));
  texto->setText(QStringLiteral("segundo"));
  GrabaUltimosValoresDB(f.get(), otros);
  // If the DELETE looked for the uncut key it would match nothing, and the second save would add
  // its rows to the first ones. The restore below has to cut the key in the same way to find them.
  EXPECT_EQ(Filas(), todas);
  texto->clear();
  RecuperaUltimosValoresDB(f.get(), otros);
  EXPECT_EQ(texto->text(), QStringLiteral("segundo"));
}

// A form with one or more controls of each kind the save handles. The pointers are not owners:
// each widget is a child of f and dies with it, so they must not be used after the form is gone.
struct FormularioArticulo {
  std::unique_ptr<QWidget> f = std::make_unique<QWidget>();
  QLineEdit *txtCodigo, *txtId, *txtFields8, *txtNota;
  QCheckBox *ChkOrdenDP, *ChkBaseMaestra;
  QRadioButton *optA, *optB;
  QComboBox *cboLista, *CboPlantilla;
  QTableView* grilla;
  QTreeWidget* lvw;

  FormularioArticulo() {
    f->setObjectName(QStringLiteral("FrmArtAlta"));
    f->setGeometry(30, 40, 600, 450);
    auto texto = [this](const QString& nombre, int indice, const QString& campo) {
      auto* t = new QLineEdit(f.get());
      t->setObjectName(nombre);
      // A negative index means the control is not part of an array, and the property is then left
      // unset.
      if (indice >= 0) t->setProperty("Index", indice);
      t->setProperty("DataField", campo);
      return t;
    };
    // These three share a name up to its case. The first two also share index 0 but have different
    // fields, while the first and third share the field Codigo with different indexes; the round
    // trip shows which of them keep a row.
    txtCodigo = texto(QStringLiteral("Txtfields"), 0, QStringLiteral("Codigo"));
    txtId = texto(QStringLiteral("TXTFIELDS"), 0, QStringLiteral("IDArticulo"));
    txtFields8 = texto(QStringLiteral("Txtfields"), 8, QStringLiteral("Codigo"));
    txtNota = texto(QStringLiteral("txtNota"), -1, QStringLiteral("Nota"));
    ChkOrdenDP = new QCheckBox(f.get());
    ChkOrdenDP->setObjectName(QStringLiteral("ChkOrdenDP"));
    ChkBaseMaestra = new QCheckBox(f.get());
    ChkBaseMaestra->setObjectName(QStringLiteral("ChkBaseMaestra"));
    optA = new QRadioButton(f.get());
    optA->setObjectName(QStringLiteral("optA"));
    optB = new QRadioButton(f.get());
    optB->setObjectName(QStringLiteral("optB"));
    cboLista = new QComboBox(f.get());
    cboLista->setObjectName(QStringLiteral("cboLista"));
    cboLista->setProperty("DataField", QStringLiteral("Lista"));
    cboLista->addItems({"0", "1", "2", "3", "4"});
    CboPlantilla = new QComboBox(f.get());
    CboPlantilla->setObjectName(QStringLiteral("CboPlantilla"));
    CboPlantilla->addItems({"0", "1", "2", "3"});
    grilla = new QTableView(f.get());
    grilla->setObjectName(QStringLiteral("KvGrilla"));
    grilla->setProperty("TipoControl", QStringLiteral("KVDBGRID"));
    grilla->setModel(new QStandardItemModel(2, 3, grilla));
    // Qt raises a section to the header's minimum size, so without this a column saved with width
    // 0 could not be restored to it.
    grilla->horizontalHeader()->setMinimumSectionSize(0);
    lvw = new QTreeWidget(f.get());
    lvw->setObjectName(QStringLiteral("lvwStock"));
    lvw->setHeaderLabels({"Deposito", "Cantidad"});
    // A stretched last section takes whatever space is left, which would override the width a test
    // gives it.
    lvw->header()->setStretchLastSection(false);
    lvw->header()->setMinimumSectionSize(0);
  }
};

TEST_F(MemoriaFormularioDBTest, RoundTripOfEveryKind) {
  FormularioArticulo fa;
  fa.txtCodigo->setText(QStringLiteral("ART1"));
  fa.txtId->setText(QStringLiteral("77"));
  fa.txtFields8->setText(QStringLiteral("ocho"));
  fa.txtNota->setText(QStringLiteral("  O'Brien  "));
  fa.ChkOrdenDP->setChecked(true);
  fa.optB->setChecked(true);
  fa.cboLista->setCurrentIndex(3);
  fa.CboPlantilla->setCurrentIndex(2);
  fa.grilla->setProperty("PageSize", 40);
  fa.grilla->setProperty("CamposSel", QStringLiteral("CODIGO,DESCRIPCION"));
  // A pixel is 15 twips here, so 80 pixels are stored as 1200.
  fa.grilla->horizontalHeader()->resizeSection(0, 80);  // 1200 twips
  fa.grilla->horizontalHeader()->resizeSection(1, 50);  // 750
  fa.grilla->horizontalHeader()->resizeSection(2, 70);  // saved as 0
  fa.lvw->header()->resizeSection(0, 90);
  fa.lvw->header()->resizeSection(1, 60);
  GrabaUltimosValoresDB(fa.f.get());
  // The quote is doubled for SQL and the outer spaces are still there when saved; they disappear
  // on the restore, which gives "O'Brien".
  EXPECT_TRUE(Inserts().value(0).contains(QLatin1String("'  O''Brien  ')")));
  // Controls that share a name and a field leave a single row, here with the text of index 8, and
  // the text box bound to IDArticulo leaves none.
  EXPECT_EQ(Filas(QStringLiteral("NOMBRE = 'Txtfields' AND DATAFIELD = 'Codigo'")), 1);
  EXPECT_EQ(Filas(QStringLiteral("DATAFIELD = 'IDArticulo'")), 0);
  EXPECT_EQ(Filas(QStringLiteral("PROPIEDAD = 'ColWidth' AND NOMBRE = 'KvGrilla'")), 3);

  FormularioArticulo otro;
  // Starting values that differ from the saved ones, so that each check below tells a restored
  // control from one left alone.
  otro.cboLista->setCurrentIndex(1);
  otro.CboPlantilla->setCurrentIndex(1);
  otro.optA->setChecked(true);
  RecuperaUltimosValoresDB(otro.f.get());
  EXPECT_EQ(otro.txtNota->text(), QStringLiteral("O'Brien"));
  EXPECT_EQ(otro.txtFields8->text(), QStringLiteral("ocho"));
  EXPECT_EQ(otro.txtCodigo->text(), QStringLiteral("ocho"));  // members share the field's row
  EXPECT_TRUE(otro.ChkOrdenDP->isChecked());
  EXPECT_FALSE(otro.ChkBaseMaestra->isChecked());
  EXPECT_TRUE(otro.optB->isChecked());
  EXPECT_FALSE(otro.optA->isChecked());
  EXPECT_EQ(otro.cboLista->currentIndex(), 3);
  EXPECT_EQ(otro.CboPlantilla->currentIndex(), 1);  // never restored
  EXPECT_EQ(otro.grilla->property("PageSize").toString(), QStringLiteral("40"));
  EXPECT_EQ(otro.grilla->property("CamposSel").toString(), QStringLiteral("CODIGO,DESCRIPCION"));
  EXPECT_EQ(otro.grilla->horizontalHeader()->sectionSize(0), 80);
  EXPECT_EQ(otro.grilla->horizontalHeader()->sectionSize(1), 50);
  // The grid's last column was 70 pixels wide but was saved as 0, and comes back hidden; the
  // tree's last column below keeps its real width.
  EXPECT_EQ(otro.grilla->horizontalHeader()->sectionSize(2), 0);
  EXPECT_EQ(otro.lvw->header()->sectionSize(0), 90);
  EXPECT_EQ(otro.lvw->header()->sectionSize(1), 60);

  // A combo box saved at index 0 keeps the item it has.
  fa.cboLista->setCurrentIndex(0);
  GrabaUltimosValoresDB(fa.f.get());
  RecuperaUltimosValoresDB(otro.f.get());
  EXPECT_EQ(otro.cboLista->currentIndex(), 3);
}

// Needs no database: the rows are built in memory from the form's controls, so their exact order
// can be compared as one text.
TEST(FilasUltimosValores, ListsItemByItemOnlyWhenAskedAndListViewWidthsBeforePositions) {
  QWidget f;
  f.setObjectName(QStringLiteral("FrmListas"));
  auto* lst = new QListWidget(&f);
  lst->setObjectName(QStringLiteral("lstDepositos"));
  lst->setProperty("DataField", QStringLiteral("Deposito"));
  lst->setSelectionMode(QAbstractItemView::MultiSelection);
  lst->addItems({"Central", "Norte"});
  lst->item(1)->setSelected(true);
  auto* lvw = new QTreeWidget(&f);
  lvw->setObjectName(QStringLiteral("lvw"));
  lvw->setHeaderLabels({"A", "B"});
  lvw->header()->setStretchLastSection(false);
  lvw->header()->resizeSection(0, 60);
  lvw->header()->resizeSection(1, 90);
  // Writes each row as name.property[field]=value, joined by spaces in the order of the list.
  auto resumen = [](const QList<FilaConfigForm>& filas) {
    QStringList r;
    for (const auto& fila : filas)
      r << fila.Nombre + QLatin1Char('.') + fila.Propiedad + QLatin1Char('[') + fila.DataField +
               QStringLiteral("]=") + fila.Valor;
    return r.join(QLatin1Char(' ')).toStdString();
  };
  // With the flag off the list box gives no rows. Widths are in twips, 60 * 15 = 900 and 90 * 15 =
  // 1350, and those of all columns come before the first position.
  EXPECT_EQ(resumen(FilasUltimosValores(&f, QStringLiteral("x"), false)),
            "lvw.ColWidth[A]=900 lvw.ColWidth[B]=1350 lvw.ColPosition[A]=0 lvw.ColPosition[B]=1");
  // With the flag on, each item gives its text followed at once by its selected state, so a reader
  // can pair them by order; both rows carry the same name and field.
  EXPECT_EQ(resumen(FilasUltimosValores(&f, QStringLiteral("x"), true)),
            "lstDepositos.List[Deposito]=Central lstDepositos.Selected[Deposito]=" +
                TextoBooleano(false).toStdString() +
                " lstDepositos.List[Deposito]=Norte lstDepositos.Selected[Deposito]=" +
                TextoBooleano(true).toStdString() +
                " lvw.ColWidth[A]=900 lvw.ColWidth[B]=1350 lvw.ColPosition[A]=0 "
                "lvw.ColPosition[B]=1");
}

TEST_F(MemoriaFormularioDBTest, OneControlSavedAndRestoredAlone) {
  FormularioArticulo fa;
  fa.txtNota->setText(QStringLiteral("nota"));
  GrabaUltimosValoresDB(fa.f.get());
  const int todas = Filas();
  // Changed on the form but not part of the next save, so the table must keep "nota".
  fa.txtNota->setText(QStringLiteral("cambiada"));
  fa.ChkOrdenDP->setChecked(true);
  lotes_.clear();
  GrabaUltimosValoresDB(fa.f.get(), QString(), QStringLiteral("ChkOrdenDP"));
  // The second statement is the DELETE; without the name at its end it would remove the rows of
  // the other controls, which this save does not write again.
  EXPECT_TRUE(lotes_.value(1).endsWith(QLatin1String("' and Nombre = 'ChkOrdenDP'")));
  ASSERT_EQ(Inserts().size(), 1);
  // Saving one control writes its row alone, without the four of the place.
  EXPECT_EQ(FilasDe(Inserts().first()), 1);
  EXPECT_EQ(Filas(), todas);
  EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE NOMBRE = 'txtNota'")),
            QVariant(QStringLiteral("nota")));

  FormularioArticulo otro;
  otro.f->setGeometry(0, 0, 100, 100);
  // The name is given in lower case on purpose: the control is found whatever the case.
  RecuperaUltimosValoresDB(otro.f.get(), QString(), QStringLiteral("chkordendp"));
  EXPECT_TRUE(otro.ChkOrdenDP->isChecked());
  EXPECT_EQ(otro.txtNota->text(), QString());
  EXPECT_EQ(otro.f->geometry(), QRect(30, 40, 600, 450));  // the place comes back all the same
}

TEST_F(MemoriaFormularioDBTest, SharedRowsHaveNoUserAndNoPlace) {
  FormularioArticulo fa;
  fa.txtNota->setText(QStringLiteral("de todos"));
  // The extra text is joined to the form's name to make the key. With this one the user is left
  // blank and the place is not saved.
  GrabaUltimosValoresDB(fa.f.get(), QStringLiteral("@Compartido"));
  EXPECT_EQ(Filas(QStringLiteral("FORMULARIO = 'FrmArtAlta@Compartido' AND USUARIO = ''")),
            Filas());
  EXPECT_EQ(Filas(QStringLiteral("PROPIEDAD IN ('Top','Left','Width','Height')")), 0);
  // A different user now reads the values, which works only because the rows name no user; the
  // form must also stay where that user has it.
  gUsuarioLogeado = QStringLiteral("LUIS");
  FormularioArticulo otro;
  otro.f->setGeometry(5, 6, 300, 200);
  RecuperaUltimosValoresDB(otro.f.get(), QStringLiteral("@Compartido"));
  EXPECT_EQ(otro.txtNota->text(), QStringLiteral("de todos"));
  EXPECT_EQ(otro.f->geometry(), QRect(5, 6, 300, 200));
}

TEST_F(MemoriaFormularioDBTest, FirstRowOfAKeyWinsAndThePlaceIsClamped) {
  // The first row differs from the control in case and surrounding spaces and must match it all
  // the same. The second has the same key once these are ignored, and must not replace the first
  // one's value.
  ejecuta(QStringLiteral(
      "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
      "VALUES ('FrmArtAlta','ANA',' textbox ','TXTNOTA','text','nota','primera'),"
      "('FrmArtAlta','ANA','TextBox','txtNota','Text','Nota','segunda'),"
      "('FrmArtAlta','ANA','FrmArtAlta','FrmArtAlta','Left','','-200')"));
  FormularioArticulo fa;
  fa.txtNota->setProperty("DataField", QStringLiteral("Nota"));
  fa.f->setGeometry(100, 100, 200, 200);  // 3000 twips wide
  RecuperaUltimosValoresDB(fa.f.get());
  EXPECT_EQ(fa.txtNota->text(), QStringLiteral("primera"));
  // A negative position is brought back to the edge of the screen.
  EXPECT_EQ(fa.f->x(), 0);
  // The smallest side is 3500 twips. The form has 200 * 15 = 3000, so with no saved size it still
  // grows, to 3500 / 15 = 233 pixels.
  EXPECT_EQ(fa.f->width(), 3500 / kTwipsPorPixel);
  EXPECT_EQ(fa.f->height(), 3500 / kTwipsPorPixel);

  // No rows at all: only the clamp; a fixed dialog keeps its size.
  ejecuta(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
  FormularioArticulo fijo;
  fijo.f->setGeometry(50, 60, 200, 150);
  // At 200 by 150 this form is under the minimum too, but a fixed size is exempt from it.
  fijo.f->setFixedSize(200, 150);
  RecuperaUltimosValoresDB(fijo.f.get());
  EXPECT_EQ(fijo.f->pos(), QPoint(50, 60));
  EXPECT_EQ(fijo.f->size(), QSize(200, 150));
}

// Numbers too large for the controls are taken as the largest they hold, not overflowed.
TEST_F(MemoriaFormularioDBTest, HugeNumbersAreCutToTheLargestInteger) {
  ejecuta(QStringLiteral(
      "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
      "VALUES ('FrmArtAlta','ANA','CheckBox','ChkOrdenDP','Value','','1e30'),"
      "('FrmArtAlta','ANA','FrmArtAlta','FrmArtAlta','Left','','99999999999'),"
      "('FrmArtAlta','ANA','FrmArtAlta','FrmArtAlta','Top','','-99999999999'),"
      "('FrmArtAlta','ANA','FrmArtAlta','FrmArtAlta','Width','','99999999999'),"
      "('FrmArtAlta','ANA','FrmArtAlta','FrmArtAlta','Height','','99999999999')"));
  FormularioArticulo fa;
  // Starts checked, so ending unchecked proves that the row was applied: the value is cut to the
  // largest integer, which does not count as checked.
  fa.ChkOrdenDP->setChecked(true);
  RecuperaUltimosValoresDB(fa.f.get());
  EXPECT_FALSE(fa.ChkOrdenDP->isChecked());
  // Both extremes end at the corner: the form fills the whole screen after its size is cut, which
  // leaves no room to the right of 0, and the negative top is raised to 0.
  EXPECT_EQ(fa.f->pos(), QPoint(0, 0));
  EXPECT_EQ(fa.f->width(), PantallaTwips().width() / kTwipsPorPixel);  // wider than the screen
  EXPECT_EQ(fa.f->height(), PantallaTwips().height() / kTwipsPorPixel);
}

// "Cerrar Sistema" while the memory is read ends the program; the restore's own fault
// handling does not keep it.
TEST_F(MemoriaFormularioDBTest, ElFinDelProgramaNoQuedaEnLaRestauracion) {
  // Describes a server that is down and counts the attempts to open it. The factory holds it by
  // reference, so it has to outlive the connections made in this test.
  FakeEngine::Script caido;
  caido.up = false;
  // Has to be in place before the connection is closed, so that the reconnection made by the
  // restore meets the server that is down.
  ado::Connection::setEngineFactory(
      [&caido](const QString&) { return std::make_unique<FakeEngine>(&caido); });
  gDB().gCnn->Close();  // the server went away: the read must connect again
  // The scripted answer to this box is what ends the program, as an exception that must pass
  // through the restore to its caller.
  cajas_->expectMsgBox(7, "SE PERDIÓ LA CONEXION CON EL SERVIDOR.");
  FormularioArticulo fa;
  EXPECT_THROW(RecuperaUltimosValoresDB(fa.f.get()), vb::EndOfProgram);
  // Shows that the end came after a real attempt to connect again.
  EXPECT_GT(caido.opens, 0);
}

}  // namespace
