#pragma once
// The field-by-field validation of the stock voucher window: the required-field rule, the
// dispatch by DataField, and the checks of the header's deposits and the line's article,
// unit, deposit and quantity. A refusal or a run-time fault rejects the field; the refused
// text never stays in a cell as if accepted.

#include "platform/ado/Recordset.h"
#include "voucher/entry/ValidacionCampos.h"
#include "voucher/entry/VariantesLinea.h"
#include "voucher/entry/VentanaValidacion.h"
#include "voucher/grid/InfoStock.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class ClsCmnCptes;

class ValidadorCampos : public ValidacionCampos {
 public:
  ValidadorCampos(VentanaValidacion& ventana, DialogoVariantes* variantes = nullptr);
  ~ValidadorCampos() override;

  bool CampoValida(const QString& dataField, const QString& texto, bool silencioso) override;

  // The package-equivalence prompt of the current line (column 97 "-1").
  void PideEquivalenciaLinea();

  bool HayErrorValidacion = false;
  QString DespachoComprobante, OrigenDespacho, AduanaDespacho;
  QString DepositoAnterior;
  QString EmpresaDestino;               // the company of a remote destination deposit
  bool PideVencimientoSiempre = false;  // menu "Pedir &vencimiento productos perecederos"
  // What the letter decided: a new voucher, a stored one loaded for change, one to annul.
  bool EsAlta = false, EsModificacion = false, EsBaja = false;
  QString CpteOrigenTC, CpteOrigenId;
  bool OrigenDesdeSolicitud = false;
  class DescargaRemota* remota = nullptr;  // the remote copy of a missing RM

  // The message of the last refusal (also in silent mode).
  const QString& Mensaje() const { return mensaje_; }
  // The value the last accepted field stands for (the article's code for a scanned barcode);
  // empty after a refusal.
  const QString& ValorAceptado() const { return aceptado_; }

 private:
  // Each check answers the refusal message, empty when the value is accepted.
  QString despacha(const QString& campo, QString& valor);
  QString articulo(QString& valor);
  // The stock bar, the warehouse minimum and maximum and the stock-unit quantity of the line.
  void cierraArticulo(bool infoStock);
  // The window's stock colours, read once per pass.
  vgrid::ColoresStock colores();
  // An amount as the line shows it; within a pass the last one is kept (mostly the stock 0).
  QString importeMostrado(vb::Currency c);
  QString llenaLinea(long fila, const ado::RecordsetPtr& articulo, const QString& udBase);
  QString unidad(const QString& valor);
  // base: the article's base unit when the caller has it read already.
  QString recalculaEquivalencia(long fila, const QString& base = QString());
  // The movement sign of a voucher type, read once per type.
  int signo(const QString& tipo);
  QString depositoLinea(const QString& valor);
  QString cantidad(const QString& valor);
  QString lotesYSeries(long fila, vb::Currency cantidad, int signo, bool lotes);
  QString vencimiento(long fila, QString& lote);
  QString deposito(const QString& tecleado);
  QString motivo(const QString& valor);
  QString numeroOrigen(const QString& campo, const QString& valor, const char* formato);
  QString tipoOrigen(const QString& valor);
  QString numeroPropio(const QString& campo, const QString& valor);
  QString letra();
  QString letraGuardada(const ado::RecordsetPtr& rs, const QString& tc, const QString& clave);
  QString fecha(const QString& valor);
  QString cuenta(const QString& valor);
  QString depositoDestino(const QString& tecleado);
  QString depositoDeDestino(const QString& valor);
  // The registered connection of a remote company; false when it has no server.
  bool ConexionRegistrada(const QString& empresa);

  VentanaValidacion& v_;
  DialogoVariantes* variantes_;
  VariantesLinea lineas_;
  QString mensaje_;
  QString aceptado_;
  bool usaTipoArt_ = false;  // UsaTipoArtEnDescripcionDeArt, read when the window opens
  std::unique_ptr<ClsCmnCptes> cls_;
  QMap<QString, int> signos_;
  std::optional<vgrid::ColoresStock> colores_;
  quint64 generacionColores_ = 0;
  struct ImporteMostrado {
    qint64 valor = 0;
    QString decimales;
    int digitos = 0;
    quint64 generacion = 0;
    QString texto;
  };
  std::optional<ImporteMostrado> importe_;
};

// The sign rule's reading: a regional number; a text that is no number reads 0.
vb::Currency CantidadTecleada(const QString& texto);

// A 4-character code (right-aligned when numeric) in the key column of a reference table.
bool ExisteCodigo(const char* tabla, const char* columna, const QString& codigo);
