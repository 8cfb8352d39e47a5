/*
 * Loads the shape of the position codes from the DATOS settings into one record shared by the
 * whole program, and builds the list of positions where an article may go. InicializaLayout first
 * runs CargaConfigLayout, because the end of each level is a running sum of the widths loaded
 * there. ObtienePosicionesArticulo works as a table of steps driven by vb::RunSteps. Its first
 * step reads the article, and the later ones use the codes left in local variables to query from
 * the most specific match to the generic one. All the searches feed one Candidatas, which keeps
 * the list closed and free of repeats.
 */
#include "articles/dialogs/WLZ_RTLocator.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "stock/LiteralStock.h"
#include "ui/common/UtilArchivos.h"
#include "ui/common/UtilListas.h"

#include <functional>
#include <vector>

namespace {

const QString kGrupo = QStringLiteral("DATOS");

QString Clave(const char* prefijo, int nivel) {
  return QString::fromLatin1(prefijo) + QString::number(nivel);
}

// Writes the key with its default when its value is blank (no row, empty or only blanks).
void CompletaClave(const QString& clave, const QString& porDefecto) {
  if (!Cfg(clave, kGrupo).trimmed().isEmpty()) return;
  GrabaDfg(clave, porDefecto, QString(), false, kGrupo, true, false);
}

// Raises the Basic overflow error instead of wrapping round. The argument is 32 bits wide so that
// a sum such as 32767 + 1 arrives whole and can be refused.
qint16 Entero16(qint32 valor) {
  if (valor > 32767 || valor < -32768) throw vb::RuntimeError(6, QStringLiteral("Overflow"));
  return qint16(valor);
}

}  // namespace

LayoutDeposito& gLayout() {
  // Built on the first call and returned by reference, so what the loaders write is what later
  // callers read.
  static LayoutDeposito layout;
  return layout;
}

QString TextoPropio(const QString& texto) {
  QString r = texto.toLower();
  bool inicio = true;
  // Only white space starts a new word: "CALLE NORTE" gives "Calle Norte", but "A-B" gives "A-b"
  // and "1A" gives "1a".
  for (QChar& c : r) {
    if (inicio && c.isLetter()) c = c.toUpper();
    inicio = c.isSpace();
  }
  return r;
}

void CargaConfigLayout() {
  LayoutDeposito& l = gLayout();
  const char* anchos[] = {"1", "1", "1", "0"};
  // Blank keys are filled before they are read back, so a new database gets widths 1, 1, 1 and 0,
  // a code of three characters.
  for (int i = 0; i < 4; ++i)
    CompletaClave(Clave("LAYOUT_NIVEL", i + 1), QString::fromLatin1(anchos[i]));
  // The leading number with a point, rounded to the even neighbour.
  for (int i = 0; i < 4; ++i)
    l.Ancho[i] = vb::CInt(vb::Val(Cfg(Clave("LAYOUT_NIVEL", i + 1), kGrupo)));
  qint32 total = 0;
  // Added in 32 bits, since four widths of up to 32767 can exceed a qint16; Entero16 then checks
  // the result.
  for (int i = 0; i < 4; ++i) total += l.Ancho[i];
  l.AnchoTotal = Entero16(total);
  const char* titulos[] = {"CALLE", "POSICION", "NIVEL", ""};
  for (int i = 0; i < 4; ++i)
    CompletaClave(Clave("TIT_LAYOUT_NIVEL_", i + 1), QString::fromLatin1(titulos[i]));
  for (int i = 0; i < 4; ++i)
    l.Titulo[i] = TextoPropio(Cfg(Clave("TIT_LAYOUT_NIVEL_", i + 1), kGrupo));
  // Needs Titulo already loaded. An article setting "LA" with the title "Calle" gives "La Calle";
  // a blank setting leaves the phrase starting with a space, as no default is written for these
  // keys.
  for (int i = 0; i < 4; ++i)
    l.Frase[i] = TextoPropio(Cfg(Clave("ARTICULO_LAYOUT_NIVEL_", i + 1), kGrupo) +
                             QLatin1Char(' ') + l.Titulo[i]);
  for (int i = 0; i < 4; ++i)
    l.Plural[i] = TextoPropio(Cfg(Clave("PLURAL_LAYOUT_NIVEL_", i + 1), kGrupo));
}

void InicializaLayout() {
  CargaConfigLayout();
  LayoutDeposito& l = gLayout();
  qint32 fin = 0;
  // The running sum is checked at each level. Widths 1, 1, 1, 0 give ends 1, 2, 3, 3, so a level
  // of width 0 ends where the one before it does.
  for (int i = 0; i < 4; ++i) l.Fin[i] = Entero16(fin += l.Ancho[i]);
  l.LongitudCodigo = l.Fin[3];
}

namespace {

// The candidate list being built: each new code goes before the closing empty entry.
class Candidatas {
 public:
  Candidatas(QStringList& lista, const QString& deposito, const QString& excluida)
      : lista_(lista), deposito_(deposito), excluida_(excluida) {
    // Discards what the caller passed in, so the closing empty entry is there even if no search
    // runs.
    lista_ = QStringList{QString()};
  }
  bool hallada = false;

