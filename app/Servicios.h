#pragma once
// The one place where the program installs the real services of every layer: the data
// layer's windows (reconnection, file picker, end of the program) with the session's login
// dialog in front, and the session's notice, form styling and web opener from ui/common.

void InstalaServiciosPrograma();
