/*
 * Loads an account's pending charges, lets the amount to apply of each be lowered, and publishes
 * the ticked ones. CargarDatos fills Filas, CambiaImporte edits one row in memory, and Acepta
 * copies the result to the global gCargosAAplicar. Nothing here writes to the database.
 */
#include "voucher/extras/CargosReales.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "stock/LiteralStock.h"
#include "ui/common/Formatos.h"

namespace vextras {

QVector<CargoAAplicar> gCargosAAplicar;

namespace {

QString Muestra(vb::Currency importe) {
  return gUtiles().RellenaIzquierda(FmtMoneda(importe.toString(), -1, false, 0), 15);
}

QString Valor(ado::Recordset& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs.Fields(QString::fromLatin1(campo)));
}

}  // namespace

void CargosRealesDatos::CargarDatos() {
  Titulo = Cliente + QLatin1Char(' ') +
           gDB().DatosTabla(QStringLiteral("ma_cuentas"), Cliente, QStringLiteral("Descripcion"),
                            QStringLiteral("Codigo"), 8, QString(), true, false);
  vb::RunStep([&] { CargaFilas(); },
              [](int) {
                // Rethrows the exception in flight to sort it by type: the end of the program
                // passes through, an error already reported just leaves the step, and for the rest
                // the answer to the error box decides how to go on.
                try {
                  throw;
                } catch (const vb::EndOfProgram&) {
                  throw;
                } catch (const stock::ErrorInformado&) {
                  return vb::ErrorAnswer::Leave;  // the data layer has shown it
                } catch (...) {
                  return vb::AnswerOfBox(gUtiles().MuestraErrorProcedimiento(
                      ErrorActual(), QVariant(), QStringLiteral("CargarDatos")));
                }
              });
}

void CargosRealesDatos::CargaFilas() {
  Filas.clear();
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT * FROM V_MV_CARGOSAPLICADOS with(nolock) WHERE CUENTA = ") +
      stock::Texto(Cliente) + QStringLiteral(" AND (SALDO <> 0 OR SALDO IS NULL)"));
  for (; !rs->EOF(); rs->MoveNext()) {
    FilaCargo f;
    f.Key = QStringLiteral("D") + Valor(*rs, "id").trimmed();
    // A charge without a date still loads, with an empty date.
    f.Fecha = Valor(*rs, "fecha");
    f.Matricula = Valor(*rs, "Matricula");
    f.Concepto = Valor(*rs, "concepto");
    f.Observaciones = Valor(*rs, "Observaciones");
    // A null balance also counts as pending, and the charge's full amount then takes its place.
    const bool sinSaldo = vb::IsNull(rs->Fields(QStringLiteral("Saldo")).Value());
    f.Importe = gUtiles().ConvierteMoneda(Valor(*rs, sinSaldo ? "Importe" : "Saldo"));
    f.Texto = Muestra(f.Importe);
    Filas << f;
  }
}

bool CargosRealesDatos::CambiaImporte(int fila) {
  if (fila < 0 || fila >= Filas.size()) return false;
  FilaCargo& f = Filas[fila];
  const QString respuesta = dialogs::InputBox(
      QStringLiteral("Ingrese el Nuevo Importe debe ser Menor o Igual a ") + f.Texto,
      QStringLiteral("Control de Cargos Reales"), f.Texto);
  // Compared with the amount as shown, so that typing it back is allowed; what does not lower
  // the exact amount leaves it as it is.
  const vb::Currency nuevo = gUtiles().ConvierteMoneda(respuesta);
  const vb::Currency mostrado = gUtiles().ConvierteMoneda(f.Texto);
  if (nuevo > mostrado) {
    dialogs::MsgBox(QStringLiteral("El Importe debe ser menor o igual al Importe original"),
                    dialogs::vbCritical + dialogs::vbOKOnly, QStringLiteral("Cambio de Importe"));
    return false;
  }
  // With two decimals shown, an exact 10.456 appears as 10.46: typing 10.46 passes the check above
  // but is not below the exact amount, so the row keeps 10.456. Once lowered, the new amount is
  // the limit for the next change.
  if (nuevo <= vb::Currency() || nuevo >= f.Importe) return false;
  f.Importe = nuevo;
  f.Texto = Muestra(nuevo);
  return true;
}

void CargosRealesDatos::Acepta() const {
  // The list ends in one empty element throughout: each ticked row fills it and appends another.
  // Ids 7 and 9 give 7, 9, empty; with nothing ticked only the empty one remains.
  gCargosAAplicar = {CargoAAplicar{}};
  for (const FilaCargo& f : Filas) {
    if (!f.Marcada) continue;
    // Skips the "D" that CargaFilas put before the id, so "D41" becomes 41.
    gCargosAAplicar.back() = CargoAAplicar{f.Key.mid(1).toInt(), f.Importe};
    gCargosAAplicar << CargoAAplicar{};
  }
}

}  // namespace vextras
