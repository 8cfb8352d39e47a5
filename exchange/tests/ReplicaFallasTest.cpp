// Targets whose database is gone, read-only or busy: the operator is told which base of which
// point of sale, in the program's words; the others are written and the local row stays.

#include "articles/create/ServiciosAlta.h"
#include "exchange/FallaDestino.h"
#include "exchange/ReplicacionGrupo.h"
#include "exchange/tests/ReplicaPrueba.h"
#include "platform/dialogs/MsgBox.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A file nobody may write, root included (the immutable flag), until the object goes.
class SoloLectura {
 public:
  explicit SoloLectura(const QString& archivo) : archivo_(archivo) {
    if (geteuid() != 0) {
      ok_ = QFile::setPermissions(archivo_, QFile::ReadOwner | QFile::ReadGroup);
      return;
    }
    ok_ = marca(true);
  }
  ~SoloLectura() {
    if (geteuid() == 0)
      marca(false);
    else
      QFile::setPermissions(archivo_, QFile::ReadOwner | QFile::WriteOwner);
  }
  bool ok() const { return ok_; }

 private:
  bool marca(bool inmutable) {
    const int fd = ::open(QFile::encodeName(archivo_).constData(), O_RDONLY);
    int flags = 0;
    bool bien = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = inmutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    bien = bien && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return bien;
  }
  QString archivo_;
  bool ok_ = false;
};

class ReplicaFallas : public Replica {
 protected:
  // The article quick creation's road: the row is stored, then replayed.
  void replicaComoElAlta() {
    exchange::InstalaReplicacionGrupo();
    ::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2,
                         {QLatin1Char('\'') + QString::fromLatin1(kCodigo) + QLatin1Char('\'')},
                         false);
    InstalaReplicacionArticulos(nullptr);
  }
  void sinTextoDelMotor() {
    for (const auto& c : cajas_->shown()) {
      EXPECT_FALSE(c.prompt.contains(QStringLiteral("Estado de Sql"))) << c.prompt.toStdString();
      EXPECT_FALSE(c.prompt.contains(QStringLiteral("readonly"))) << c.prompt.toStdString();
    }
  }
  void localGuardado() {
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = "
                                   "'%1'")
                        .arg(kCodigo))
                  .toString(),
              QStringLiteral("Mesa D'Alba"));
  }
};

TEST_F(ReplicaFallas, MissingBasesAreNamedWithTheirPointOfSale) {
  ASSERT_TRUE(QFile::remove(pos1_));
  ASSERT_TRUE(QFile::remove(grupo_));
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudo conectar al Punto de ventas Sucursal Norte: no "
                                      "se encontró la base de datos"),
                       QStringLiteral("Aviso al operador"));
  cajas_->expectMsgBox(
      dialogs::vbOK,
      QStringLiteral("No se pudo conectar al servidor del grupo: no se encontró la base de datos"),
      QStringLiteral("Aviso al operador"));
  replicaComoElAlta();
  ASSERT_EQ(cajas_->shown().size(), 2);
  EXPECT_TRUE(cajas_->shown().at(0).prompt.contains(pos1_));
  EXPECT_TRUE(cajas_->shown().at(1).prompt.contains(grupo_));
  EXPECT_TRUE(cajas_->shown().at(1).prompt.contains(QStringLiteral("quedó grabado")));
  sinTextoDelMotor();
  EXPECT_EQ(descripcion(pos2_), QStringLiteral("Mesa D'Alba"));
  localGuardado();
  EXPECT_FALSE(QFile::exists(pos1_));  // never made anew
}

TEST_F(ReplicaFallas, ReadOnlyBaseIsNamedAndTheOthersAreWritten) {
  SoloLectura bloqueo(pos1_);
  if (!bloqueo.ok()) GTEST_SKIP() << "the file cannot be made read-only here";
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudo grabar en el Punto de ventas Sucursal Norte: la "
                                      "base de datos es de solo lectura (base ") +
                           pos1_,
                       QStringLiteral("Atención"));
  auto r = replica();
  EXPECT_EQ(r.destinos, 2);
  EXPECT_EQ(r.fallidos, 1);
  sinTextoDelMotor();
  EXPECT_TRUE(descripcion(pos1_).isEmpty());
  EXPECT_EQ(descripcion(pos2_), QStringLiteral("Mesa D'Alba"));
  EXPECT_EQ(descripcion(grupo_), QStringLiteral("Mesa D'Alba"));
  localGuardado();
}

// Another station writing a point of sale holds the save a few seconds, not the usual
// command time, and the operator is told; the next save reaches it.
TEST_F(ReplicaFallas, BusyBaseIsWaitedForBrieflyAndSaid) {
  sqlite3* otro = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(pos1_).constData(), &otro), SQLITE_OK);
  // Its write lock, as a station that is saving holds it.
  ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudo grabar en el Punto de ventas Sucursal Norte: "
                                      "otro puesto está grabando en la base de datos y no la "
                                      "liberó en %1 segundos (base ")
                               .arg(exchange::kEsperaDestino) +
                           pos1_,
                       QStringLiteral("Atención"));
  QElapsedTimer reloj;
  reloj.start();
  replicaComoElAlta();
  const qint64 espera = reloj.elapsed();
  sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(otro);
  // The wait, plus the replay's own work on a loaded machine, stays well under the 30 s a
  // command may last: a busy point of sale is not waited for as long as a command.
  EXPECT_LT(espera, (exchange::kEsperaDestino + 15) * 1000);
  EXPECT_EQ(descripcion(pos2_), QStringLiteral("Mesa D'Alba"));
  EXPECT_EQ(descripcion(grupo_), QStringLiteral("Mesa D'Alba"));
  localGuardado();
  cajas_->verify();
  EXPECT_EQ(replica().destinos, 3);
  EXPECT_EQ(descripcion(pos1_), QStringLiteral("Mesa D'Alba"));
}

}  // namespace
