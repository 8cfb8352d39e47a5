/*
 * Runs a lookup from request to result. ConsultaSearch has the query built, opens a list or a tree
 * through the presenter, copies the choice into its own members and ends in Termina. The dialog
 * object lives for one call only, while the results stay in the members until the next lookup.
 * CampoDevuelto and Checks last for a single search, so callers set them before each one. The two
 * shared instances and the presenter are created on first use.
 */
#include "lookup/Lib_ClsCons3.h"

#include "data/DB_Dll.h"
#include "lookup/ArbolConsulta.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/ListaConsulta.h"
#include "lookup/SentenciaConsulta.h"
#include "session/ModConfiguracion.h"

namespace {

std::unique_ptr<Lib_ClsCons3> instancia;
// Each instance has its own results, so a lookup on this one leaves the choice held by the main
// one as it was.
std::unique_ptr<Lib_ClsCons3> secundaria;
std::shared_ptr<PresentadorConsultas> presentador;

QVariant Nivel(const char* clave) {
  const QString v = Cfg(QLatin1String(clave), QStringLiteral("DATOS"));
  // An unset level becomes the number 0, while a set one stays text.
  return v.isEmpty() ? QVariant(0) : QVariant(v);
}

}  // namespace

std::unique_ptr<ListaConsulta> PresentadorConsultas::CreaLista() {
  return std::make_unique<Lib_FrmCons3>();
}

void PresentadorConsultas::MuestraLista(ListaConsulta& lista) {
  // The cast is not checked. It holds because the list shown is the one CreaLista made, so a
  // presenter with another list type has to replace both methods; the same goes for the tree.
  static_cast<Lib_FrmCons3&>(lista).Mostrar();
}

std::unique_ptr<ArbolConsulta> PresentadorConsultas::CreaArbol() {
  return std::make_unique<Lib_FrmCons3Tree>();
}

void PresentadorConsultas::MuestraArbol(ArbolConsulta& arbol) {
  static_cast<Lib_FrmCons3Tree&>(arbol).Mostrar();
}

