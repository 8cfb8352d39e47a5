#include "exchange/ActualizaGEmpresas.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "exchange/ColumnasGrupo.h"
#include "exchange/ReplicaDestino.h"
#include "exchange/TablasGrupo.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConexiones.h"
#include "session/ModConfiguracion.h"
#include "session/ModInicio.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace exchange {

namespace {

struct PuntoVenta {
  QString codigo, descripcion, servidor, base, usuario, clave;
  bool excluido[4] = {false, false, false, false};  // articles, prices, accounts, tables
};

bool Verdadero(const QVariant& v) {
  if (v.isNull()) return false;
  const QString t = v.toString().trimmed();
  return t == QLatin1String("1") || t == QLatin1String("-1") ||
         t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

std::vector<PuntoVenta> PuntosDeVenta() {
  std::vector<PuntoVenta> r;
  ado::RecordsetPtr rs = EjecutaConValores(
      gDB().gCnn, QStringLiteral("SELECT * FROM V_TA_TPV WHERE INTERNET = 0 AND BAJA = 0 "
                                 "ORDER BY CODIGO"));
  for (; rs->State() == ado::adStateOpen && !rs->EOF(); rs->MoveNext()) {
    auto campo = [&](const char* n) { return rs->Fields(QString::fromLatin1(n)).Value(); };
    PuntoVenta p;
    p.codigo = campo("codigo").toString();
    p.descripcion = campo("Descripcion").toString();
    p.servidor = campo("Server").toString();
    p.base = campo("Dbname").toString();
    p.usuario = campo("Usuario").toString();
    // The installation's credential for this point of sale comes first.
    p.clave = AjusteInstalacion(ClaveInstalacionTpv(p.codigo));
    if (p.clave.isEmpty()) p.clave = campo("Password").toString();
    const char* flags[] = {"OL_ExceptoArticulos", "OL_ExceptoPrecios", "OL_ExceptoCuentas",
                           "OL_ExceptoTablas"};
    for (int i = 0; i < 4; ++i) p.excluido[i] = Verdadero(campo(flags[i]));
    r.push_back(p);
  }
  gDB().gCnn->Errors().Clear();
  return r;
}

bool Excluye(const PuntoVenta& p, GrupoTpv g) {
  switch (g) {
    case GrupoTpv::Articulos:
      return p.excluido[0];
    case GrupoTpv::Precios:
      return p.excluido[1];
    case GrupoTpv::Cuentas:
      return p.excluido[2];
    case GrupoTpv::Tablas:
      return p.excluido[3];
    case GrupoTpv::Configuracion:
      return false;
    case GrupoTpv::Ninguno:
      return true;
  }
  return true;
}

void Avisa(const QString& texto) {
  dialogs::MsgBox(texto, dialogs::vbExclamation, QStringLiteral("Atención"));
}

// The request as every target receives it; false (with a notice) when it must not go out.
bool PreparaCambio(const QString& tabla, int accion, const QStringList& valores,
                   const QString& filtro, Cambio& c) {
  static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!nombre.match(tabla).hasMatch()) {
    Avisa(QStringLiteral("No se replicó el cambio: el nombre de tabla ") + tabla +
          QStringLiteral(" no es válido."));
    return false;
  }
  c.tabla = tabla;
  c.accion = accion;
  c.filtro = filtro;
  const QStringList claves = ObtieneCamposClave(tabla).mid(0, 6);
  for (int n = 0; n < valores.size() && n < 6; ++n) {
    if (valores.at(n).isEmpty()) continue;
    QVariant v;
    if (n >= claves.size() || !ValorDeLiteral(valores.at(n), v)) {
      Avisa(QStringLiteral("No se replicó el cambio de ") + tabla + QStringLiteral(": la clave ") +
            valores.at(n) + QStringLiteral(" no es válida."));
      return false;
    }
    c.condicion.append({claves.at(n), v});
  }
  // Never a whole table: a change names its row.
  if (c.condicion.isEmpty() && filtro.trimmed().isEmpty()) {
    Avisa(QStringLiteral("No se replicó el cambio de ") + tabla +
          QStringLiteral(": falta la clave de la fila."));
    return false;
  }
  // Settings that hold a secret stay in this database.
  if (tabla.compare(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive) == 0)
    for (const auto& p : c.condicion)
      if (EsCampoSecreto(tabla, p.second.toString())) return false;
  const QStringList locales =
      VerificaCampos(tabla, gDB(), {}).split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString& k : claves)
    if (!locales.contains(QString(k).remove(QLatin1Char('[')).remove(QLatin1Char(']')),
                          Qt::CaseInsensitive)) {
      c.claves.clear();
      break;
    } else {
      c.claves << k;
    }
  if (accion != 1 && accion != 2) return true;
  QStringList lista;
  for (const QString& col : locales) lista << Identificador(col);
  QVariantList vw;
  const QString w = Condicion(c.condicion, filtro, vw);
  ado::RecordsetPtr rs =
      EjecutaConValores(gDB().gCnn,
                        QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) +
                            QStringLiteral(" FROM ") + Identificador(tabla) + w,
                        vw);
  if (gDB().gCnn->Errors().Count() > 0) {
    Avisa(QStringLiteral("Error en base de datos ") + gDB().gCnn->Errors().Item(0).Description());
    gDB().gCnn->Errors().Clear();
    return false;
  }
  for (; rs->State() == ado::adStateOpen && !rs->EOF(); rs->MoveNext()) {
    FilaLocal f;
    f.columnas = locales;
    for (const QString& col : locales) f.valores << rs->Fields(col).Value();
    c.filas << f;
  }
  if (c.filas.isEmpty()) {
    Avisa(QStringLiteral("No se replicó el cambio de ") + tabla +
          QStringLiteral(": la fila no está en la base local."));
    return false;
  }
  return true;
}

}  // namespace

