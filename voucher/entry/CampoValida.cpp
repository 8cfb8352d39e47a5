#include "voucher/entry/CampoValida.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "session/LBM_Common.h"
#include "session/ModConfiguracion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace col = stock::col;

namespace {

const char* const kObligatorios =
    "FECHA,FECHAESTINICIO,FECHAESTFIN,SUCURSAL,NUMERO,LETRA,NOMBRE,DOMICILIO,LOCALIDAD,"
    "CODIGOPOSTAL,MATRICULA,MODELO,SERIE,CUENTA,IDDEPOSITO";

bool EsObligatorio(const QString& campo) {
  return !campo.isEmpty() && QLatin1String(kObligatorios).contains(campo, Qt::CaseInsensitive);
}

}  // namespace

bool ExisteCodigo(const char* tabla, const char* columna, const QString& codigo) {
  return !stock::Consulta(QStringLiteral("SELECT ") + QLatin1String(columna) +
                          QStringLiteral(" FROM ") + QLatin1String(tabla) +
                          QStringLiteral(" with(nolock) WHERE ") + QLatin1String(columna) +
                          QStringLiteral(" = ") + stock::Texto(stock::Codigo(codigo, 4)))
              ->EOF();
}

vb::Currency CantidadTecleada(const QString& texto) { return stock::Moneda(texto); }

ValidadorCampos::ValidadorCampos(VentanaValidacion& ventana, DialogoVariantes* variantes)
    : v_(ventana),
      variantes_(variantes),
      lineas_(ventana.Grilla(), *this),
      usaTipoArt_(stock::Igual(Cfg(QStringLiteral("UsaTipoArtEnDescripcionDeArt")).trimmed(),
                               QStringLiteral("SI"))) {}

ValidadorCampos::~ValidadorCampos() = default;

int ValidadorCampos::signo(const QString& tipo) {
  const QString clave = tipo.trimmed().toUpper();
  auto it = signos_.find(clave);
  if (it != signos_.end()) return *it;
  if (!cls_) cls_ = std::make_unique<ClsCmnCptes>();
  const int s = cls_->ObtieneSignoComprobante(tipo);
  // an unknown type is asked (and told) again next time
  if (s != 0) signos_.insert(clave, s);
  return s;
}

