/*
 * Sends one change of local rows to several databases in turn. Both public entry points end in
 * Replica, which has PreparaCambio turn the request into a single Cambio, reads the points of
 * sale, lets Destinos build a list of callables and runs each as its own step, counting the
 * outcomes. The callables share that Cambio by reference, so it must be complete before they run
 * and must outlive them. ValorDeLiteral and EsCampoSecreto serve the preparation: one parses the
 * key literals, the other tells which settings stay here.
 */
#include "exchange/ActualizaGEmpresas.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "exchange/CambioLocal.h"
#include "exchange/ColumnasGrupo.h"
#include "exchange/FallaDestino.h"
#include "exchange/ReplicaDestino.h"
#include "exchange/TablasGrupo.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConexiones.h"
#include "session/ModConfiguracion.h"
#include "session/ModInicio.h"
#include "ui/codelookup/ComandoPropio.h"

#include <functional>
#include <vector>

namespace exchange {

namespace {

struct PuntoVenta {
  QString codigo, descripcion, servidor, base, usuario, clave;
  bool excluido[4] = {false, false, false, false};  // articles, prices, accounts, tables
};

// Accepts 1, -1 (the COM form of true) and the word true in any letter case. Null and all other
// text, a 2 included, read as false, so an unset exclusion flag leaves the point of sale taking
// the table.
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
    // The row's own password is the fallback, used when the installation has none; both may be
    // empty, and the callable in Destinos then refuses the target.
    if (p.clave.isEmpty()) p.clave = campo("Password").toString();
    const char* flags[] = {"OL_ExceptoArticulos", "OL_ExceptoPrecios", "OL_ExceptoCuentas",
                           "OL_ExceptoTablas"};
    for (int i = 0; i < 4; ++i) p.excluido[i] = Verdadero(campo(flags[i]));
    r.push_back(p);
  }
  // Errors left on the shared local connection would be taken by a later Errors().Count() check
  // for its own failure.
  gDB().gCnn->Errors().Clear();
  return r;
}

// Settings go to each listed point of sale, as no flag covers them. A table that belongs to no
// group goes to none, and neither does a group value the switch does not know.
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

}  // namespace