bool ValorDeLiteral(const QString& literal, QVariant& valor) {
  QString t = literal.trimmed();
  if (t.startsWith(QLatin1Char('N'), Qt::CaseInsensitive) && t.size() > 1 &&
      t.at(1) == QLatin1Char('\''))
    t = t.mid(1);
  if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
    const QString dentro = t.mid(1, t.size() - 2);
    // An apostrophe alone inside would end the literal: that is no literal.
    if (QString(dentro).remove(QStringLiteral("''")).contains(QLatin1Char('\''))) return false;
    valor = QString(dentro).replace(QStringLiteral("''"), QStringLiteral("'"));
    return true;
  }
  if (t.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
    valor = QVariant();
    return true;
  }
  bool ok = false;
  const qlonglong entero = t.toLongLong(&ok);
  if (ok) {
    valor = entero;
    return true;
  }
  const double d = t.toDouble(&ok);
  if (ok) valor = d;
  return ok;
}

bool EsCampoSecreto(const QString& tabla, const QString& campo) {
  const QString c = campo.trimmed().toUpper();
  if (c.contains(QLatin1String("PASSWORD")) || c.contains(QLatin1String("PASSWD")) ||
      c.contains(QLatin1String("PWD")) || c.endsWith(QLatin1String("PASS")) ||
      c == QLatin1String("PIN") || c.contains(QLatin1String("CLAVEPIN")))
    return true;
  return c == QLatin1String("CLAVE") &&
         tabla.compare(QLatin1String("MA_CLAVEPIN"), Qt::CaseInsensitive) == 0;
}

InformeReplica ActualizaGEmpresas(QString& Tabla, int Accion, const QStringList& valores,
                                  const QString& Filtro) {
  InformeReplica informe;
  Tabla = SinMarcaAdmin(Tabla);
  Cambio cambio;
  auto informa = [](int) {
    return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("ActualizaGEmpresas")));
  };
  bool preparado = false;
  std::vector<PuntoVenta> puntos;
  // A fault here (a settings table without a column, say) is shown, never raised to the
  // caller that stored the row.
  vb::RunStep(
      [&] {
        preparado = PreparaCambio(Tabla, Accion, valores, Filtro, cambio);
        if (preparado) puntos = PuntosDeVenta();
      },
      informa);
  if (!preparado) {
    informe.rechazado = true;
    return informe;
  }
  std::vector<std::function<Resultado()>> destinos;
  const GrupoTpv grupo = GrupoDeTabla(Tabla);
  for (const PuntoVenta& p : puntos) {
    if (Excluye(p, grupo)) continue;
    destinos.push_back([p, &cambio] {
      if (p.clave.isEmpty()) {
        Avisa(QStringLiteral("No hay una clave configurada para el Punto de ventas ") +
              p.descripcion + QStringLiteral(". No se replicaron los datos en su base."));
        return Resultado::Fallido;
      }
      QString srv = p.servidor, base = p.base, us = p.usuario, cl = p.clave, codigo = p.codigo,
              puerto;
      if (!ConexionBaseRemota(srv, base, us, cl, codigo, puerto, true)) {
        dialogs::MsgBox(QStringLiteral("No se pudo conectar al Punto de ventas ") + p.descripcion,
                        dialogs::vbInformation, QStringLiteral("Aviso al operador"));
        return Resultado::Fallido;
      }
      vb::IgnoreErrors([] { gDBRemota().gCnn->Close(); });
      gDBRemota().gOpenFlag = false;
      return ReplicaEnDestino(cambio, {ObtieneIP(p.servidor.trimmed()), p.base, p.usuario, p.clave,
                                       QStringLiteral("111")});
    });
  }
  if (EsTablaReplicable(Tabla))
    destinos.push_back([&cambio] {
      return ReplicaEnDestino(cambio, {Cfg(QStringLiteral("GRP_Server")).trimmed(),
                                       Cfg(QStringLiteral("GRP_Base")).trimmed(),
                                       Cfg(QStringLiteral("GRP_User")).trimmed(), QString(),
                                       Cfg(QStringLiteral("GRP_Tipos")).trimmed()});
    });
  vb::RunSteps(
      0, static_cast<int>(destinos.size()) - 1,
      [&](int n) {
        if (destinos[n]() == Resultado::Escrito)
          ++informe.destinos;
        else
          ++informe.fallidos;
      },
      informa);
  return informe;
}

}  // namespace exchange
