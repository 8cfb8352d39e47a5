/*
 * Turns a description into a code, adding a row when none has that description yet.
 * ElCodigoEnLaGrabacion picks the routine by kind; each one that uses a table looks for the
 * description first, then asks for the highest code in use and inserts the one after it. ElCodigo
 * wraps the same path for use outside a save and turns a failed statement into a message. The
 * highest code is read and the new row inserted in separate statements, so the two belong in one
 * transaction when others may be adding rows.
 */
#include "articles/create/ElCodigo.h"

#include "articles/create/SentenciaAlta.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"

#include <QCoreApplication>

namespace alta {
// Empty text, a sign, a point or a blank gives false and leaves n alone, so callers trim first.
// Digits too many for 64 bits also give false, but with n set to 0.
bool Numero(const QString& texto, qint64& n) {
  if (texto.isEmpty()) return false;
  for (const QChar c : texto)
    if (!c.isDigit()) return false;
  bool ok = false;
  n = texto.toLongLong(&ok);
  return ok;
}
}  // namespace alta

namespace {

struct Tabla {
  const char* tipo;
  const char* campo;
};
// Table and column names go into the SQL text itself because they cannot be bound as values. A
// kind reaches that text after matching one of the fixed names.
constexpr Tabla kTablas[] = {
    {"v_ta_rubros", "idrubro"}, {"v_ta_tipoarticulo", "idtipo"}, {"v_ta_unidad", "idUnidad"}};

bool Es(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString CodigoTabla(const QString& kind, const Tabla& t, const QString& descripcion) {
  const QString campo = QLatin1String(t.campo);
  const QVariant hallado = alta::Valor(
      QStringLiteral("SELECT %1 FROM %2 WHERE descripcion = ?").arg(campo, kind), {descripcion});
  if (!hallado.isNull()) return hallado.toString();
  const QString sql =
      QStringLiteral("SELECT MAX(%1) AS Maximo FROM %2 WHERE SUBSTRING(%1, 1, 1) = ?")
          .arg(campo, kind);
  // Asks for the highest code once per leading character until a range has room: after " 011"
  // comes " 012", and after " 999" the search moves on to the codes that begin with 1.
  QString codigo = SiguienteCodigoCuatro([&](QChar c) { return alta::Valor(sql, {QString(c)}); });
  if (codigo.isEmpty()) return QString();
  codigo = gUtiles().FormateaCodigo(codigo, 4);
  alta::Ejecuta(QStringLiteral("insert into %1(%2,descripcion) values(?,?)").arg(kind, campo),
                {codigo, descripcion});
  return codigo;
}

// Walks the levels of a family from the top down, split at character 0xFF, adding those that are
// missing. If "03" is the first level's code, its first new child is "0301". The code returned is
// that of the last level that is not blank.
QString CodigoFamilias(const QString& kind, QString& descripcion) {
  const QStringList niveles = descripcion.split(QChar(0xFF));
  QString codigo, padre;
  for (int i = 0; i < niveles.size(); ++i) {
    const QString texto = niveles[i].trimmed();
    descripcion = texto;
    if (texto.isEmpty()) continue;
    // The width tells the level: 2 characters for the first, 4 for the second, 6 for the third.
    const int w = 2 * (i + 1);
    // a level is the child of the level above it, never a namesake under another parent
    const QString dePadre =
        QStringLiteral(" AND SUBSTRING(LTRIM(idfamilia), 1, %1) = ?").arg(padre.size());
    QVariantList valores{texto, w};
    if (!padre.isEmpty()) valores << padre;
    const QVariant hallado =
        alta::Valor(QStringLiteral("SELECT Idfamilia FROM %1 WHERE Descripcion = ? AND "
                                   "LEN(LTRIM(RTRIM(idfamilia))) = ?%2")
                        .arg(kind, padre.isEmpty() ? QString() : dePadre),
                    valores);
    if (!hallado.isNull()) {
      codigo = padre = hallado.toString().trimmed();
      continue;
    }
    // The second query has the same placeholders except the description, so dropping the first
    // value leaves width and parent in their order.
    valores.removeFirst();
    const QVariant maximo =
        alta::Valor(QStringLiteral("SELECT MAX(LTRIM(RTRIM(Idfamilia))) AS Maximo FROM %1 WHERE "
                                   "LEN(LTRIM(RTRIM(Idfamilia))) = ?%2")
                        .arg(kind, padre.isEmpty() ? QString() : dePadre),
                    valores);
    const QString nuevo = SiguienteCodigoFamilia(padre, w, maximo);
    if (nuevo.isEmpty()) {
      dialogs::MsgBox(QStringLiteral("La familia ") + padre +
                          QStringLiteral(" ya tiene 99 subfamilias: no se puede agregar \"") +
                          texto + QStringLiteral("\"."),
                      dialogs::vbCritical, QStringLiteral("Atención"));
      return QString();
    }
    alta::Ejecuta(QStringLiteral("insert into %1(idfamilia,descripcion) values(?,?)").arg(kind),
                  {nuevo, texto});
    codigo = padre = nuevo;
  }
  return codigo;
}

// The name is kept in VALOR and the code in Descripcion. prefijo has to be exactly 10 characters
// long, since the queries compare it with LEFT(CLAVE, 10).
QString CodigoVariante(const QString& prefijo, QString& descripcion, bool esColor) {
  const QString nombre = descripcion.trimmed();
  if (nombre.isEmpty()) return QString();
  // colours keep their blanks in VALOR: they are compared trimmed, so none is added twice
  const QVariant hallado = alta::Valor(
      QStringLiteral("SELECT Descripcion FROM TA_CONFIGURACION WHERE LTRIM(RTRIM(VALOR)) = ? AND "
                     "LEFT(CLAVE, 10) = ?"),
      {nombre, prefijo});
  if (!hallado.isNull()) return hallado.toString();
  const QVariant maximo =
      alta::Valor(QStringLiteral("SELECT MAX(DESCRIPCION) AS Maximo FROM TA_CONFIGURACION WHERE "
                                 "LEFT(CLAVE, 10) = ?"),
                  {prefijo});
  qint64 n = 0;
  // No rows, or a highest code that is not a number, starts the numbering at 1.
  if (maximo.isNull() || !alta::Numero(maximo.toString().trimmed(), n)) n = 0;
  // The common width makes MAX over text agree with the order of the numbers, so 10 ranks above 9.
  const QString codigo = gUtiles().FormateaCodigo(QString::number(n + 1), 25);
  alta::Ejecuta(QStringLiteral("insert into TA_CONFIGURACION(Grupo,Clave,Valor,Descripcion) "
                               "values('DATOS',?,?,?)"),
                {prefijo + nombre, esColor ? descripcion : nombre, codigo});
  return codigo;
}

}  // namespace

// Under "03" a highest code of "0307" gives "0308", and "0399" gives an empty result. Without a
// parent, "12" at width 2 gives "13", while "99" would need three characters and also gives an
// empty result.
QString SiguienteCodigoFamilia(const QString& parent, int w, const QVariant& maximo) {
  if (parent.isEmpty()) {
    qint64 n = 0;
    if (!maximo.isNull() && !alta::Numero(maximo.toString().trimmed(), n)) return QString();
    const QString c = QString::number(n + 1).rightJustified(w, QLatin1Char('0'));
    return c.size() == w ? c : QString();
  }
  if (maximo.isNull()) return parent + QStringLiteral("01");
  qint64 n = 0;
  if (!alta::Numero(maximo.toString().trimmed().mid(parent.size()), n) || n >= 99) return QString();
  return parent + QString::number(n + 1).rightJustified(2, QLatin1Char('0'));
}

// An empty text counts as F. A word outside these lists gives U, and so does a listed one with
// blanks around it, because the text is not trimmed.
QString CodigoSexo(const QString& descripcion) {
  const QString d = descripcion.toUpper();
  for (const char* m : {"M", "MASCULINO", "MAN", "MEN"})
    if (d == QLatin1String(m)) return QStringLiteral("M");
  for (const char* f : {"F", "FEMENINO", "FEMALE", ""})
    if (d == QLatin1String(f)) return QStringLiteral("F");
  for (const char* x : {"D", "DERECHO", "DERECHA"})
    if (d == QLatin1String(x)) return QStringLiteral("D");
  for (const char* x : {"I", "IZQUIERDO", "IZQUIERDA"})
    if (d == QLatin1String(x)) return QStringLiteral("I");
  return QStringLiteral("U");
}

QString ElCodigo(const QString& kind, QString& descripcion) {
  try {
    return ElCodigoEnLaGrabacion(kind, descripcion);
  } catch (const FalloSentencia& f) {
    // the user reads why, and no code comes back
    dialogs::MsgBox(f.descripcion, dialogs::vbOKOnly, QCoreApplication::applicationName());
    return QString();
  }
}

// Sexo alone among the known kinds needs no database, as its code follows from the word.
QString ElCodigoEnLaGrabacion(const QString& kind, QString& descripcion) {
  // The description is stored as typed: every value goes bound, so "D'Oro" needs no
  // cleaning.
  for (const Tabla& t : kTablas)
    if (Es(kind, t.tipo)) return CodigoTabla(kind, t, descripcion);
  if (Es(kind, "v_ta_familias")) return CodigoFamilias(kind, descripcion);
  if (Es(kind, "Color")) return CodigoVariante(QStringLiteral("COLOR_ART_"), descripcion, true);
  if (Es(kind, "Talle")) return CodigoVariante(QStringLiteral("TALLE_ART_"), descripcion, false);
  if (Es(kind, "Sexo")) return CodigoSexo(descripcion);
  return QString();
}