// The settings are read once, here. A change made later reaches a shared instance only after
// Libera, when the next use creates a new one.
Lib_ClsCons3::Lib_ClsCons3() {
  StkNivel1 = Nivel("Stk_Nivel1");
  StkNivel2 = Nivel("Stk_Nivel2");
  StkNivel3 = Nivel("Stk_Nivel3");
  StkNivel4 = Nivel("Stk_Nivel4");
  MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas"), QStringLiteral("DATOS"));
  usaConsultaLike_ = Cfg(QStringLiteral("UsaConsultaLike"), QStringLiteral("DATOS"))
                         .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

Lib_ClsCons3::~Lib_ClsCons3() = default;

Lib_ClsCons3& Lib_ClsCons3::Global() {
  if (!instancia) instancia = std::make_unique<Lib_ClsCons3>();
  return *instancia;
}

void Lib_ClsCons3::Libera() {
  // References obtained earlier are no longer valid after this. The presenter is kept.
  instancia.reset();
  secundaria.reset();
}

Lib_ClsCons3& gConsultaSecundaria() {
  if (!secundaria) secundaria = std::make_unique<Lib_ClsCons3>();
  return *secundaria;
}

void Lib_ClsCons3::setPresentador(std::shared_ptr<PresentadorConsultas> p) {
  // Passing null brings back the default presenter on the next use.
  presentador = std::move(p);
}

PresentadorConsultas& Lib_ClsCons3::Presentador() {
  if (!presentador) presentador = std::make_shared<PresentadorConsultas>();
  return *presentador;
}

void Lib_ClsCons3::ConsultaSearch(const QString& sql, QStringList* cmps, const QString& Clave,
                                  QString* CampoBusqueda, QString* Where,
                                  const QString& SentenciaOpcional, bool TreeView,
                                  const QString& ValoresDefault) {
  PedidoConsulta pedido;
  pedido.sql = sql;
  // A null pointer counts as an empty text, here and for Where.
  pedido.CampoBusqueda = CampoBusqueda ? *CampoBusqueda : QString();
  pedido.Where = Where ? *Where : QString();
  pedido.SentenciaOpcional = SentenciaOpcional;
  pedido.usarMascaras = gUsarMascarasConsultas;
  pedido.rutaMascaras = gRutaMascaraConsultas;
  pedido.limite = LimiteConsulta();
  const SentenciaConsulta s = ArmaSentencia(pedido);
  // Written back after the query is built, so the caller sees the fields as the request then holds
  // them, even when no dialog is shown.
  if (CampoBusqueda) *CampoBusqueda = pedido.CampoBusqueda;
  if (Where) *Where = pedido.Where;
  if (!s.mostrar) {
    // No dialog: nothing was chosen, and the previous lookup's choice must not look like one.
    ValorDevuelto.clear();
    Valores.reset();
    Checks = false;
    Termina(cmps);
    return;
  }
  if (TreeView)
    MuestraArbol(s.sql);
  else
    MuestraLista(s.sql, cmps, Clave, pedido.CampoBusqueda, ValoresDefault);
  Termina(cmps);
}

void Lib_ClsCons3::MuestraLista(const QString& sentencia, QStringList* cmps, const QString& Clave,
                                const QString& CampoBusqueda, const QString& ValoresDefault) {
  if (gConnString.isEmpty()) gConnString = gDB().gConnString;
  std::unique_ptr<ListaConsulta> l = Presentador().CreaLista();
  l->StkNivel1 = StkNivel1;
  l->StkNivel2 = StkNivel2;
  l->StkNivel3 = StkNivel3;
  l->StkNivel4 = StkNivel4;
  l->MuestraStock = MuestraStock;
  l->CfgUsaConsultaLIKE = usaConsultaLike_;
  // The list sorts its rows itself only when the query has no order of its own.
  l->OrdenarPorLwv = !sentencia.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive);
  l->FiltroInicial = Clave;
  l->CampoBusqueda = CampoBusqueda;
  l->sql = sentencia;
  l->gConnString = gConnString;
  l->CampoDevuelto = CampoDevuelto;
  l->CheckBoxes = Checks;
  l->UsaCantidades = UsaCantidades;
  l->ValoresDefault = ValoresDefault;
  if (cmps) l->CmpsDevueltos = *cmps;
  // The old results go before the load, so a load that fails cannot leave the previous choice
  // behind. The dialog's fields are all set by now, since Cargar works from them.
  Valores.reset();
  Cantidades.reset();
  ValorDevuelto.clear();
  l->Cargar();
  if (Checks)
    for (FilaConsulta& f : l->Filas()) f.tildada = false;
  // The results are read right after this call, so the presenter must return only when the dialog
  // is closed.
  Presentador().MuestraLista(*l);
  Checks = false;
  Valores = l->Valores;
  Cantidades = l->Cantidades;
  ValorDevuelto = l->ValorDevuelto;
  l->CampoDevuelto.clear();
}

void Lib_ClsCons3::MuestraArbol(const QString& sentencia) {
  std::unique_ptr<ArbolConsulta> a = Presentador().CreaArbol();
  a->sql = sentencia;
  a->CampoDevuelto = CampoDevuelto;
  a->CheckBoxes = Checks;
  // Same order as for the list: clear the old results, load, show, then copy. A cancelled tree
  // hands back no Valores at all.
  Valores.reset();
  ValorDevuelto.clear();
  a->Cargar();
  Presentador().MuestraArbol(*a);
  Checks = false;
  ValorDevuelto = a->ValorDevuelto;
  Valores = a->Valores;
}

void Lib_ClsCons3::Termina(QStringList* cmps) {
  CampoDevuelto.clear();
  // cmps may be this object's own CmpsDevueltos, as in ConsultaTabla; emptying it lets the next
  // caller append to a fresh list.
  if (cmps) cmps->clear();
}
