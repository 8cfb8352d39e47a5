/*
 * Prints one saved voucher as a run of numbered steps that share their results through the members
 * of one object. Early steps classify the type and read printer and copy settings; middle ones
 * build the selection, the report names and the formulas; the last ones choose the destination and
 * render. A step relies on what lower numbers left behind, so their order matters. Steps can also
 * cut the run short: an accounting voucher ends it at once, while an order ticket jumps to the
 * closing value.
 */
#include "printing/ImprimirComprobante.h"

#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/printing/MotorInformes.h"
#include "platform/vb/Conversion.h"
#include "printing/ArchivoReporte.h"
#include "printing/ConsultaImpresion.h"
#include "printing/DatosComprobanteImpresion.h"
#include "printing/ImprimeEnComandera.h"
#include "printing/ImprimirComprobanteEstaciones.h"
#include "printing/ImprimirComprobanteFamilias.h"
#include "printing/NombreReporte.h"
#include "session/ModConfiguracion.h"

#include <QFileInfo>

namespace impresion {

namespace {

// Ignores case but not blanks: "FC  " does not match "FC", so a code that may carry padding has to
// be trimmed by the caller.
bool Es(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
bool EsUno(const QString& a, std::initializer_list<const char*> lista) {
  for (const char* b : lista)
    if (Es(a, b)) return true;
  return false;
}

// A selection term's value for the engine's formula language: apostrophes doubled.
QString Valor(const QString& v) { return QString(v).replace(u'\'', QLatin1String("''")); }

// A formula made only of blanks counts as empty, so AND is not put in front of the first term.
void AgregaTermino(QString& formula, const QString& termino) {
  if (!formula.trimmed().isEmpty()) formula += QStringLiteral(" AND ");
  formula += termino;
}

// Only asks whether a row exists: a code that V_TA_CPTE does not list under that system gives
// false.
bool TipoDeSistema(const QString& tc, const char* sistema) {
  return !AbreConsulta(
              QStringLiteral("SELECT CODIGO FROM V_TA_CPTE WHERE CODIGO = ? AND SISTEMA = ?"),
              {tc, QLatin1String(sistema)})
              ->EOF();
}

// A report definition exists where the engine will look for it.
bool ExisteFormulario(const QString& archivo) {
  return !printing::ArchivoDefinicion(archivo, CarpetaPrograma()).isEmpty();
}

// The state of one run. It keeps references to the caller's sort order, selection, destination and
// accounting flag, so what the steps change there is seen by the caller, and the object must not
// outlive the call that built it.
class Impresion {
 public:
  Impresion(const QString& tc, const QString& id, const QString& complemento, const QString& codigo,
            QStringList& orden, QString& seleccion, const QStringList& extra, int& destino,
            bool omiteNumero, const QString& fecha, const QString& formulario, bool& contable,
            bool unaCopia)
      : tc_(tc),
        id_(id),
        complemento_(complemento),
        codigo_(codigo),
        archivoReporte_(codigo),
        orden_(orden),
        seleccion_(seleccion),
        extra_(extra),
        destino_(destino),
        omiteNumero_(omiteNumero),
        fecha_(fecha),
        formulario_(formulario),
        contable_(contable),
        unaCopia_(unaCopia) {}

  bool corre();

 private:
  void paso(int& n);
  void fijaImpresora();
  void copias();
  void unica();
  void imprime(const QString& archivo, const QStringList& formulas,
               const QStringList& subreportes = {});
  bool falta(const QString& archivo);
  void comanda();

  printing::MotorImpresion& motor_ = printing::gMotorImpresion();
  QString tc_, id_, complemento_, codigo_, archivoReporte_;
  QStringList& orden_;
  QString& seleccion_;
  const QStringList& extra_;
  int& destino_;
  bool omiteNumero_;
  QString fecha_, formulario_;
  bool& contable_;
  bool unaCopia_;
  // One file per copy, the fourth also serving any later copy. It starts with four empty names so
  // that copias can index it before a step has filled it.
  QStringList archivos_ = QStringList(4);
  QString letra_, impresora_, destinoDefault_;
  int cantCopias_ = 0, cantLineas_ = 0;
  // rendido_ turns true only when a report went through the engine or the ledger entries were
  // shown; an order ticket leaves it false.
  bool electronico_ = false, tipoStock_ = false, informePropio_ = false, rendido_ = false;
  EncabezadoEmpresa empresa_;
};

constexpr int kCierre = 18;

// Does step n. The runner goes on from the value left in n, so kCierre - 1 makes the closing step
// the next one and kCierre + 1 leaves nothing to run.
void Impresion::paso(int& n) {
  switch (n) {
    case 2:
      // A flag the caller already set is kept. NCPE and RN count as accounting even when V_TA_CPTE
      // does not list them so.
      if (!contable_) contable_ = TipoDeSistema(tc_, "CONTABLE") || EsUno(tc_, {"NCPE", "RN"});
      break;
    case 3:
      tipoStock_ = TipoDeSistema(tc_, "STOCK");
      // The load report reads the stock rows, where an issue's quantities are negative and no
      // company header goes; a type with its own report prints that one over the print rows.
      informePropio_ = tipoStock_ && TieneInformePropioStock(tc_, id_.mid(12, 1));
      break;
    case 4:
      if (contable_) {
        // Here the form name does not choose a report file; it only selects the entries with cost
        // centres.
        ImprimeAsientosComprobante(tc_, id_, fecha_,
                                   Es(formulario_, "Asientos con Centro de Costo"));
        rendido_ = true;
        n = kCierre + 1;  // nothing else, not even the closing value
      }
      break;
    case 5:
      // Its own report carries the company header the stock window's print has.
      empresa_ =
          informePropio_
              ? ArmaEncabezadoEmpresa(tc_, id_, QStringLiteral("STK5"), contable_, false, extra_)
              : ArmaEncabezadoEmpresa(tc_, id_, codigo_, contable_, tipoStock_, extra_);
      break;
    case 6: {
      // The letter is the thirteenth character: "000100001234A" gives "A", and a shorter
      // identifier gives an empty letter. Leading blanks in the identifier count as positions.
      letra_ = id_.mid(12, 1);
      QString usuario;
      // PEC is looked up as PE and so takes the printer, copies and default destination set for
      // PE.
      ObtieneImpresoraComprobante(Es(tc_, "PEC") ? QStringLiteral("PE") : tc_, letra_, impresora_,
                                  cantCopias_, cantLineas_, destinoDefault_, usuario);
      break;
    }
    case 7:
      if (!AbreConsulta(QStringLiteral("SELECT TC FROM V_MV_CPTE_ELECTRONICOS WHERE TC = ? AND "
                                       "IDCOMPROBANTE = ?"),
                        {tc_, id_})
               ->EOF()) {
        // For an electronic voucher this setting replaces the count read in step 6, and 0 becomes
        // 1.
        cantCopias_ =
            vb::CInt(gUtiles().ConvierteMoneda(Cfg(QStringLiteral("copias_efactura"))).toVariant());
        if (cantCopias_ == 0) cantCopias_ = 1;
        electronico_ = true;
      }
      break;
    case 8:
      // Has to come after steps 6 and 7, which would otherwise overwrite the single copy the
      // caller asked for.
      if (unaCopia_) cantCopias_ = 1;
      break;
    case 9:
      // What is set here survives step 10: TieneInformePropioStock is false for the types of the
      // family table, so AplicaFamilia finds nothing to apply to a type with its own report.
      if (informePropio_) {
        EstadoFamilia e{
            tc_,          id_,      complemento_, codigo_,    letra_,          destinoDefault_,
            omiteNumero_, destino_, orden_,       seleccion_, archivoReporte_, archivos_};
        AplicaInformePropioStock(e);
      } else if (tipoStock_) {
        AgregaTermino(seleccion_, QStringLiteral(" {ZX_ALMACEN.TC} = '") + Valor(tc_) + u'\'');
        if (!omiteNumero_)
          AgregaTermino(seleccion_, QStringLiteral("{ZX_ALMACEN.IDCOMPROBANTE} = '") +
                                        Valor(id_.trimmed()) + QStringLiteral("' "));
        // The first sort field is blanked next, so an empty list raises error 9 instead of being
        // written out of range.
        if (orden_.isEmpty())
          throw vb::RuntimeError(9, QStringLiteral("Subíndice fuera del intervalo"));
        orden_[0] = QString();
        archivoReporte_ = NombreReporte(QStringLiteral("STK5"), QString(), &archivos_);
      }
      break;
    case 10:
      // These two types are named by type and letter, such as "STK5-X", in place of the name from
      // step 9, unless that name is STK5CLIENTE.
      if (EsUno(tc_.trimmed(), {"STK5", "STK7"})) {
        if (!Es(archivoReporte_, "STK5CLIENTE"))
          archivoReporte_ = NombreReporte(tc_ + u'-' + letra_, QString(), &archivos_);
      } else {
        EstadoFamilia e{
            tc_,          id_,      complemento_, codigo_,    letra_,          destinoDefault_,
            omiteNumero_, destino_, orden_,       seleccion_, archivoReporte_, archivos_};
        AplicaFamilia(e);
      }
      break;
    case 11:
      // Added as every formula of the list: into its last entry, which stays the empty one.
      if (EsUno(tc_, {"FC", "FP"})) {
        // The footer takes the place of the empty last entry and a new empty one is added, so the
        // list still ends as its users expect. It must be done before step 12 hands the list to
        // the engine.
        empresa_.formulas.last() = FormulaPieDePagina(tc_, id_);
        empresa_.formulas << QString();
      }
      break;
    case 12:
      motor_.AsignaFormulas(empresa_.formulas, 0);
      break;
    case 13:
      // The configured default counts only when the caller passed -1. "Ninguno" goes to the
      // screen, and a default not named here, such as "Selectivo", ends as 0.
      if (destino_ == -1) {
        if (Es(destinoDefault_, "Pantalla") || Es(destinoDefault_, "Ninguno"))
          destino_ = motor_.DestinoPantalla();
        else if (Es(destinoDefault_, "Impresora"))
          destino_ = motor_.DestinoImpresora();
        else if (Es(destinoDefault_, "E-M@ail"))
          destino_ = motor_.DestinoEmail();
      }
      if (destino_ == -1) destino_ = 0;
      motor_.SetDestinoSalida(destino_);
      break;
    case 14:
      if (motor_.DestinoSalida() == motor_.DestinoImpresora()) fijaImpresora();
      break;
    case 15:
      // With a count of 0 the loop in copias would print nothing.
      if (cantCopias_ == 0) cantCopias_ = 1;
      break;
    case 16:
      // Neither destination renders a report: the closing step comes next and rendido_ stays
      // false, so the caller is told that nothing was printed.
      if (Es(destinoDefault_, "Selectivo") || Es(destinoDefault_, "Controlador Fiscal:")) {
        n = kCierre - 1;
      } else if (destinoDefault_.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
        comanda();
        n = kCierre - 1;
      }
      break;
    case 17:
      if (formulario_.trimmed().isEmpty() || Es(formulario_.trimmed(), "Todos"))
        copias();
      else
        unica();
      break;
    case kCierre:
      motor_.ValorCierre(30);
      break;
    default:
      break;
  }
}

// Points the engine at the configured "name|detail" printer. Only the first bar separates:
// "Caja|A4|2" gives "Caja" and "A4|2". A blank setting passes an empty name and detail, while a
// text with no bar raises error 5 before the engine is touched.
void Impresion::fijaImpresora() {
  QString nombre, detalle;
  if (!impresora_.trimmed().isEmpty()) {
    if (!impresora_.contains(u'|'))
      throw vb::RuntimeError(5, QStringLiteral("La impresora configurada no tiene el formato "
                                               "nombre|detalle: ") +
                                    impresora_);
    nombre = impresora_.section(u'|', 0, 0).trimmed();
    detalle = impresora_.section(u'|', 1).trimmed();
  }
  motor_.FijaImpresora(nombre);
  motor_.AsignaImpresora(nombre);
  motor_.AsignaDatoImpresora(detalle);
}

// Types that begin with PE are sent as plain PE and the rest of the code becomes a flag: PECO is
// kitchen only, PEBA and PEBR are bar only, PEC is neither.
void Impresion::comanda() {
  // The order ticket replaces the report: nothing is rendered for a mail.
  if (tc_.left(2).compare(QLatin1String("PE"), Qt::CaseInsensitive) != 0)
    ImprimeEnComandera(tc_, id_, destinoDefault_, false, false);
  else
    ImprimeEnComandera(QStringLiteral("PE"), id_, destinoDefault_, Es(tc_, "PECO"),
                       EsUno(tc_, {"PEBA", "PEBR"}));
}

void Impresion::imprime(const QString& archivo, const QStringList& formulas,
                        const QStringList& subreportes) {
  // The engine reads through the program's open connection: no connection text (no password).
  motor_.ImprimeReporte(archivo, orden_, seleccion_, QString(), formulas, subreportes);
  // Not reached when the engine call throws, so a failed print does not count as rendered.
  rendido_ = true;
}

// Tells the operator about a missing definition and returns true; the caller then skips that
// print.
bool Impresion::falta(const QString& archivo) {
  if (ExisteFormulario(archivo)) return false;
  dialogs::MsgBox(QStringLiteral("No se encuentra el Formulario ") + archivo,
                  dialogs::vbInformation, QStringLiteral("Atencion"));
  return true;
}

// Chooses formulas and subreports by type for each copy. Copies beyond the fourth reuse the fourth
// file, and from the third on the label is TRIPLICADO: copy 5 prints the fourth file as
// TRIPLICADO. A missing file skips that copy only.
void Impresion::copias() {
  // The previous copy's file. On the screen a copy with the same file is not shown again; at other
  // destinations it is still printed.
  QString anterior;
  for (int k = 1; k <= cantCopias_; ++k) {
    // Repeated for each copy because the station prints of an NP leave the engine on a station's
    // printer.
    if (motor_.DestinoSalida() == motor_.DestinoImpresora()) fijaImpresora();
    const QString archivo = archivos_.at(std::min(k, 4) - 1);
    const QString etiqueta = k == 1   ? QStringLiteral("ORIGINAL")
                             : k == 2 ? QStringLiteral("DUPLICADO")
                                      : QStringLiteral("TRIPLICADO");
    if (EsUno(tc_, {"T3", "LQ"})) {
      if (!falta(archivo))
        imprime(archivo, QStringList{FormulaReporte(QStringLiteral("Empresa="),
                                                    Cfg(QStringLiteral("Nombre")))} +
                             empresa_.fijas);
    } else if (falta(archivo)) {
    } else if (motor_.DestinoSalida() == motor_.DestinoPantalla() && !anterior.isEmpty() &&
               archivo == anterior) {
    } else if (EsUno(tc_, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
      // The empty entry keeps RP_CpteObs in third place in the list.
      imprime(archivo, {}, {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")});
    } else if (EsUno(codigo_, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"})) {
      imprime(archivoReporte_, {});
    } else if (EsUno(tc_.trimmed(), {"OPG", "PG"})) {
      imprime(archivo, {},
              Es(Cfg(QStringLiteral("ImpresionPagosConSubReporte")), "SI")
                  ? QStringList{QStringLiteral("OPGSR")}
                  : QStringList{});
    } else if (!Es(tc_, "OP")) {
      // The label goes in as the fourth formula, after three empty ones; an electronic voucher
      // takes its own five formulas, which include the label.
      imprime(archivo, electronico_ ? empresa_.electronicas(etiqueta, true)
                                    : QStringList{QString(), QString(), QString(),
                                                  FormulaReporte(QStringLiteral("Encabezado = "),
                                                                 etiqueta)});
      if (!electronico_ && Es(tc_, "NP"))
        ImprimeEstacionesNP(tc_, id_, archivo, orden_, seleccion_, etiqueta);
    } else {
      imprime(archivo, {}, {QStringLiteral("opSub")});
    }
    anterior = archivo;
  }
}

// Prints the named form once, without a copy label. When its file is missing nothing is rendered,
// and the whole run returns false.
void Impresion::unica() {
  if (falta(formulario_)) return;
  if (EsUno(tc_, {"T3", "LQ"}))
    imprime(formulario_,
            QStringList{FormulaReporte(QStringLiteral("Empresa="), Cfg(QStringLiteral("Nombre")))} +
                empresa_.fijas);
  else if (EsUno(tc_, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"}))
    imprime(formulario_, {},
            {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")});
  else if (EsUno(archivoReporte_, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"}))
    imprime(archivoReporte_, {});
  else if (electronico_)
    imprime(formulario_, empresa_.electronicas(QString(), false));
  else
    imprime(formulario_, {});
}

// True needs both a run that no failed step ended and something rendered. On a failure the error
// box is shown, and the operator's answer tells the runner how to go on.
bool Impresion::corre() {
  const bool completa = vb::RunSteps(
      2, kCierre, [this](int& n) { paso(n); },
      [](int) {
        return vb::AnswerOfBox(
            InformaError(ErrorActual(), 18, QStringLiteral("ImprimirComprobante")));
      });
  return completa && rendido_;
}

}  // namespace

bool ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                         const QString& IdComplemento, const QString& CodigoReporte,
                         QStringList& CamposOrden, QString& FormulaSeleccion,
                         const QStringList& FormulasExtra, int& CodigoDestino, bool OmiteNumero,
                         const QString& Fecha, const QString& Formulario, bool& EsContable,
                         bool UnaCopia) {
  return Impresion(TC, IdComprobante, IdComplemento, CodigoReporte, CamposOrden, FormulaSeleccion,
                   FormulasExtra, CodigoDestino, OmiteNumero, Fecha, Formulario, EsContable,
                   UnaCopia)
      .corre();
}

}  // namespace impresion
