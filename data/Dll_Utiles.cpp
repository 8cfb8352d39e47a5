/*
 * Converts and cleans values on their way between database, screen and files, and adds a few
 * interface chores and the enciphering of texts. Conversions rest on ObtieneValorCampo, which
 * turns a value into regional text, and on the vb functions, with esImportePlano as a shortcut for
 * plain digits. The text cleaners share sinControles. EncriptaTexto and DesencriptaTexto mirror
 * each other through claveCifrado, flujo and sello, so a change in one of these makes stored texts
 * unreadable. The class has no fields; the state kept between calls is the cached key and the
 * application's cursor stack.
 */
#include "data/Dll_Utiles.h"

#include <algorithm>

#include "data/InstanciaGlobal.h"

#include "data/AjustesInstalacion.h"
#include "data/Dll_Entorno.h"
#include "data/ModErrores.h"
#include "platform/ado/Field.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Regional.h"
#include "platform/vb/TextFile.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// Tabs and line breaks count as control characters, and so does 0xFF, which in Unicode is the
// letter "ÿ".
bool esControl(QChar c) { return c.unicode() < 32 || c.unicode() == 0x7F || c.unicode() == 0xFF; }

QString sinControles(const QString& texto) {
  // Most texts have none: they are given back as they are, without a copy.
  if (!texto.isNull() && std::none_of(texto.cbegin(), texto.cend(), esControl)) return texto;
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto)
    if (!esControl(c)) r += c;
  return r;
}

bool esEnteroSinSigno(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Digits with an optional leading minus and one regional decimal separator: a number as it
// stands, which the general numeric test need not look at.
bool esImportePlano(const QString& t) {
  // With a decimal comma, "-12,5" and ",5" pass, while "1.234,50", "+5" and a lone "-" do not and
  // are left to the general test.
  const QChar decimal = vb::Regional::current().decimalSeparator;
  bool digito = false, separador = false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      digito = true;
    else if (c == decimal && !separador)
      separador = true;
    else if (c != QLatin1Char('-') || i > 0)
      return false;
  }
  return digito;
}

// The installation's key; made once and kept in its settings when there is none.
QByteArray claveCifrado() {
  // Kept for the life of the process once found. A missing setting is not remembered, so the next
  // call looks for it again.
  static QByteArray clave;
  if (!clave.isEmpty()) return clave;
  // Every workstation of the installation shares the enciphered passwords of the database,
  // so the key comes from the installation's settings and is never made up here.
  const QString texto = AjusteInstalacion(QStringLiteral("CLAVE_CIFRADO"));
  if (texto.trimmed().isEmpty()) {
    qWarning("Falta la clave de cifrado de la instalación (CLAVE_CIFRADO en orvolan.cfg)");
    return QByteArray();
  }
  // The hash gives 32 bytes for a setting of any length. The text is hashed untrimmed: a blank
  // added to the setting makes another key.
  clave = QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256);
  return clave;
}

// Key stream for the XOR: block n is the HMAC-SHA256 of the nonce followed by n, 32 bytes at a
// time, and the excess is cut off. A text of 40 bytes takes blocks 0 and 1 and uses 8 bytes of the
// second. The counter goes in with the machine's own byte order, which is part of the stored
// format.
QByteArray flujo(const QByteArray& clave, const QByteArray& nonce, int largo) {
  QByteArray salida;
  for (quint32 bloque = 0; salida.size() < largo; ++bloque) {
    QByteArray entrada = nonce;
    entrada.append(reinterpret_cast<const char*>(&bloque), sizeof bloque);
    salida += QMessageAuthenticationCode::hash(entrada, clave, QCryptographicHash::Sha256);
  }
  return salida.left(largo);
}

// Covers the nonce and the enciphered bytes together, so a change to either shows up when
// deciphering. Eight bytes are kept, the length DesencriptaTexto cuts from the end.
QByteArray sello(const QByteArray& clave, const QByteArray& datos) {
  return QMessageAuthenticationCode::hash(datos, clave, QCryptographicHash::Sha256).left(8);
}

}  // namespace

