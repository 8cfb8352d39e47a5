/*
 * Runs the picker's query as eleven numbered steps: empty the list, resolve the key, lay out the
 * columns, build the statement, open it and read its rows. A Corrida object carries the state from
 * step to step, and ConsultaCptes creates one for each call. Faults go through RespondeCorrida,
 * whose answer tells the step runner how to go on.
 */
#include "voucher/picker/ConsultaComprobantes.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModServidor.h"
#include "voucher/picker/FiltroConsulta.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vpick {

namespace {

// A column the result lacks and an invalid property value are passed over; any other fault
// is the standard box's to answer.
vb::ErrorAnswer RespondeCorrida() {
  // Rethrows the exception in flight to sort it by type, so it may be called only while one is
  // being handled; otherwise the bare throw ends the program. EndOfProgram is let through
  // unanswered.
  try {
    throw;
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (const vb::RuntimeError& e) {
    if (e.Number == 3265 || e.Number == 380) return vb::ErrorAnswer::Next;
    return vb::AnswerOfBox(gDB().TratamientoErrores(e, 18, QStringLiteral("ConsultarCptes")));
  } catch (const std::exception& e) {
    return vb::AnswerOfBox(
        gDB().TratamientoErrores(vb::RuntimeError(-1, QString::fromLocal8Bit(e.what())), 18,
                                 QStringLiteral("ConsultarCptes")));
  }
}

// Trimmed here because the rules of choice compare the whole value: "SI " would not count as "SI".
QString Ajuste(const QString& clave) { return Cfg(clave).trimmed(); }

// Holds references to the caller's arguments, so it must not outlive the call that made it.
class Corrida {
 public:
  Corrida(const EntradaConsulta& e, QString& filtro, ListaComprobantes& l, VistaConsulta& v)
      : e_(e), filtro_(filtro), lista_(l), vista_(v) {}

  ResultadoConsulta Ejecuta() {
    vb::RunSteps(
        1, 11, [this](int& n) { paso(n); }, [](int) { return RespondeCorrida(); });
    // Closes the result of a run that ended before step 11.
    if (rs_) gDB().CierraRecordset(rs_);
    return r_;
  }

 private:
  // The step number comes by reference and the runner advances from the value left in it: setting
  // 10 in step 7 or 9 skips the reading and goes on to step 11.
  void paso(int& n) {
    switch (n) {
      case 1:
        return lista_.Vacia(false);
      case 2:
        r_.tipo = ResuelveClave(e_.TC);
        return;
      case 3:
        // Emptied again because the argument depends on the type that step 2 has just resolved.
        return lista_.Vacia(EsUno(r_.tipo.tipo, {"OC"}));
      case 4:
        lista_.Encolumna(Columnas(r_.tipo.claveDiseno));
        return vista_.Encolumnar();
      case 5:
        return;  // the form's look is the window's
      case 6:
        busqueda_ = CondicionBusqueda(e_.nombre, e_.numero);
        return;
      case 7:
        if (!arma()) n = 10;  // on to the close
        return;
      case 8:
        return gDB().AbrirRecordset(r_.sentencia, rs_);
      case 9:
        // The order of the tests matters: the pointer first, then the state, since EOF cannot be
        // asked of a closed recordset.
        if (!rs_ || rs_->State() != ado::adStateOpen || rs_->EOF()) n = 10;
        return;
      case 10:
        return lee();
      case 11:
        if (rs_) gDB().CierraRecordset(rs_);
        return;
    }
  }

  // The filter checked and the statement built; false ends the run.
  bool arma() {
    const bool sinWhere = EsUno(r_.tipo.tipo, {"OC", "FP"}) || r_.tipo.modo == Modo::Transporte;
    QString motivo;
    const std::optional<FiltroConsulta> f = FiltroConsulta::Lee(filtro_, sinWhere, &motivo);
    if (!f) {
      r_.filtroInvalido = true;
      dialogs::MsgBox(QStringLiteral("El filtro de la consulta de comprobantes no es válido (") +
                          motivo + QStringLiteral("). No se listan comprobantes."),
                      dialogs::vbExclamation, QStringLiteral("Aviso al operador"));
      return false;
    }
    // Reached only with an accepted filter, so a refused one is not written back to the caller.
    if (sinWhere) filtro_ = f->Sql();
    r_.eleccion = EligeSentencia(r_.tipo, !f->Vacio(), Ajuste);
    PiezasSentencia p;
    p.tipo = gUtiles().FormateaCodigo(r_.tipo.tipo.trimmed(), 4);
    p.busqueda = busqueda_;
    p.filtro = f->Sql();
    // Statements 15 to 18 belong to rules 16 to 19, the pending "PR" ones, and the server's date
    // is asked for them alone. Renumbering the statements means moving this range as well.
    if (r_.eleccion.sentencia >= 15 && r_.eleccion.sentencia <= 18)
      p.vigencia = CondicionVigencia(Ajuste(QStringLiteral("VigenciaPresupuestos")),
                                     ObtieneFechaServidor().date());
    r_.sentencia = ArmaSentencia(r_.eleccion.sentencia, p);
    return true;
  }

  // One step per row: a retry fills the row again, ignore goes on with the next one.
  void lee() {
    LectorFilas lector(r_.tipo, *rs_);
    QElapsedTimer cedido;
    cedido.start();
    bool deja = false;
    while (!rs_->EOF() && !deja) {
      vb::RunStep(
          [&] {
            // A new row for each attempt, added once it is completely filled, so a fault halfway
            // leaves no partial row in the list.
            FilaComprobante fila;
            if (lector.Llena(fila)) lista_.Agrega(std::move(fila));
          },
          [&](int) {
            const vb::ErrorAnswer a = RespondeCorrida();
            // The answer ends just this one step, so the flag carries Leave out to the loop.
            deja = a == vb::ErrorAnswer::Leave;
            return a;
          });
      if (deja) break;
      // Outside the guarded step, so that a retry stays on the same record and an ignored fault
      // still moves past it.
      rs_->MoveNext();
      // the window repaints while a long result is read, without paying for it on every row
      if (cedido.elapsed() >= 40) {
        vista_.FilasNuevas();
        cedido.restart();
      }
    }
    // Shows the rows added since the last repaint, also when the loop was left early.
    vista_.FilasNuevas();
  }

  const EntradaConsulta& e_;
  QString& filtro_;
  ListaComprobantes& lista_;
  VistaConsulta& vista_;
  ResultadoConsulta r_;
  QString busqueda_;
  ado::RecordsetPtr rs_;
};

}  // namespace

ResultadoConsulta ConsultaCptes(const EntradaConsulta& e, QString& Filtro, ListaComprobantes& lista,
                                VistaConsulta& vista) {
  return Corrida(e, Filtro, lista, vista).Ejecuta();
}

}  // namespace vpick