  // The positions that meet condicion, in their entry order.
  void Agrega(const QString& condicion, bool marca) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(
        QStringLiteral("SELECT ma_posiciones.idposicion FROM ma_posiciones LEFT JOIN "
                       "ac_saldoslayout ON ma_posiciones.IdDeposito = ac_saldoslayout.IdDeposito "
                       "AND ma_posiciones.idposicion = ac_saldoslayout.idposicion WHERE ") +
            condicion + QStringLiteral(" AND ma_posiciones.idDeposito = ") +
            stock::Texto(deposito_) +
            QStringLiteral(" AND MA_POSICIONES.TITULO = 0 ORDER BY ma_posiciones.ordeningreso, "
                           "ma_posiciones.idposicion"),
        rs);
    // A missing or closed recordset is turned into an error, so the step runner handles it instead
    // of the loop touching unusable data.
    if (!rs || rs->State() == ado::adStateClosed)
      throw vb::RuntimeError(3704, QStringLiteral("No se pudo leer las posiciones."));
    for (; !rs->EOF(); rs->MoveNext()) {
      const QString codigo = gUtiles().ObtieneValorCampo(rs->Fields(0));
      // A code already found by a more specific search keeps its earlier place. Neither a repeat
      // nor the excluded position sets hallada, so an article whose one match is the excluded
      // position still gets the generic ones.
      if (BuscaEnArreglo(lista_, codigo, 0) >= 0) continue;
      if (codigo.compare(excluida_, Qt::CaseInsensitive) == 0) continue;
      // Goes in just before the last entry: "A", "" becomes "A", "B", "".
      lista_.insert(lista_.size() - 1, codigo);
      if (marca) hallada = true;
    }
    gDB().CierraRecordset(rs);
  }

 private:
  QStringList& lista_;
  QString deposito_;
  QString excluida_;
};

QString Igual(const char* columna, const QString& valor) {
  return QString::fromLatin1(columna) + QStringLiteral(" = ") + stock::Texto(valor);
}

}  // namespace

void ObtienePosicionesArticulo(const QString& IdArticulo, const QString& IdDeposito,
                               QStringList& Posiciones, const QString& PosicionExcluida) {
  Candidatas candidatas(Posiciones, IdDeposito, PosicionExcluida);
  QString articulo, familia, tipo, rubro;
  const std::vector<std::function<void(int&)>> pasos = {
      [&](int& paso) {
        ado::RecordsetPtr rs;
        if (!gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), IdArticulo.trimmed(),
                                 QStringLiteral("IdArticulo"), &rs, 8, QString(), true)) {
          // A step number past the end skips the searches for an unknown article; the wrapper
          // below brings 99 down to 7, the number of steps.
          paso = 99;
          return;
        }
        articulo = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("IdArticulo")));
        familia = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("IdFamilia"))).trimmed();
        // Types and rubros are stored right-aligned, as the positions keep them.
        tipo = stock::Codigo(
            gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("idTipo"))).trimmed());
        rubro = stock::Codigo(
            gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("idRubro"))).trimmed());
      },
      [&](int&) {
        candidatas.Agrega(Igual("ma_posiciones.IdArticulo", stock::Codigo(articulo, 25)), true);
      },
      [&](int&) { candidatas.Agrega(Igual("ma_posiciones.IdFamilia", familia), true); },
      [&](int&) {
        CargaNivelesFamilia();
        CargaLongitudesFamilia();
        // Climbs from the nearest ancestor to the furthest, so closer families come first, and
        // stops at the first empty parent.
        for (QString padre = ObtieneFamiliaPadre(familia); !padre.isEmpty();
             padre = ObtieneFamiliaPadre(padre))
          candidatas.Agrega(Igual("ma_posiciones.IdFamilia", padre), true);
      },
      [&](int&) { candidatas.Agrega(Igual("ma_posiciones.IdTipo", tipo), true); },
      [&](int&) { candidatas.Agrega(Igual("ma_posiciones.IdRubro", rubro), true); },
      [&](int&) {
        // Relies on running last, when the searches before it have had their chance to set
        // hallada.
        if (candidatas.hallada) return;
        candidatas.Agrega(QStringLiteral("ma_posiciones.idarticulo IS NULL AND "
                                         "ma_posiciones.idtipo IS NULL AND ma_posiciones.idrubro "
                                         "IS NULL AND ma_posiciones.idfamilia IS NULL"),
                          false);
      },
  };
  vb::RunSteps(
      0, int(pasos.size()) - 1,
      [&](int& paso) {
        pasos[size_t(paso)](paso);
        if (paso >= int(pasos.size())) paso = int(pasos.size());
      },
      [](int) {
        return vb::AnswerOfBox(gUtiles().MuestraErrorProcedimiento(
            ErrorActual(), QVariant(), QStringLiteral("Abrir Recordset")));
      });
}
