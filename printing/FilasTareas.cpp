// The tasks section of a voucher, or the diary of one task.

#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/Dll_Utiles.h"
#include "platform/vb/StepRunner.h"
#include "printing/UtilesImpresion.h"
#include "ui/common/Formatos.h"

namespace impresion {

namespace {

// Writes a voucher's tasks as "TA" rows under a title that speaks of work to do for types PR and
// OT, and of work done for the others. AgregaFilasTareas reads the tasks, narrowed to idTarea_
// when that is set; if that one task gives no row, it hands over to AgregaFilasDiarios, which
// lists the task's diary entries instead. Both leave the time blank for an OT voucher when
// noMostrarImportesOT_ is set.
QString TituloTareas(const QString& tc) {
  return EsUno(tc.trimmed(), {"PR", "OT"}) ? QStringLiteral("Detalles de Tareas a Realizar")
                                           : QStringLiteral("Detalles de Tareas Realizadas");
}

// A time that is no number leaves the column empty; the row is written all the same.
QString Tiempo(const QString& minutos) {
  try {
    return MinutosAHora(minutos);
  } catch (const vb::EndOfProgram&) {
    // Rethrown ahead of the catch-all, so that ending the program is not mistaken for an
    // unreadable time.
    throw;
  } catch (...) {
    return QString();
  }
}

QString Dinero(ado::Recordset& rs, const char* campo) {
  return FmtMoneda(gUtiles().ObtieneValorCampo(rs(QString::fromLatin1(campo))), -1, false, 0);
}

}  // namespace

void DatosImpresion::AgregaFilasTareas() {
  const Dll_Utiles& u = gUtiles();
  QString sql = QStringLiteral("SELECT * FROM V_MV_CPTETAREAS") + filtro();
  QVariantList valores = valoresFiltro();
  // The condition and its value are both added last, which keeps the values in the order of their
  // marks; ORDER BY can only follow after this.
  if (!idTarea_.isEmpty()) sql += QStringLiteral(" AND idtarea = ?"), valores << idTarea_;
  ado::RecordsetPtr rs =
      sql_.abre(QStringLiteral("AgregaFilasTareas"), sql + QStringLiteral(" ORDER BY ID"), valores);
  if (rs->State() != ado::adStateOpen) return;
  // Checked before the title is written, so a voucher without tasks gets no empty section, and the
  // diary path writes its title only once.
  if (rs->EOF()) {
    if (!idTarea_.isEmpty()) AgregaFilasDiarios();
    return;
  }
  AgregaTituloSeccion(TituloTareas(tc_));
  // Depends on the voucher alone, so it is worked out once. It puts six spaces in COLUMNA4 in
  // place of the converted time; the amount columns are filled either way.
  const bool sinTiempo = Es(tc_, "OT") && noMostrarImportesOT_;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString tarea = u.ObtieneValorCampo((*rs)(QStringLiteral("IDTAREA"))).trimmed();
    Columnas fila = clave(QStringLiteral("TA"));
    fila << qMakePair(QStringLiteral("COLUMNA1"), QVariant(tarea))
         << qMakePair(QStringLiteral("COLUMNA2"),
                      QVariant(u.ObtieneValorCampo((*rs)(QStringLiteral("Descripcion"))).trimmed()))
         << qMakePair(QStringLiteral("COLUMNA3"), QVariant(QStringLiteral(" ")))
         << qMakePair(
                QStringLiteral("COLUMNA4"),
                QVariant(sinTiempo ? QString(6, QLatin1Char(' '))
                                   : Tiempo(u.ObtieneValorCampo((*rs)(QStringLiteral("Horas"))))))
         << qMakePair(QStringLiteral("COLUMNA5"), QVariant(Dinero(*rs, "ValorHora")))
         << qMakePair(QStringLiteral("COLUMNA6"), QVariant(Dinero(*rs, "Total")))
         << qMakePair(QStringLiteral("COLUMNA7"), QVariant(Dinero(*rs, "valorHora_S_Iva")));
    // When the main row fails, its additional text is skipped too, so that text never stands
    // without its task.
    if (!inserta(QStringLiteral("AgregaFilasTareas"), fila)) continue;
    QString adicional = (*rs)(QStringLiteral("descripcionadicional")).Value().toString();
    // Only RTF text earns a second row; an empty or plain additional description is left out.
    if (!EsTextoRtf(adicional)) continue;
    Columnas segunda = clave(QStringLiteral("TA"));
    segunda << qMakePair(QStringLiteral("COLUMNA1"), QVariant(tarea))
            << qMakePair(QStringLiteral("COLUMNA2"), QVariant(QuitaAcentos(adicional)))
            << qMakePair(QStringLiteral("COLUMNA3"), QVariant(QString()));
    // The second row repeats the task's code but carries only text: its time and amounts are
    // already on the first row, so these columns get "0".
    for (const char* c : {"COLUMNA4", "COLUMNA5", "COLUMNA6", "COLUMNA7"})
      segunda << qMakePair(QString::fromLatin1(c), QVariant(QStringLiteral("0")));
    inserta(QStringLiteral("AgregaFilasTareas"), segunda);
  }
}

