#pragma once
// The statements one target receives for a change: its rows read in sets, an UPDATE of the
// differing columns of each row it has, INSERTs of several rows each for those it lacks, or
// DELETEs. Column lists are worked out once for the target.

#include "exchange/ReplicaDestino.h"
#include "platform/ado/Connection.h"

#include <QHash>
#include <QList>

namespace exchange {

// A statement the target refused: the text that ran (markers only) and its first error.
struct Rechazo {
  QString sql;
  QString descripcion;
  long nativo = 0;
  bool enInsert = false;
};

// Runs one bound statement; a refusal goes into rechazo and answers false.
bool Ejecuta(const ado::ConnectionPtr& cnn, const QString& sql, const QVariantList& valores,
             Rechazo& rechazo, ado::RecordsetPtr* rs = nullptr);

class EscrituraDestino {
 public:
  // todas: the target table's columns.
  EscrituraDestino(const Cambio& c, const Destino& d, const ado::ConnectionPtr& cnn,
                   const QStringList& todas);
  bool InsertaOActualiza(Rechazo& rechazo);
  bool Borra(Rechazo& rechazo);

 private:
  struct Lista {
    QStringList nombres;  // as the target writes them
    QList<int> local;     // index of each in the local row
  };
  Lista Comunes(const QStringList& todas, std::initializer_list<const char*> fuera) const;
  static constexpr int kFilasPorParte = 100;
  bool EscribeParte(int desde, int hasta, bool sets, QList<int>& nuevas, Rechazo& rechazo);
  bool LeeEnSets(int desde, int hasta, QHash<QString, int>& pares, FilasLeidas& destino,
                 Rechazo& rechazo);
  bool LeeUna(int fila, FilasLeidas& destino, Rechazo& rechazo);
  QVariantList ClaveDe(int fila) const;
  QString CondicionDeFila(int fila, QVariantList& valores) const;
  bool Actualiza(int fila, const FilasLeidas& destino, int enDestino, Rechazo& rechazo);
  bool Inserta(const QList<int>& filas, Rechazo& rechazo);

  const Cambio& c_;
  const Destino& d_;
  ado::ConnectionPtr cnn_;
  Lista claves_;         // the key columns, first in every read of the target
  Lista actualizables_;  // compared and updated
  Lista insertables_;
  QString lectura_;  // "SELECT keys and comparable columns FROM table"
};

}  // namespace exchange
