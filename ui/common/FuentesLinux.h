#pragma once
#include <QString>
#include <QStringList>

// The fonts of the suite's Windows forms on Linux. Texts are laid out in twips for the
// Windows fonts, so each maps to a metric-compatible free font where one exists (Wine's
// Tahoma and MS Sans Serif, Liberation for Arial, Times New Roman and Courier New, Carlito
// for Calibri), else to the closest free one. This table is the one place that decides.

// The installed family that stands for a font name of the forms ("Segoe UI", "Tahoma", ...).
// A name the table does not know is given back trimmed.
QString FuenteLinux(const QString& nombre);

// The families the table tries for a name, best first (empty for a name it does not know).
QStringList CandidatasFuente(const QString& nombre);

// The font Windows shows menus and message boxes in, and the forms' style by default.
inline constexpr char kFuenteWindows[] = "Segoe UI";
inline constexpr int kPuntosFuenteWindows = 9;

// Makes Wine's fonts known to the program (they are not in the system's font list),
// installs the table as Qt's font substitutions, so that a QFont built with a Windows name
// anywhere gets the same font, and makes the application's font the Windows one. Runs once;
// needs the GUI application object.
void InstalaFuentesLinux();

// Starts reading the system's font configuration on a thread of its own (a few milliseconds
// the application object's start runs beside); InstalaFuentesLinux waits for it. Call before
// the application object.
void AdelantaConfiguracionFuentes();
