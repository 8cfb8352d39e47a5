/*
 * Sets up an end-to-end run of mail::VerificaeMail on the local machine. The fixture starts the
 * SMTP peer, writes its address, port and login into the user's row and the company settings, and
 * hands the mail code an ImpresionPrueba in place of the real printing. A test adds a row with
 * activador, calls verifica, and then looks at the recorded calls, the files under E-MAILS and
 * what the peer received. The free functions turn files, PDFs and received attachments into values
 * that can be compared.
 */
#pragma once
// The automatic mail against a real SMTP server (STARTTLS, a login), with the printing road
// stood in by a recording one that writes the report as a real PDF of the print rows.

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "mail/CorreoAutomatico.h"
#include "mail/FrmEnviar.h"
#include "mail/ImpresionCorreo.h"
#include "mail/tests/PruebaCorreo.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "platform/vb/RuntimeError.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

// Every call kept; the PDF carries the voucher and the Columna1 of its print rows.
class ImpresionPrueba : public mail::ImpresionCorreo {
 public:
  struct Llamada {
    QString archivo, seleccion, formulario;
    QStringList formulas;
  };
  // The outcomes a test can choose: datos is what GeneraDatos answers, rinde false makes Imprime
  // return false without writing a file, and lanza makes it raise for the PDF only. When rinde is
  // false, lanza has no effect, because rinde is tested first.
  bool datos = true, rinde = true, lanza = false;
  QList<Llamada> llamadas;
  QStringList archivos() const {
    QStringList r;
    for (const Llamada& l : llamadas) r << l.archivo;
    return r;
  }
  bool GeneraDatos(const QString&, const QString&, const QString&, const QString&) override {
    return datos;
  }
  bool Imprime(const QString& TC, const QString& Id, QString& Seleccion,
               const QStringList& Formulas, const QString& Formulario, const QString& archivo,
               int tipo) override {
    // Kept before any outcome is decided, so calls that fail or raise appear in llamadas too.
    llamadas << Llamada{archivo, Seleccion, Formulario, Formulas};
    if (!rinde) return false;
    // The comparison is case-sensitive: "x.PDF" raises, "x.pdf" does not.
    if (lanza && archivo.endsWith(QStringLiteral(".PDF")))
      throw vb::RuntimeError(20505, QStringLiteral("No se puede imprimir el reporte RM"));
    // Type 31 writes a PDF; any other type writes a one-line HTML file under the name given.
    if (tipo == 31) {
      QPdfWriter pdf(archivo);
      // Declared after the writer and so destroyed before it, which ends the painting while the
      // writer still exists. The file is complete when Imprime returns.
      QPainter p(&pdf);
      p.drawText(QPointF(200, 400), QStringLiteral("Comprobante %1 %2").arg(TC, Id));
      int y = 800;
      // y grows before each row is drawn, so the rows land at 1200, 1600, 2000 and so on, below
      // the heading at 400.
      for (const QString& fila : filas(TC, Id)) p.drawText(QPointF(200, y += 400), fila);
    } else {
      QFile f(archivo);
      if (f.open(QIODevice::WriteOnly)) f.write("<HTML>vista</HTML>");
    }
    return true;
  }
  static QStringList filas(const QString& TC, const QString& Id) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT Columna1 FROM AUX_MV_CPTE WHERE TC = '%1' AND "
                                        "IdComprobante = '%2' ORDER BY ID")
                             .arg(TC, Id),
                         rs);
    QStringList r;
    for (; rs && !rs->EOF(); rs->MoveNext())
      r << gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Columna1")));
    return r;
  }
};

// A file that cannot be opened gives an empty array, the same as an empty file.
inline QByteArray LeeArchivo(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Needs pdftotext on the path; "-" sends its text to standard output. If the program cannot start,
// the result is an empty string, so a test sees missing text and not a separate error.
inline QString TextoPdf(const QString& ruta) {
  QProcess texto;
  texto.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
  texto.waitForFinished(10000);
  return QString::fromUtf8(texto.readAllStandardOutput());
}

// The attachments of a received mail of that content type, decoded.
inline QList<QByteArray> Adjuntos(const net_testing::ReceivedMail& m, const char* tipo) {
  QList<QByteArray> r;
  for (const QJsonValue& p : m.info["parts"].toArray())
    if (p.toObject()["type"].toString() == QLatin1String(tipo))
      r << QByteArray::fromBase64(p.toObject()["data"].toString().toLatin1());
  return r;
}

class CorreoAutomatico : public PruebaCorreo {
 protected:
  void SetUp() override {
    PruebaCorreo::SetUp();
    // Checked first because both the CA file and the peer's own certificate come from here.
    ASSERT_TRUE(net_testing::Certificates().ok);
    net::SetInstallationCaFile(net_testing::Certificates().caFile);
    peer_ = std::make_unique<net_testing::SmtpPeer>(net_testing::SmtpMode::StartTls, kUser, kClave,
                                                    net_testing::Certificates().serverCert,
                                                    net_testing::Certificates().serverKey);
    ASSERT_TRUE(peer_->ready()) << peer_->log().toStdString();
    usuario(QStringLiteral("Yahoo"), kUser, kClave, QStringLiteral("Depósito"),
            QStringLiteral("127.0.0.1"));
    // The kind from the company, so that its port is the server's.
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = ''"));
    fijaCfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
    fijaCfg(QStringLiteral("email_puerto"), QString::number(peer_->port()));
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET email_ServerOtro = '127.0.0.1'"));
    auto impresion = std::make_unique<ImpresionPrueba>();
    // Taken before the move empties the unique_ptr. It does not own the object, so it must not be
    // used once TearDown has installed nullptr.
    impresion_ = impresion.get();
    mail::InstalaImpresionCorreo(std::move(impresion));
  }
  // The CA file and the printing object are installed outside the fixture and would otherwise
  // carry over into the next test. The base class is torn down last.
  void TearDown() override {
    mail::LiberaFrmEnviar();
    mail::InstalaImpresionCorreo(nullptr);
    net::SetInstallationCaFile(QString());
    PruebaCorreo::TearDown();
  }
  // baja and sinConfirmacion go into the statement without quotes, so sinConfirmacion must be a
  // SQL literal such as 1 or NULL.
  void activador(const char* codigos, int baja, const char* sinConfirmacion, const char* asunto) {
    ejecuta(QStringLiteral("INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, "
                           "Para, Asunto, mensaje) VALUES ('%1', %2, %3, 'yo', "
                           "'compras@cliente.test', '%4', 'Le enviamos el comprobante')")
                .arg(QString::fromLatin1(codigos))
                .arg(baja)
                .arg(QString::fromLatin1(sinConfirmacion), QString::fromLatin1(asunto)));
  }
  void verifica(const QString& TC, QString cuenta = QString(),
                const QString& id = QStringLiteral("000100000045A")) {
    bool pantalla = false, forzar = false;
    mail::VerificaeMail(cuenta, TC, id, pantalla, forzar);
  }
  // The file names under the temporary folder's E-MAILS folder.
  QStringList archivosEnvio() {
    QStringList r;
    // next() gives each path with its folder, not the bare name. QDirIterator does not sort, so a
    // test should not depend on the order.
    for (QDirIterator it(dir_.filePath(QStringLiteral("E-MAILS")), QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      r << it.next();
    return r;
  }

  const QString kUser = QStringLiteral("deposito@orvolan.test");
  const QString kClave = QStringLiteral("k-9");
  std::unique_ptr<net_testing::SmtpPeer> peer_;
  ImpresionPrueba* impresion_ = nullptr;
};
