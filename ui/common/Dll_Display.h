#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

class Lbf_CtrlDisplay;

// Drives the notice window of long operations. Typical use: CartelInicio once, CartelMostrar in
// the loop (it also yields to the event loop) until it reports a cancel, CartelCerrar at the end.
class Dll_Display {
 public:
  Dll_Display() = default;
  ~Dll_Display();
  Dll_Display(const Dll_Display&) = delete;
  Dll_Display& operator=(const Dll_Display&) = delete;

  // Shows the notice with the title as caption; the cancel button only when permiteCancelar != 0.
  void CartelInicio(const QString& Titulo, int PermiteCancelar = 0);
  // Sets the lines given (Null or no text gives an empty line; a line not given keeps its text)
  // and tells whether the user pressed cancel.
  void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                     const std::optional<QVariant>& l2 = std::nullopt,
                     const std::optional<QVariant>& l3 = std::nullopt);
  void CartelCerrar();
  // True keeps the notice above other windows.
  void Siempre_Visible(bool valor);

  // The notice window while it exists (tests look at it).
  Lbf_CtrlDisplay* Ventana() const { return ventana_; }

 private:
  Lbf_CtrlDisplay* Carga();

  QPointer<Lbf_CtrlDisplay> ventana_;
};

// The program's notice, created on first use.
Dll_Display& gDisplay();
// Ends the notice at the end of the session.
void LiberaDisplay();
