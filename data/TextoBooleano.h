#pragma once
#include <QString>

// Yes/no text: without `todoVerdadero` only the true words give true; with it everything but the
// false words does. An empty text becomes "0", also in the caller's variable.
bool ValorBooleano(QString& texto, bool todoVerdadero = false);
bool ValorBooleano(const QString& texto, bool todoVerdadero = false);
