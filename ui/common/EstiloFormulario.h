#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

#include "ui/common/EstiloColorBarra.h"
#include "ui/common/FuentesLinux.h"

// One look for every window: font and colour theme from KM000ZT.INI, per system user and
// database, and the suite's window icon.

// The nine colours of a theme.
struct PaletaTema {
  QColor fondoVentana, fondoPanel, fondoEntrada, texto, tituloMarco, fondoBoton, textoBoton,
      lineasGrilla, lineasGrillaFija;
};
// Themes 0 to 4; any other number gives the default palette.
PaletaTema PaletaDeTema(int tema);

// Styles every control of the form; temaForzado >= 0 replaces the INI's theme and is remembered.
void AplicaEstiloFormulario(QWidget* formulario, bool estiloPlano = true, int temaForzado = -1);
// Controls built after their form was styled (a part made when first needed) get the style its
// controls got; nothing when the form was never styled.
void AplicaEstiloDeSuFormulario(QWidget* parte);
// The suite's window icon; a form keeps its own when neither the resource nor "fendral.ico" is
// found.
void AsignaIconoFormulario(QWidget* formulario);
// A start-up step; nothing shows it, the call only yields when asked.
void MuestraMensajeInicio(const QString& paso, bool cede);

// The last theme applied (0 before the first call).
int TemaActual();
