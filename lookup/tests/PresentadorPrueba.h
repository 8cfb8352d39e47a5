#pragma once
#include <QStringList>

#include <functional>

#include "lookup/ArbolConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/ListaConsulta.h"

// Shows nothing: keeps every statement listed and answers each dialog with a choice of the
// test (by default the first row, accepted).
class PresentadorPrueba : public PresentadorConsultas {
 public:
  std::unique_ptr<ListaConsulta> CreaLista() override { return std::make_unique<ListaConsulta>(); }
  std::unique_ptr<ArbolConsulta> CreaArbol() override { return std::make_unique<ArbolConsulta>(); }
  void MuestraLista(ListaConsulta& l) override {
    sentencias << l.sql.trimmed();
    filas << int(l.Filas().size());
    if (lista)
      lista(l);
    else
      Elige(l, 0);
  }
  void MuestraArbol(ArbolConsulta& a) override {
    sentencias << a.sql;
    if (arbol) arbol(a);
  }
  static void Elige(ListaConsulta& l, int fila) {
    if (fila < int(l.Filas().size())) l.Selecciona(fila);
    l.Aceptar();
  }

  QStringList sentencias;
  QList<int> filas;
  std::function<void(ListaConsulta&)> lista;
  std::function<void(ArbolConsulta&)> arbol;
};
