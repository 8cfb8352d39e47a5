#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Named values a host keeps for a control it stores with its form. Names match in any
// case; a value equal to the default it is written with is left out.
class BolsaPropiedades {
 public:
  BolsaPropiedades() = default;
  explicit BolsaPropiedades(const QVariantMap& valores);

  QVariant ReadProperty(const QString& nombre, const QVariant& defecto = QVariant()) const;
  void WriteProperty(const QString& nombre, const QVariant& valor,
                     const QVariant& defecto = QVariant());

  bool Contiene(const QString& nombre) const;
  // Stored names in lower case, as the host's form keeps them.
  QVariantMap Valores() const { return mValores; }

 private:
  QVariantMap mValores;
};
