/*
 * Holds the one set of regional settings that the whole process shares, and builds the Spanish
 * presets. current hands out a reference to that shared object, so a later setCurrent shows
 * through references already held. ScopedRegional swaps the settings and puts the earlier ones
 * back when it is destroyed.
 */
#include "platform/vb/Regional.h"

namespace vb {

namespace {

// Fills in just the name lists; the separators, patterns and other texts come from the member
// initializers of Regional.
Regional makeSpanish() {
  Regional r;
  r.monthNames = {
      QStringLiteral("enero"),   QStringLiteral("febrero"),   QStringLiteral("marzo"),
      QStringLiteral("abril"),   QStringLiteral("mayo"),      QStringLiteral("junio"),
      QStringLiteral("julio"),   QStringLiteral("agosto"),    QStringLiteral("septiembre"),
      QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre")};
  r.monthAbbrevs = {QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"),
                    QStringLiteral("abr"), QStringLiteral("may"), QStringLiteral("jun"),
                    QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("sep"),
                    QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
  r.dayNames = {QStringLiteral("domingo"),   QStringLiteral("lunes"),  QStringLiteral("martes"),
                QStringLiteral("miércoles"), QStringLiteral("jueves"), QStringLiteral("viernes"),
                QStringLiteral("sábado")};
  r.dayAbbrevs = {QStringLiteral("dom"), QStringLiteral("lun"), QStringLiteral("mar"),
                  QStringLiteral("mié"), QStringLiteral("jue"), QStringLiteral("vie"),
                  QStringLiteral("sáb")};
  return r;
}

Regional& processWide() {
  // Built on first use, so code running during static initialization also finds the Spanish
  // defaults.
  static Regional settings = makeSpanish();
  return settings;
}

}  // namespace

Regional Regional::spanish() { return makeSpanish(); }

Regional Regional::spanishWithPoint() {
  Regional r = makeSpanish();
  r.decimalSeparator = QLatin1Char('.');
  r.groupingSeparator = QLatin1Char(',');
  return r;
}

const Regional& Regional::current() { return processWide(); }

void Regional::setCurrent(const Regional& settings) { processWide() = settings; }

// The copy in previous_ is taken before the replacement; nested scopes therefore unwind correctly,
// innermost first.
ScopedRegional::ScopedRegional(const Regional& settings) : previous_(Regional::current()) {
  Regional::setCurrent(settings);
}

ScopedRegional::~ScopedRegional() { Regional::setCurrent(previous_); }

}  // namespace vb
