#pragma once
// Measuring the start (ORV_INICIO_MEDIDO): the program says on its output when the login
// dialog has first been painted, as it says when its main window has.

// From now on, the first paint of the login dialog prints "Diálogo de acceso mostrado." once
// it is done. Needs the application object.
void AvisaDialogoAccesoPintado();