// Tries quoted text, then Null, then a whole number, then a decimal. N'O''Brien' loses its N and
// outer quotes and gives O'Brien; '' gives an empty text; 12 gives an integer and 1.5 a double. On
// false, valor keeps what it held.
bool ValorDeLiteral(const QString& literal, QVariant& valor) {
  QString t = literal.trimmed();
  if (t.startsWith(QLatin1Char('N'), Qt::CaseInsensitive) && t.size() > 1 &&
      t.at(1) == QLatin1Char('\''))
    t = t.mid(1);
  if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
    // Doubled apostrophes are removed as pairs before looking for a single one: a''b passes, while
    // a'b still holds one and is refused.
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

// campo may be a column name or, as PreparaCambio uses it for TA_CONFIGURACION, the key of a
// setting. PIN must match whole, since a search inside the name would also catch OPINION. CLAVE
// counts as secret in MA_CLAVEPIN alone.
bool EsCampoSecreto(const QString& tabla, const QString& campo) {
  const QString c = campo.trimmed().toUpper();
  if (c.contains(QLatin1String("PASSWORD")) || c.contains(QLatin1String("PASSWD")) ||
      c.contains(QLatin1String("PWD")) || c.endsWith(QLatin1String("PASS")) ||
      c == QLatin1String("PIN") || c.contains(QLatin1String("CLAVEPIN")))
    return true;
  return c == QLatin1String("CLAVE") &&
         tabla.compare(QLatin1String("MA_CLAVEPIN"), Qt::CaseInsensitive) == 0;
}

namespace {

void Avisa(const QString& texto) {
  dialogs::MsgBox(texto, dialogs::vbExclamation, QStringLiteral("Atención"));
}

// The points of sale that take the table, then the group server when it replicates it.
std::vector<std::function<Resultado()>> Destinos(const QString& tabla,
                                                 const std::vector<PuntoVenta>& puntos,
                                                 const Cambio& cambio) {
  std::vector<std::function<Resultado()>> destinos;
  const GrupoTpv grupo = GrupoDeTabla(tabla);
  for (const PuntoVenta& p : puntos) {
    if (Excluye(p, grupo)) continue;
    // The point of sale is copied into the callable, because it runs after this loop has ended;
    // cambio is a reference to the caller's object.
    destinos.push_back([p, &cambio] {
      if (p.clave.isEmpty()) {
        Avisa(QStringLiteral("No hay una clave configurada para el Punto de ventas ") +
              p.descripcion + QStringLiteral(". No se replicaron los datos en su base."));
        return Resultado::Fallido;
      }
      // The connection call gets working copies, so the values in p are still the configured ones
      // for the message and for the replay below.
      QString srv = p.servidor, base = p.base, us = p.usuario, cl = p.clave, codigo = p.codigo,
              puerto;
      const QString nombre = QStringLiteral("Punto de ventas ") + p.descripcion;
      if (!ConexionBaseRemota(srv, base, us, cl, codigo, puerto, true)) {
        dialogs::MsgBox(TextoSinConexion(nombre, p.base, p.servidor, gDBRemota().gCnn->Errors()),
                        dialogs::vbInformation, QStringLiteral("Aviso al operador"));
        return Resultado::Fallido;
      }
      // This connection was a trial of whether the server answers. It is closed before the replay,
      // which receives the server's address through ObtieneIP.
      gDBRemota().CierraConexion();
      return ReplicaEnDestino(cambio, {ObtieneIP(p.servidor.trimmed()), p.base, p.usuario, p.clave,
                                       QStringLiteral("111"), nombre});
    });
  }
  if (EsTablaReplicable(tabla))
    destinos.push_back([&cambio] {
      return ReplicaEnDestino(
          cambio,
          {Cfg(QStringLiteral("GRP_Server")).trimmed(), Cfg(QStringLiteral("GRP_Base")).trimmed(),
           Cfg(QStringLiteral("GRP_User")).trimmed(), QString(),
           Cfg(QStringLiteral("GRP_Tipos")).trimmed(), QStringLiteral("servidor del grupo")});
    });
  return destinos;
}

// One road for a single row and for many: each target is reached once for the change.
InformeReplica Replica(QString& Tabla, int Accion, const QList<QStringList>& pedidos,
                       const QString& Filtro) {
  // With no requests the report goes back with zero counts and rechazado false, but the marker has
  // already been taken off the caller's Tabla.
  InformeReplica informe;
  Tabla = SinMarcaAdmin(Tabla);
  if (pedidos.isEmpty()) return informe;
  Cambio cambio;
  auto informa = [](int) {
    return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("ActualizaGEmpresas")));
  };
  // Stays false when PreparaCambio refuses or throws, and both cases end as rechazado. A request
  // naming nothing but secret settings is reported that way too.
  bool preparado = false;
  std::vector<PuntoVenta> puntos;
  // A fault here (a settings table without a column, say) is shown, never raised to the
  // caller that stored the row.
  vb::RunStep(
      [&] {
        preparado = PreparaCambio(Tabla, Accion, pedidos, Filtro, cambio);
        if (preparado) puntos = PuntosDeVenta();
      },
      informa);
  if (!preparado) {
    informe.rechazado = true;
    return informe;
  }
  const std::vector<std::function<Resultado()>> destinos = Destinos(Tabla, puntos, cambio);
  vb::RunSteps(
      0, static_cast<int>(destinos.size()) - 1,
      [&](int n) {
        // The counters move after the callable returns, so a run that throws adds to neither; the
        // fault goes to informa, and the targets already written keep their data.
        if (destinos[n]() == Resultado::Escrito)
          ++informe.destinos;
        else
          ++informe.fallidos;
      },
      informa);
  return informe;
}

}  // namespace

// The values are wrapped as one request, so an empty valores list still counts as a request and
// can go out on Filtro alone.
InformeReplica ActualizaGEmpresas(QString& Tabla, int Accion, const QStringList& valores,
                                  const QString& Filtro) {
  return Replica(Tabla, Accion, {valores}, Filtro);
}

// No filter is passed, so each entry must give at least one key value; a single entry without one
// makes PreparaCambio refuse the whole batch.
InformeReplica ActualizaGEmpresasLote(QString& Tabla, int Accion,
                                      const QList<QStringList>& claves) {
  return Replica(Tabla, Accion, claves, QString());
}

}  // namespace exchange
