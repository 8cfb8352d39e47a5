#pragma once
// The process's own command line. The suite passes the database password on it, and
// /proc/<pid>/cmdline shows the process's argument memory to every local user: the line is
// kept here once and the password blanked where it was.

#include <QString>

// Keeps the session line of argv (the arguments after the program, without its own "--"
// options, joined by blanks) and overwrites the value of @Password in argv's memory with
// blanks. Call it once, first thing in main, with main's own argc and argv.
void TomaArgumentosProceso(int argc, char** argv);

// The session line: what TomaArgumentosProceso kept, else the application's arguments.
QString LineaComandoProceso();