QString Dll_Utiles::RellenaIzquierda(const QString& texto, int ancho) const {
  return texto.size() >= ancho ? texto : texto.rightJustified(ancho, QLatin1Char(' '));
}

QString Dll_Utiles::RellenaDerecha(const QString& texto, int ancho) const {
  // A negative width counts as 0 and gives the empty text.
  return texto.leftJustified(qMax(ancho, 0), QLatin1Char(' '), true);
}

vb::Currency Dll_Utiles::ConvierteMoneda(const QVariant& texto) const {
  if (vb::IsNull(texto)) return vb::Currency();
  if (vb::isCurrency(texto)) return texto.value<vb::Currency>();
  if (texto.typeId() == QMetaType::QString) {
    // most amounts are cells' plain texts
    const QString& plano = *static_cast<const QString*>(texto.constData());
    if (esImportePlano(plano)) return vb::Currency::fromString(plano);
  }
  // Other types pass through their regional text, and IsNumeric decides before fromString sees it,
  // so words and blanks end as zero.
  const QString t = ObtieneValorCampo(texto).trimmed();
  if (t.isEmpty() || !vb::IsNumeric(t)) return vb::Currency();
  return vb::Currency::fromString(t);
}

qint32 Dll_Utiles::ConvierteEntero(const QVariant& texto) const {
  if (vb::IsNull(texto) || !vb::IsNumeric(texto)) return 0;
  return vb::CLng(texto);
}

double Dll_Utiles::ConvierteDoble(const QVariant& texto) const {
  if (vb::IsNull(texto) || !vb::IsNumeric(texto)) return 0;
  return vb::CDbl(texto);
}

bool Dll_Utiles::EsNumerico(const QVariant& valor) const {
  if (valor.typeId() == QMetaType::QString &&
      esImportePlano(*static_cast<const QString*>(valor.constData())))
    return true;
  return vb::IsNumeric(valor);
}

void Dll_Utiles::DescomponeRutaArchivo(const QString& ruta, QString& carpeta, QString& nombre,
                                       QString& extension, QString& nombreCompleto) const {
  const QString r = QDir::fromNativeSeparators(ruta);
  // "datos/b.c.txt" gives "datos/", "b.c", "txt" and "b.c.txt". Without a slash barra is -1 and
  // the whole text is the name; ".cfg" gives an empty name and the extension "cfg".
  const int barra = r.lastIndexOf(QLatin1Char('/'));
  carpeta = barra >= 0 ? r.left(barra + 1) : QString();
  nombreCompleto = r.mid(barra + 1);
  const int punto = nombreCompleto.lastIndexOf(QLatin1Char('.'));
  nombre = punto >= 0 ? nombreCompleto.left(punto) : nombreCompleto;
  extension = punto >= 0 ? nombreCompleto.mid(punto + 1) : QString();
}

QString Dll_Utiles::ObtieneValorCampo(const ado::Field& campo) const {
  return ObtieneValorCampo(campo.heldValue());
}

QString Dll_Utiles::ObtieneValorCampo(const QVariant& valor) const {
  return ObtieneValorCampo(valor, valor.typeId());
}

// tipo must be valor.typeId(). For the text type the variant's storage is read directly as a
// QString, with no check that it holds one.
QString Dll_Utiles::ObtieneValorCampo(const QVariant& valor, int tipo) const {
  // A Null of text's type holds the null text itself: nothing to ask the variant.
  if (tipo == QMetaType::QString) return *static_cast<const QString*>(valor.constData());
  if (vb::IsNull(valor)) return QString();
  if (tipo == QMetaType::QByteArray) return QString::fromUtf8(valor.toByteArray());
  return vb::CStr(valor);
}

