#pragma once
// Articles in sizes, colours and sexes: a quantity typed for a base article is spread over
// its variants (codes "BASE|p2|p3|p4"), and the lines of one base article follow each
// other's lots.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

// The variant dialog (FrmSexoTalleColor), installed by the window; tests install fakes.
class DialogoVariantes {
 public:
  virtual ~DialogoVariantes() = default;
  // False when the user cancelled; variantes gets (code, quantity text) per dialog row.
  virtual bool Reparte(const QString& pArticulo, const QString& DepositoBuscado,
                       const QString& pCantOriginal, QList<QPair<QString, QString>>& variantes) = 0;
};

// The base code of a variant code (exactly four parts at "|"); empty for any other code.
QString BaseVariante(const QString& codigo);

// The LIKE pattern of the codes that begin with prefijo, its wildcards escaped with "!".
QString PatronComienzaCon(const QString& prefijo);

class VariantesLinea {
 public:
  VariantesLinea(stock::Grilla& grilla, ValidacionCampos& validacion)
      : g_(grilla), v_(validacion) {}

  // Spreads the quantity typed for IdArt over its variants; true when a variant line was
  // written. Lines beyond the first are inserted below, never written over other lines.
  bool verificaTalle(const QString& IdArt, const QString& deposito, const QString& cantidad,
                     DialogoVariantes& dialogo);
  // Copies the current line's lot list to the lines of the same base article.
  void VerificaTalleColorLote();
  // Validates again the quantity of every line of the same base article.
  void VerificaTalleColorLoteSalida();

  bool RevalidandoVariantes() const { return revalidando_; }

 private:
  QList<long> filasDeLaBase(const QString& base) const;
  // Some variant article's code is base followed by "|".
  bool esBase(const QString& base);

  stock::Grilla& g_;
  ValidacionCampos& v_;
  bool revalidando_ = false;
  std::optional<QSet<QString>> bases_;
  quint64 generacionBases_ = 0;
};
