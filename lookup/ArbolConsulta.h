#pragma once
// What the tree lookup dialog does, without its window: the rows of a query as a tree of
// codes under one root, found by typing, narrowed by F5, and the chosen code returned once
// it is found in the table the returned column stands for.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "lookup/MiembrosConsulta.h"

struct NodoConsulta {
  QString clave;   // "A" + the code as the query gives it; the root is "A"
  QString texto;   // code " - " description; the root "Consulta..."
  int padre = -1;  // index of the parent node; -1 for the root
  bool tildado = false;
  QString Codigo() const { return clave.mid(1); }
};

class ArbolConsulta : public MiembrosConsulta {
 public:
  virtual ~ArbolConsulta() = default;

  // Load: Valores emptied and the tree built by the builder the query asks for.
  void Cargar();
  // The family tree: each family under its longest existing code that begins its own.
  void ArmarTreeVFamilias();
  const std::vector<NodoConsulta>& Nodos() const { return nodos_; }
  int Seleccion() const { return seleccion_; }
  void Selecciona(int nodo);
  bool Oculto() const { return oculto_; }
  // Nodes whose parent is nodo, in the order added.
  std::vector<int> Hijos(int nodo) const;

  // The search box's text: the first node whose code or description begins with it.
  void CambiaTextoBusqueda(const QString& texto);
  QString TextoBusqueda() const { return texto_; }
  // F5: a contains condition on Descripcion, then a reload.
  void BusquedaServidor();
  void NuevaBusqueda();
  void Aceptar();
  void Cancelar();
  // The node's tick; its subtree down to six levels follows it.
  void Tilda(int nodo, bool tildado);

  // Errors of the builders and the acceptance: the answer of the error box.
  std::function<int(const QString& rutina)> informaError;

 protected:
  virtual void NodosCambiaron() {}
  virtual void SeleccionCambio() {}
  virtual void AlOcultar() {}

 private:
  void ArmarTreeVAutomatico();
  void IniciaArbol();
  void AgregaNodo(const QString& codigo, const QString& descripcion, int padre);
  int NodoDeClave(const QString& clave) const;
  std::optional<QString> BuscaCodigo(const QString& codigo) const;
  int RespuestaError(const char* rutina);
  void Ocultar();

  std::vector<NodoConsulta> nodos_;
  int seleccion_ = -1;
  bool oculto_ = false;
  QString texto_;
};
