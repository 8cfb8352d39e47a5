/*
 * Builds the SELECT of a table lookup from the table's name, the search text, the caller's filter
 * and the stored mask, shows it through the shared gConsulta() object and hands the choice back.
 * SubConsultaLike prepares a Consulta, CondicionMascara adds the mask's condition to its filter,
 * and the table's name picks the builder: Articulos, Clientes, Destinatarios or Otras. The builder
 * sets CampoDevuelto before ConsultaSearch runs, and Devuelve reads the result from the same
 * object afterwards. An empty statement or termina ends the lookup before the dialog.
 */
#include "lookup/ModConsultaLike.h"

#include "data/ModErrores.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascaraConsulta.h"
#include "lookup/ModMascaras.h"
#include "lookup/SentenciaConsulta.h"
#include "lookup/TextoLike.h"
#include "lookup/ValidaMascara.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

namespace {

bool Es(const QString& a, const char* b) {
  return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void SinCampos(const QString& de) {
  dialogs::MsgBox(
      QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + de,
      dialogs::vbCritical + dialogs::vbOKOnly, QStringLiteral("Aviso al Operador"));
}

struct Consulta {
  // The table as the caller named it; for articles it is the one read in FROM, while tabla picks
  // the branch and the mask's condition.
  QString tablaLlamador;
  QString tabla;  // working name
  QString texto;  // trimmed search text
  QString filtro;
  QString condicionMascara;
  long n = 1000;
  bool like = false;
  bool imagen = false;
};

QString Top(const Consulta& q, const QString& campos) {
  return QStringLiteral("SELECT top ") + QString::number(q.n) + QLatin1Char(' ') + campos;
}

QString Like(const QString& columna, const QString& texto) {
  return columna + QStringLiteral(" LIKE ") +
         consultas::LiteralLike(consultas::PatronContieneLiteral(texto));
}

// A blank filter adds nothing, so no statement ends in a bare AND. Donde does the same for
// statements that have no search condition yet.
QString Y(const QString& filtro) {
  return filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + filtro;
}

QString Donde(const QString& filtro) {
  return filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro;
}

// The mask's condition for the working name, checked against the table's columns.
bool CondicionMascara(Consulta& q) {
  // A missing file, a table without a mask or an empty condition returns true and leaves the
  // filter alone; false means the condition was refused and ends the lookup.
  const QString ruta = gConsulta().gRutaMascaraConsultas;
  if (!consultas::ExisteArchivo(ruta)) return true;
  std::optional<MascaraConsulta> m = consultas::BuscaMascara(ruta, q.tabla);
  if (!m) {
    // GeneraMascarasTropa may add the missing mask, so the search is repeated once; still finding
    // none is no error.
    GeneraMascarasTropa(q.tabla);
    m = consultas::BuscaMascara(ruta, q.tabla);
  }
  if (!m) return true;
  q.condicionMascara = consultas::TablaLimpia(m->Condicion);
  if (q.condicionMascara.isEmpty()) return true;
  // Articles look up the mask under V_MA_ARTICULOS but read the caller's table, so the condition
  // is checked against the latter.
  const QString consultada = Es(q.tabla, "V_MA_ARTICULOS") ? q.tablaLlamador : q.tabla;
  if (!consultas::MascaraUtilizable(consultada, QStringLiteral("*"), q.condicionMascara))
    return false;
  q.filtro = q.filtro.isEmpty() ? q.condicionMascara
                                : q.condicionMascara + QStringLiteral(" and ") + q.filtro;
  return true;
}

// Columns of the mask, checked against the table they are read from.
bool Columnas(const QString& mascaraDe, const QString& consultada, QString& campos,
              QString& busqueda) {
  campos.clear();
  ObtieneCamposMascara(mascaraDe, campos, busqueda);
  // "*" means that the mask gave no columns; there is nothing to check, and each builder decides
  // what to do with it.
  if (campos == QLatin1String("*")) return true;
  return consultas::MascaraUtilizable(consultada, campos, QString());
}

QString Articulos(Consulta& q, QString& TextoBuscado, bool PorCodigo,
                  const QString& filtroLlamador) {
  Lib_ClsCons3& c = gConsulta();
  c.CampoDevuelto = QStringLiteral("IDARTICULO");
  // Worked out before the by-code branch rewrites q.filtro; a filter on idlista needs the price
  // table joined in.
  const QString join = q.filtro.contains(QLatin1String("idlista"), Qt::CaseInsensitive)
                           ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + q.tablaLlamador +
                                 QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                           : QString();
  // A code search needs a text. It drops the mask's condition and keeps the caller's filter in
  // parentheses, so an OR inside it cannot bypass SUSPENDIDO = 0: "X = 1" becomes "SUSPENDIDO = 0
  // AND (X = 1)".
  const bool porCodigo = !q.texto.isEmpty() && PorCodigo;
  // By code only articles in use; the caller's filter (the warehouse) still applies.
  if (porCodigo)
    q.filtro = QStringLiteral("SUSPENDIDO = 0") +
               (filtroLlamador.trimmed().isEmpty()
                    ? QString()
                    : QStringLiteral(" AND (") + filtroLlamador + QLatin1Char(')'));
  QString campos, busqueda;
  if (!Columnas(q.tablaLlamador, q.tablaLlamador, campos, busqueda)) return QString();
  if (q.imagen)
    campos += campos.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                  ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                  : QStringLiteral(",RutaImagen ");
  // With a price list the prices come from the joined table: "V_MA_ARTICULOS.PRECIO1" turns into
  // "V_MA_PRECIOS.PRECIO1". A search by code keeps the article's own prices.
  if (!porCodigo && q.filtro.contains(QLatin1String("idlista"), Qt::CaseInsensitive)) {
    campos.replace(QLatin1String("STK_MA_ARTICULOS.PRECIO"), QLatin1String("V_MA_PRECIOS.PRECIO"),
                   Qt::CaseInsensitive);
    campos.replace(QLatin1String("V_MA_ARTICULOS.PRECIO"), QLatin1String("V_MA_PRECIOS.PRECIO"),
                   Qt::CaseInsensitive);
    campos = campos.trimmed();
  }
  if (q.texto.isEmpty())
    return Top(q, campos) + QStringLiteral(" FROM ") + q.tablaLlamador +
           QStringLiteral("  with(nolock) ") + join +
           (q.filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + q.filtro);
  if (porCodigo) busqueda = QStringLiteral("IdArticulo");
  // Changes only the caller's text; the pattern below is built from q.texto, copied earlier by
  // PreparaConsulta.
  if (q.like && !porCodigo) TextoBuscado.replace(QLatin1Char(' '), QLatin1Char('%'));
  const QString patron =
      q.like ? consultas::PatronContiene(q.texto) : consultas::PatronComienzaLiteral(q.texto);
  return Top(q, campos) + QStringLiteral(" FROM ") + q.tablaLlamador +
         (q.like ? QStringLiteral(" with(nolock)  ") : QStringLiteral("  with(nolock) ")) + join +
         QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE ") +
         consultas::LiteralLike(patron) + Y(q.filtro);
}

// A branch of the general shape: columns of the mask, FROM part with and without a text.
struct Rama {
  const char* devuelto;
  QString mascaraDe;
  // Ends in WHERE, since General puts the LIKE straight after it; desdeSinTexto stops before it
  // and leaves the WHERE to Donde.
  QString desdeConTexto;
  QString desdeSinTexto;
  QString sinCampos;  // the message's table; empty: the defaults below replace "*"
  QString camposDefecto;
  QString busquedaDefecto;
};

// termina tells the caller to show no dialog: the mask's columns were refused, or no columns are
// left to ask for after the defaults.
QString General(Consulta& q, const Rama& r, bool& termina) {
  Lib_ClsCons3& c = gConsulta();
  c.CampoDevuelto = QLatin1String(r.devuelto);
  QString campos, busqueda;
  if (!Columnas(r.mascaraDe, q.tabla, campos, busqueda)) {
    termina = true;
    return QString();
  }
  // Comes before the "*" test, so a branch with default columns never reaches the message.
  if (!r.camposDefecto.isEmpty() && (campos.trimmed().isEmpty() || campos == QLatin1String("*")))
    campos = r.camposDefecto;
  if (!r.busquedaDefecto.isEmpty() && busqueda.isEmpty()) busqueda = r.busquedaDefecto;
  if (campos == QLatin1String("*")) {
    SinCampos(r.sinCampos);
    termina = true;
    return QString();
  }
  if (q.texto.isEmpty()) return Top(q, campos) + r.desdeSinTexto + Donde(q.filtro);
  return Top(q, campos) + r.desdeConTexto + Like(busqueda, q.texto) + Y(q.filtro);
}

// The statement of the customers' list: by name or by document number.
QString Clientes(Consulta& q, bool& termina) {
  // The condition is added to any filter, unlike the suppliers in Otras, where it is used only
  // when there is none.
  q.filtro = q.filtro.trimmed().isEmpty() ? QStringLiteral("Dada_De_Baja = 0")
                                          : q.filtro + QStringLiteral(" and Dada_De_Baja = 0");
  gConsulta().CampoDevuelto = QStringLiteral("CODIGO");
  const QString& t = q.tabla;
  QString campos, busqueda;
  // The mask is VT_CLIENTES for both customer tables, but its columns are checked against the
  // table really read.
  if (!Columnas(QStringLiteral("VT_CLIENTES"), t, campos, busqueda)) {
    termina = true;
    return QString();
  }
  // Unlike General, a mask without columns does not end the lookup: after the message every column
  // of VT_CLIENTES is listed, without text or filter.
  if (campos == QLatin1String("*")) {
    SinCampos(QStringLiteral("Clientes"));
    return Top(q, QStringLiteral("*")) + QStringLiteral(" FROM VT_CLIENTES  with(nolock) ");
  }
  if (q.texto.isEmpty())
    return Top(q, campos) + QStringLiteral(" FROM ") + t + QStringLiteral(" with(nolock)  ") +
           Donde(q.filtro);
  // The parentheses hold the two LIKEs together; without them the filter after AND would bind to
  // the document number alone.
  return Top(q, campos) + QStringLiteral(" FROM ") + t + QStringLiteral(" with(nolock)  WHERE (") +
         Like(busqueda, q.texto) + QStringLiteral(" OR ") +
         Like(QStringLiteral("NUMERO_DOCUMENTO"), q.texto) + QStringLiteral(") ") + Y(q.filtro);
}

QString Destinatarios(const Consulta& q) {
  gConsulta().CampoDevuelto = QStringLiteral("ID");
  // Devuelve cuts Id by position, so the order of these three parts must stay. No mask columns and
  // no top limit are used here.
  const QString cabeza = QStringLiteral(
      "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From "
      "ma_destinatarios ");
  return q.texto.isEmpty() ? cabeza + Donde(q.filtro)
                           : cabeza + QStringLiteral("WHERE ") +
                                 Like(QStringLiteral("Nombre"), q.texto) + Y(q.filtro);
}

// The general shape's branch of each table; any other table is read as it is.
Rama RamaDe(const QString& t) {
  const QString desde = QStringLiteral(" FROM ") + t;
  // fija names its table itself, for the mask and for FROM; propia below uses t as it came.
  const auto fija = [](const char* devuelto, const char* tabla, const char* mensaje,
                       QString camposDefecto = {}, QString busquedaDefecto = {}) {
    const QString desdeTabla =
        QStringLiteral(" FROM ") + QLatin1String(tabla) + QStringLiteral("  with(nolock) ");
    return Rama{devuelto,       QLatin1String(tabla),   desdeTabla + QStringLiteral("WHERE "),
                desdeTabla,     QLatin1String(mensaje), camposDefecto,
                busquedaDefecto};
  };
  const auto propia = [&](const char* devuelto, const QString& mensaje, const char* conTexto,
                          const char* sinTexto, QString camposDefecto = {},
                          QString busquedaDefecto = {}) {
    return Rama{devuelto,
                t,
                desde + QLatin1String(conTexto),
                desde + QLatin1String(sinTexto),
                mensaje,
                camposDefecto,
                busquedaDefecto};
  };
  if (Es(t, "VT_PROVEEDORES")) return fija("CODIGO", "VT_PROVEEDORES", "Proveedores");
  if (Es(t, "MA_CONTACTOS")) return fija("idContacto", "MA_CONTACTOS", "Contactos");
  if (Es(t, "MA_CUENTAS"))
    return propia("CODIGO", QStringLiteral("Cuentas"), "  with(nolock)   WHERE ",
                  "  with(nolock) ");
  if (Es(t, "VT_MAPINFO_CALLES"))
    return propia("STREET", QStringLiteral("Calles"), "  with(nolock)   WHERE ", "  with(nolock) ",
                  QStringLiteral(" STREET "), QStringLiteral(" STREET "));
  if (Es(t, "MAPINFO_LOCALIDADES"))
    return propia("LOCALIDAD", QStringLiteral("Localidades"), "  with(nolock)   WHERE ",
                  "  with(nolock) ", QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal"),
                  QStringLiteral(" LOCALIDAD "));
  if (Es(t, "V_MA_EMAIL"))
    return fija("EVENTO", "V_MA_EMAIL", "E-MAIL", QStringLiteral("Evento"),
                QStringLiteral("Evento"));
  // The leading comma adds id after the mask's columns, so that the second returned field exists
  // in the result.
  if (Es(t, "V_MV_TROPA"))
    return Rama{"DTE",
                QStringLiteral("V_MV_TROPA"),
                QStringLiteral(", id FROM ") + t + QStringLiteral("  with(nolock) WHERE "),
                QStringLiteral(",id FROM ") + t + QStringLiteral("  with(nolock) "),
                QStringLiteral("Tropas"),
                {},
                QStringLiteral("DTe")};
  if (Es(t, "V_TA_TECNICOS"))
    return propia("IDTECNICO", QStringLiteral("Tecnicos"), " with(nolock)    WHERE ",
                  " with(nolock)  ");
  return propia("", t.trimmed(), " with(nolock)    WHERE ", " with(nolock)  ");
}

// The statement of every other table, through the general shape.
QString Otras(Consulta& q, QStringList*& cmps, bool& termina) {
  const QString& t = q.tabla;
  if (Es(t, "VT_PROVEEDORES") && q.filtro.trimmed().isEmpty())
    q.filtro = QStringLiteral("Dada_De_Baja = 0");
  const Rama r = RamaDe(t);
  if (Es(t, "V_MV_TROPA")) {
    Lib_ClsCons3& c = gConsulta();
    // The order matters: Devuelve takes the second value, id, for Auxiliar1.
    c.CmpsDevueltos << QStringLiteral("DTE") << QStringLiteral("id");
    cmps = &c.CmpsDevueltos;
  }
  // For the troops this call serves for its checks, its message and CampoDevuelto; the statement
  // is then built again below on DTe, whatever search column the mask names.
  QString sentencia = General(q, r, termina);
  if (!Es(t, "V_MV_TROPA") || termina) return sentencia;
  // The search column of the troops is always DTe.
  QString campos, busqueda;
  ObtieneCamposMascara(r.mascaraDe, campos, busqueda);
  return q.texto.isEmpty() ? Top(q, campos) + r.desdeSinTexto + Donde(q.filtro)
                           : Top(q, campos) + r.desdeConTexto +
                                 Like(QStringLiteral("DTe"), q.texto) + Y(q.filtro);
}

// The chosen value back to the caller; an addressee's id is cut at its fixed positions before
// any trimming.
void Devuelve(const Consulta& q, QString& ValorElegido, QString& Auxiliar1, QString& Auxiliar2,
              QString& Auxiliar3) {
  const Lib_ClsCons3& c = gConsulta();
  const QString elegido = c.ValorDevuelto;
  if (Es(q.tabla, "MA_DESTINATARIOS")) {
    // Nothing chosen: the Auxiliar arguments keep what the caller had in them.
    if (elegido.trimmed().isEmpty()) return;
    // Padding to 26 makes every cut fall inside the text: positions 0 to 3 go to Auxiliar3, 4 to
    // 19 to ValorElegido and 20 to 25 to Auxiliar1. A short id leaves the last ones empty.
    const QString id = elegido.leftJustified(26, QLatin1Char(' '));
    ValorElegido = id.mid(4, 16).trimmed();
    Auxiliar1 = id.mid(20, 6).trimmed();
    Auxiliar3 = id.left(4).trimmed();
    Auxiliar2.clear();
    return;
  }
  ValorElegido = elegido.trimmed();
  if (Es(q.tabla, "V_MV_TROPA") && !ValorElegido.isEmpty() && c.Valores && c.Valores->size() > 1)
    Auxiliar1 = c.Valores->at(1);
}

Consulta PreparaConsulta(const QString& llamador, QString& TextoBuscado, const QString& Filtro) {
  Consulta q;
  q.tablaLlamador = llamador;
  q.tabla = Es(llamador, "STK_MA_ARTICULOS") ? QStringLiteral("V_MA_ARTICULOS") : llamador;
  q.imagen = Es(Cfg(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral("DATOS")), "SI");
  q.n = LimiteConsulta();
  q.like = Es(Cfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("DATOS")), "SI");
  // A text equal to the customers' or suppliers' title counts as no search; it is cleared for the
  // caller too, before q.texto is taken from it.
  const auto esTitulo = [&](const QString& titulo) {
    return !titulo.isEmpty() && TextoBuscado.compare(titulo, Qt::CaseInsensitive) == 0;
  };
  if (esTitulo(gTituloClientes) || esTitulo(gTituloProveedores)) TextoBuscado.clear();
  q.texto = TextoBuscado.trimmed();
  q.filtro = Filtro;
  return q;
}

}  // namespace

