#pragma once
// The start-up benchmarks' one measure: a whole process started anew, timed from its start to
// the line it prints once what it shows has been painted.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

namespace bench {

class CarpetaTemporal;

// The environment of a measured start: the program's folder and the user's own folders in
// carpeta (a pending entry of the user's own would ask to be recovered), the measuring line
// asked for, the offscreen display unless another one is named, and no cipher key of the
// caller's.
QProcessEnvironment EntornoArranque(const CarpetaTemporal& carpeta);

// Microseconds from the start of the process to the line of its output that holds marca; 0 when
// it never printed it. A process that waits on for its user once it has said it (mata) is
// ended then; any other one is waited for.
double Arranque(const QString& programa, const QStringList& argumentos,
                const QProcessEnvironment& entorno, const QByteArray& marca, bool mata = false);

double Mediana(std::vector<double> v);

}  // namespace bench