// Needs idTarea_ set, since the query always filters by it.
void DatosImpresion::AgregaFilasDiarios() {
  const Dll_Utiles& u = gUtiles();
  ado::RecordsetPtr rs = sql_.abre(QStringLiteral("AgregaFilasDiarios"),
                                   QStringLiteral("SELECT * FROM V_MV_DIARIOS") + filtro() +
                                       QStringLiteral(" AND idtarea = ? ORDER BY ID"),
                                   valoresFiltro() << idTarea_);
  // Written before the query's state is looked at, so the title appears even when the diary has no
  // entries or could not be read.
  AgregaTituloSeccion(TituloTareas(tc_));
  if (rs->State() != ado::adStateOpen) return;
  const bool sinTiempo = Es(tc_, "OT") && noMostrarImportesOT_;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString descripcion = u.ObtieneValorCampo((*rs)(QStringLiteral("Descripcion"))).trimmed();
    const QString observaciones = u.ObtieneValorCampo((*rs)(QStringLiteral("Observaciones")));
    // The cleaned text only decides whether there are observations; what gets printed is the text
    // as stored. With blank observations the result is the bare description, otherwise the RTF
    // opening, the description, a line break and the observations.
    const QString texto =
        u.DepuraTexto(observaciones.trimmed()).isEmpty()
            ? descripcion
            : kAperturaRtf + descripcion + QStringLiteral("\r\n ") + observaciones;
    // Laid out like a task's main row, but the time comes from Minutos instead of Horas.
    Columnas fila = clave(QStringLiteral("TA"));
    fila << qMakePair(QStringLiteral("COLUMNA1"),
                      QVariant(u.ObtieneValorCampo((*rs)(QStringLiteral("IDTAREA"))).trimmed()))
         << qMakePair(QStringLiteral("COLUMNA2"), QVariant(texto))
         << qMakePair(QStringLiteral("COLUMNA3"), QVariant(QStringLiteral(" ")))
         << qMakePair(
                QStringLiteral("COLUMNA4"),
                QVariant(sinTiempo
                             ? QString(6, QLatin1Char(' '))
                             : Tiempo(u.ObtieneValorCampo((*rs)(QStringLiteral("Minutos"))))));
    // No amounts are read from the diary, so the three amount columns get a fixed "0".
    for (const char* c : {"COLUMNA5", "COLUMNA6", "COLUMNA7"})
      fila << qMakePair(QString::fromLatin1(c), QVariant(QStringLiteral("0")));
    agrega(QStringLiteral("AgregaFilasDiarios"), fila);
  }
}

}  // namespace impresion