int Dll_Utiles::CuentaPalabras(const QString& texto) const {
  return static_cast<int>(texto.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

QString Dll_Utiles::QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2,
                                    const QString& c3) const {
  QString r = texto;
  // Each argument is removed as a whole string, not letter by letter, and in turn: with "." and
  // "--", the text "1-.-2" becomes "1--2" and then "12".
  for (const QString* c : {&c1, &c2, &c3})
    if (!c->isEmpty() && r.contains(*c)) r.remove(*c);
  return r;
}

QString Dll_Utiles::ReemplazaTexto(const QString& texto, const QString& buscado,
                                   const QString& reemplazo) const {
  if (buscado.isEmpty()) return texto;
  QString r = texto;
  return r.replace(buscado, reemplazo);
}

// fecha is also the starting day when it reads as a date, and stays untouched on cancel.
// Activating a day in the calendar accepts the dialog just as the Ok button does.
bool Dll_Utiles::PideFecha(QString& fecha) const {
  QDialog dialogo(QApplication::activeWindow());
  dialogo.setWindowTitle(QStringLiteral("Fecha"));
  auto* calendario = new QCalendarWidget(&dialogo);
  if (vb::IsDate(fecha)) calendario->setSelectedDate(vb::CDate(fecha).date());
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
  QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
  auto* capa = new QVBoxLayout(&dialogo);
  capa->addWidget(calendario);
  capa->addWidget(botones);
  if (dialogo.exec() != QDialog::Accepted) return false;
  fecha = calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
  return true;
}

void Dll_Utiles::AjustaFormulario(QWidget* formulario, bool) const {
  if (!formulario) return;
  formulario->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// The wait cursor is set only when no override is in place, so repeated calls with 1 do not pile
// up. Any other value empties the whole stack, including cursors set elsewhere. Without a
// QApplication there is no cursor to change.
void Dll_Utiles::MuestraReloj(int mostrar, const QVariant&) const {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (mostrar == 1) {
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
}

QString Dll_Utiles::DepuraTexto(const QString& texto) const {
  QString r = sinControles(texto);
  if (r.contains(QLatin1Char('\''))) r.remove(QLatin1Char('\''));
  return r;
}

QString Dll_Utiles::FormateaCodigo(const QString& codigo, int ancho) const {
  const QString t = codigo.trimmed();
  // With width 4, " 12 " becomes "  12" and "A1" stays "A1". A sign makes it no whole number here,
  // so "-5" is only trimmed.
  if (esEnteroSinSigno(t)) return RellenaIzquierda(t, ancho);
  return t;
}

QString Dll_Utiles::DepuraDescripcion(const QString& texto) const {
  // Control characters go first, so blanks that stood before a final line break are at the end by
  // now and are cut too.
  QString r = sinControles(texto);
  while (r.endsWith(QLatin1Char(' '))) r.chop(1);
  return r;
}

int Dll_Utiles::MuestraErrorProcedimiento(const vb::RuntimeError& error, const QVariant&,
                                          const QString& procedimiento) const {
  if (error.Number == 0) return 0;
  const QString mensaje = MensajeError(error);
  QString titulo = error.Source;
  if (!procedimiento.isEmpty()) titulo += QStringLiteral(" - ") + procedimiento;
  titulo += QStringLiteral(" Aviso al operador!!! ");
  // 18 is 2 (abort, retry, ignore) plus 16 (the critical icon). The box comes before the log line
  // because the line records the answer.
  const int respuesta = dialogs::MsgBox(mensaje, 18, titulo);
  AgregaLineaRegistro(QDir(CarpetaAplicacion()).filePath(QStringLiteral("KVERR.LOG")),
                      procedimiento.isEmpty() ? QVariant() : QVariant(procedimiento), mensaje,
                      respuesta);
  return respuesta;
}

// The result is Base64 of nonce (8 bytes), enciphered UTF-8 and seal (8 bytes): "hola" gives 4 +
// 16 = 20 bytes, 28 characters. The nonce is new at each call, so the same text never has a fixed
// enciphered form, and stored values must be deciphered to be compared. Without a key the result
// is empty.
QString Dll_Utiles::EncriptaTexto(const QString& texto) const {
  const QByteArray clave = claveCifrado();
  if (clave.isEmpty()) return QString();
  QByteArray nonce(8, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), 2);
  QByteArray datos = texto.toUtf8();
  const QByteArray k = flujo(clave, nonce, static_cast<int>(datos.size()));
  for (qsizetype i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(datos[i] ^ k[i]);
  const QByteArray cuerpo = nonce + datos;
  return QString::fromLatin1((cuerpo + sello(clave, cuerpo)).toBase64());
}

QString Dll_Utiles::DesencriptaTexto(const QString& texto) const {
  const QByteArray todo = QByteArray::fromBase64(texto.trimmed().toLatin1());
  // Nonce and seal alone take 16 bytes, which is what an enciphered empty text has.
  if (todo.size() < 16) return QString();
  const QByteArray clave = claveCifrado();
  if (clave.isEmpty()) return QString();
  const QByteArray cuerpo = todo.left(todo.size() - 8);
  // The seal is checked before anything is deciphered. Callers get the empty text for a bad seal,
  // a missing key and an enciphered empty text alike.
  if (sello(clave, cuerpo) != todo.right(8)) return QString();
  const QByteArray nonce = cuerpo.left(8);
  QByteArray datos = cuerpo.mid(8);
  const QByteArray k = flujo(clave, nonce, static_cast<int>(datos.size()));
  // The same XOR with the same stream undoes the one in EncriptaTexto.
  for (qsizetype i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(datos[i] ^ k[i]);
  return QString::fromUtf8(datos);
}

// An empty path gives "/".
QString Dll_Utiles::AgregaSeparadorRuta(const QString& ruta) const {
  if (ruta.endsWith(QLatin1Char('/')) || ruta.endsWith(QLatin1Char('\\'))) return ruta;
  return ruta + QLatin1Char('/');
}

QString Dll_Utiles::ReemplazaPalabra(const QString& texto, const QString& palabra,
                                     const QString& reemplazo) const {
  if (palabra.isEmpty()) return texto;
  // "@", "#" and "$" count as part of a word, so "total" is replaced in "total+1" but not in
  // "@total" or "total$". Escaping makes a point or bracket in palabra match itself.
  const QRegularExpression re(QStringLiteral("(?<![\\w@#$])") +
                                  QRegularExpression::escape(palabra) +
                                  QStringLiteral("(?![\\w@#$])"),
                              QRegularExpression::CaseInsensitiveOption);
  QString r;
  qsizetype desde = 0;
  // The pieces are joined by hand so that reemplazo goes in literally: a "\1" in it stays those
  // two characters.
  for (auto it = re.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    r += texto.mid(desde, m.capturedStart() - desde) + reemplazo;
    desde = m.capturedEnd();
  }
  return r + texto.mid(desde);
}

bool Dll_Utiles::EsControlIndexado(const QWidget* control) const {
  return control && control->property("Index").isValid();
}

void Dll_Utiles::FinalizaFormulario(QWidget*, const QString&) const { MuestraReloj(0); }

void Dll_Utiles::ExisteEnLista(const QVariant& valor, const QStringList& lista,
                               bool& encontrado) const {
  // The comparison is exact, including case. A Null value is found when the list holds an empty
  // text.
  encontrado = lista.contains(ObtieneValorCampo(valor));
}

// Apostrophes and trailing blanks stay, unlike in DepuraTexto and DepuraDescripcion.
QString Dll_Utiles::DepuraCampoFijo(const QString& texto) const { return sinControles(texto); }

namespace {
InstanciaGlobal<Dll_Utiles> instancia;
}  // namespace

Dll_Utiles& gUtiles() { return instancia.get(); }

void LiberaUtiles() { instancia.libera(); }
