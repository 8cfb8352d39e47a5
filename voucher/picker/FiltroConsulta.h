#pragma once
// The caller's extra condition on the listed vouchers, as terms joined by AND: a column, an
// operator and literal values. A caller's text is read into terms and written again, so a
// value can never change the statement; a text that is no such condition is refused.

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace vpick {

class FiltroConsulta {
 public:
  struct Termino {
    QString campo;
    QString operador;     // "=", "<>", "<", "<=", ">", ">=", "LIKE", "NOT LIKE", "IN", "NOT IN",
                          // "IS NULL", "IS NOT NULL"
    QStringList valores;  // literals as they go into the statement
  };

  // A term on a column; valor goes as a quoted text literal. False for a bad column or
  // operator (nothing added).
  bool Agrega(const QString& campo, const QString& operador, const QString& valor);

  // Reads texto: terms "campo op valor", "campo IS [NOT] NULL", "campo [NOT] IN (v, ...)"
  // joined by AND; a value is a quoted text (N'...' too) or a number. With quitaWhere the
  // keyword WHERE is dropped wherever it stands as a word outside a text. Nothing, with
  // the reason in error, when texto is not such a condition.
  static std::optional<FiltroConsulta> Lee(const QString& texto, bool quitaWhere,
                                           QString* error = nullptr);

  bool Vacio() const { return terminos_.isEmpty(); }
  const QVector<Termino>& Terminos() const { return terminos_; }
  // The condition as statement text, without a leading AND; empty without terms.
  QString Sql() const;

 private:
  QVector<Termino> terminos_;
};

}  // namespace vpick
