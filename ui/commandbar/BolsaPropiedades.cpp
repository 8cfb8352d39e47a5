#include "ui/commandbar/BolsaPropiedades.h"

BolsaPropiedades::BolsaPropiedades(const QVariantMap& valores) {
  for (auto it = valores.begin(); it != valores.end(); ++it)
    mValores[it.key().toLower()] = it.value();
}

QVariant BolsaPropiedades::ReadProperty(const QString& nombre, const QVariant& defecto) const {
  auto it = mValores.find(nombre.toLower());
  if (it == mValores.end()) return defecto;
  // The stored value takes the type of the default it is read with.
  QVariant v = it.value();
  if (defecto.isValid() && v.metaType() != defecto.metaType() && v.canConvert(defecto.metaType()))
    v.convert(defecto.metaType());
  return v;
}

void BolsaPropiedades::WriteProperty(const QString& nombre, const QVariant& valor,
                                     const QVariant& defecto) {
  const QString clave = nombre.toLower();
  QVariant v = valor;
  if (defecto.isValid() && v.metaType() != defecto.metaType() && v.canConvert(defecto.metaType()))
    v.convert(defecto.metaType());
  if (defecto.isValid() && v == defecto) {
    mValores.remove(clave);
    return;
  }
  mValores[clave] = v;
}

bool BolsaPropiedades::Contiene(const QString& nombre) const {
  return mValores.contains(nombre.toLower());
}