bool ValidadorCampos::CampoValida(const QString& dataField, const QString& texto, bool silencioso) {
  HayErrorValidacion = false;
  mensaje_.clear();
  aceptado_.clear();
  const QString campo = dataField.trimmed();
  QString valor = texto.trimmed();
  bool fallo = false;
  try {
    mensaje_ = EsObligatorio(campo) && valor.isEmpty()
                   ? QStringLiteral("Se debe informar el Campo: ") + dataField
                   : despacha(campo, valor);
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (const stock::ErrorInformado& e) {
    // already shown by the data layer; the field is not taken
    fallo = true;
    mensaje_ = e.Description;
  } catch (...) {
    fallo = true;
    const vb::RuntimeError error = ErrorActual();
    mensaje_ = error.Description;
    if (!silencioso)
      gUtiles().MuestraErrorProcedimiento(error, QVariant(), QStringLiteral("CAMPO_VALIDA"));
  }
  HayErrorValidacion = fallo || !mensaje_.isEmpty();
  aceptado_ = HayErrorValidacion ? QString() : valor;
  if (HayErrorValidacion && !fallo && !silencioso)
    dialogs::MsgBox(mensaje_, dialogs::vbCritical | dialogs::vbOKOnly,
                    QStringLiteral("Aviso al operador..."));
  return !HayErrorValidacion;
}

QString ValidadorCampos::despacha(const QString& campo, QString& valor) {
  // compared as Latin-1 in place: no text is built per name
  auto es = [&](const char* n) {
    return campo.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
  };
  if (es("TC_Origen")) return tipoOrigen(valor);
  if (es("FECHA")) return fecha(valor);
  if (es("CUENTA")) return cuenta(valor);
  if (es("SUCURSAL") || es("NUMERO")) return numeroPropio(campo, valor);
  if (es("LETRA")) return letra();
  if (es("SUCURSAL_O")) return numeroOrigen(campo, valor, "0000");
  if (es("NUMERO_O")) return numeroOrigen(campo, valor, "00000000");
  if (es("LETRA_O")) return numeroOrigen(campo, valor, nullptr);
  if (es("IdMotivoStock")) return motivo(valor);
  if (es("IdDeposito")) return deposito(valor);
  if (es("IdDepositoDestino")) return depositoDestino(valor);
  if (es("DepositoDestino")) return depositoDeDestino(valor);
  if (es("IDARTICULO")) return articulo(valor);
  if (es("IdDepositoArt")) return depositoLinea(valor);
  if (es("IDUNIDAD")) return unidad(valor);
  if (es("CANTIDAD")) return cantidad(valor);
  return QString();
}

namespace {

// The deposit of a typed code: as typed, else, for a number typed with leading zeros ("01"),
// the code without them (the demo's "   1"). The code found is left in valor.
ado::RecordsetPtr BuscaDeposito(QString& valor, const char* columnas) {
  const auto busca = [&](const QString& codigo) {
    return stock::Consulta(QStringLiteral("SELECT ") + QLatin1String(columnas) +
                           QStringLiteral(" FROM V_TA_Deposito with(nolock) WHERE IdDeposito = ") +
                           stock::Texto(stock::Codigo(codigo, 4)));
  };
  ado::RecordsetPtr rs = busca(valor);
  const QString limpio = valor.trimmed();
  bool numero = false;
  const qint64 n = limpio.toLongLong(&numero);
  if (rs->EOF() && numero && n >= 0 && limpio.startsWith(QLatin1Char('0'))) {
    ado::RecordsetPtr otro = busca(QString::number(n));
    if (!otro->EOF()) {
      valor = QString::number(n);
      return otro;
    }
  }
  return rs;
}

}  // namespace

QString ValidadorCampos::deposito(const QString& tecleado) {
  QString valor = tecleado;
  const ado::RecordsetPtr rs = BuscaDeposito(valor, "Descripcion, Empresa");
  if (valor != tecleado) v_.PonCampo(QStringLiteral("IdDeposito"), valor);
  if (rs->EOF()) {
    v_.MuestraDeposito(QStringLiteral("..."));
    return QStringLiteral("El Deposito Informado es Inexistente");
  }
  v_.MuestraDeposito(
      gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Descripcion"))).trimmed());
  if (!gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Empresa"))).trimmed().isEmpty())
    return QStringLiteral("No puede utilizar como Origen de la Transferencia una Empresa Remota!");
  const QString anterior = DepositoAnterior.trimmed();
  if (!anterior.isEmpty() && !stock::Igual(anterior, valor.trimmed())) {
    // With the lines' own deposit asked, every line takes the new one; otherwise the lines
    // that had the header's (all, the column being hidden) follow it, and that is posted.
    const bool todas =
        stock::Igual(Cfg(QStringLiteral("PideDepositoEnCptes")).trimmed(), QStringLiteral("SI"));
    stock::Grilla& g = v_.Grilla();
    for (long f = 1; f < g.Rows(); ++f) {
      if (g.TextMatrix(f, col::Articulo).trimmed().isEmpty()) continue;
      const QString propio = g.TextMatrix(f, col::Deposito).trimmed();
      if (todas || propio.isEmpty() || stock::Igual(propio, anterior))
        g.SetTextMatrix(f, col::Deposito, valor);
    }
  }
  DepositoAnterior = valor;
  if (!v_.EsTransferencia()) v_.DetalleOn(true);
  return QString();
}

bool ValidadorCampos::ConexionRegistrada(const QString& empresa) {
  QString nombre, base, usuario, clave, servidor, archivo;
  BuscaBaseArchivo(empresa, nombre, base, usuario, clave, servidor, archivo);
  return !SeparaServidorPuerto(servidor).trimmed().isEmpty();
}

QString ValidadorCampos::depositoDestino(const QString& tecleado) {
  if (!v_.EsTransferencia()) return QString();
  if (tecleado.isEmpty()) return QStringLiteral("Debe Informar el Deposito");
  QString valor = tecleado;
  const ado::RecordsetPtr rs = BuscaDeposito(valor, "Empresa");
  if (valor != tecleado) v_.PonCampo(QStringLiteral("IdDepositoDestino"), valor);
  if (rs->EOF()) {
    v_.MuestraDeposito(QStringLiteral("..."));
    return QStringLiteral("El Deposito Informado es Inexistente");
  }
  if (stock::Igual(stock::Codigo(v_.Campo(QStringLiteral("IdDeposito")), 4),
                   stock::Codigo(valor, 4)))
    return QStringLiteral("El Deposito Destino no puede ser igual al Depósito Origen");
  EmpresaDestino = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Empresa")));
  const QString empresa = EmpresaDestino.trimmed();
  if (!empresa.isEmpty()) {
    v_.MuestraEstado(QStringLiteral("CONECTANDO A LA BASE ") + EmpresaDestino);
    if (!ConexionRegistrada(empresa)) {
      const QString texto = QStringLiteral("NO SE HA PODIDO CONECTAR A LA BASE ") + EmpresaDestino;
      v_.MuestraEstado(texto);
      if (v_.GrabandoComprobante()) return texto;
      dialogs::MsgBox(texto, dialogs::vbInformation | dialogs::vbOKOnly,
                      QStringLiteral("Aviso al Operador!"));
    } else {
      v_.MuestraEstado(QStringLiteral("Conectado a la base ") + EmpresaDestino);
    }
  }
  v_.DetalleOn(true);
  return QString();
}

QString ValidadorCampos::depositoDeDestino(const QString& valor) {
  if (valor.isEmpty()) return QStringLiteral("Debe Informar el Deposito de Destino");
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT Descripcion, Empresa FROM V_TA_Deposito with(nolock) WHERE "
                     "IdDeposito = ") +
      stock::Texto(stock::Codigo(valor, 4)));
  if (rs->EOF()) {
    v_.MuestraDeposito(QStringLiteral("..."));
    return QStringLiteral("El Deposito Informado es Inexistente");
  }
  v_.MuestraDeposito(
      gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Descripcion"))).trimmed());
  if (stock::Igual(stock::Codigo(v_.Campo(QStringLiteral("iddeposito")), 4),
                   stock::Codigo(valor, 4)))
    return QStringLiteral(
        "El Deposito de origen es igual al de Destino, no es posible realizar la transferencia");
  const QString empresa =
      gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Empresa"))).trimmed();
  if (!empresa.isEmpty()) {
    v_.MuestraEstado(QStringLiteral("Conectando a la base ") + empresa);
    ConexionRegistrada(empresa);
  }
  return QString();
}