void SubConsultaLike(QString& Tabla, QString& TextoBuscado, QString& ValorElegido, bool PorCodigo,
                     QString& Filtro, QString& Auxiliar1, QString& Auxiliar2, QString& Auxiliar3) {
  // Emptied first, so a refused mask, an error or a cancelled dialog leaves no earlier choice
  // behind.
  ValorElegido.clear();
  const QString llamador = Tabla;
  vb::RunStep(
      [&] {
        Lib_ClsCons3& c = gConsulta();
        // Built inside the step from the caller's untouched name and filter, so a repeated step
        // does not add the mask's condition twice.
        Consulta q = PreparaConsulta(llamador, TextoBuscado, Filtro);
        if (!CondicionMascara(q)) return;

        QString sentencia;
        QStringList* cmps = nullptr;
        bool termina = false;
        const QString& t = q.tabla;
        if (Es(t, "V_MA_ARTICULOS")) {
          if (gExigeClaveConsultaLike && q.texto.isEmpty()) {
            dialogs::MsgBox(
                QStringLiteral("Atencion, por la gran cantidad de Articulos existentes al "
                               "consultar se debe ingresar al menos parte de la clave..."),
                dialogs::vbQuestion + dialogs::vbOKOnly, QStringLiteral("Aviso al Operador"));
            return;
          }
          sentencia = Articulos(q, TextoBuscado, PorCodigo, Filtro);
          termina = sentencia.isEmpty();
          cmps = &c.CmpsDevueltos;
        } else if (Es(t, "VT_CLIENTES") || Es(t, "VT_CLIENTESvs")) {
          sentencia = Clientes(q, termina);
          if (termina) return;
        } else if (Es(t, "MA_DESTINATARIOS")) {
          sentencia = Destinatarios(q);
          cmps = &c.CmpsDevueltos;
        } else {
          sentencia = Otras(q, cmps, termina);
        }
        // gConsulta() is shared between lookups, so the fields Otras may have added are removed
        // before leaving; otherwise the next lookup would find them.
        if (termina || sentencia.isEmpty()) {
          c.CmpsDevueltos.clear();
          return;
        }
        c.ConsultaSearch(sentencia, cmps);
        Devuelve(q, ValorElegido, Auxiliar1, Auxiliar2, Auxiliar3);
      },
      [&](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("SubConsultaLike")));
      });
  Tabla = llamador;
}
