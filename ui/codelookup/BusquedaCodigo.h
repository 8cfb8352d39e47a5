#pragma once
// The code lookup control: laid over a code field, it searches the table the field's Tag
// names as the user types, lists the matches, lets the user choose one, keep the typed text,
// add a new row or cancel, and reports the code through CodigoSeleccionado. For "FECHA" it
// shows a month calendar instead. It keeps a database connection of its own.

#include <QWidget>

#include "platform/ado/Connection.h"
#include "platform/vb/RuntimeError.h"
#include "ui/codelookup/DefinicionBusqueda.h"

#include <array>
#include <memory>

class QListWidget;
class QListWidgetItem;

namespace forms {
class ComboBox;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class TextBox;
}  // namespace forms

class BusquedaCodigo : public QWidget {
  Q_OBJECT

 public:
  explicit BusquedaCodigo(QWidget* parent = nullptr, const QString& name = QString());
  ~BusquedaCodigo() override;

  // Public members, kept for the life of the control.
  QString Buscar;
  QString TextoIngresado;
  QString codigo;
  QString CodigoNoConfirmado;
  QString CodigoAnt;
  QString idLista;
  QString Cuenta;
  QString Usuario;
  bool DeshabilitarBCArticulos = false;
  bool DeshabilitarBCTodos = false;
  QString TablaEspecial, CampoEspecial, CodigoEspecial, FechaCalendario;

  QString gConnString() const { return connString_; }
  void SetgConnString(const QString& s) { connString_ = s; }
  QString ConnString() const { return connString_; }
  void SetConnString(const QString& s) { connString_ = s; }
  QString Tabla() const { return def_.Tabla; }
  void SetTabla(const QString& t) { def_.Tabla = t; }
  int SelStartInicial() const { return selStartInicial_; }
  void SetSelStartInicial(int p) { selStartInicial_ = p; }
  const DefinicionBusqueda& Definicion() const { return def_; }
  bool ConexionAbierta() const { return conexionAbierta_; }
  // The search box takes its bold font when the lookup first shows: a font change lays out
  // its text, and a window builds its lookups hidden.
  void setVisible(bool visible) override;

  bool BusquedaDisponible(const QString& TB);
  bool AltaDisponible();
  void AbrirConexion();
  void Busqueda();
  void ObtieneCodigo(bool DesdeTxt = false);
  void CargarCalendario();
  QString sp_Cfg(const QString& Campo, QString* ValorAux = nullptr);
  int TratamientoErrores(const vb::RuntimeError& CodErr, int Botones = 18,
                         const QString& Rutina = QString());
  QString FmtLeerCodigo(const QString& codigo, int Largo = 0) const;
  // A field's value as text, Null as empty.
  static QString FieldVal(const QVariant& recFieldVal) {
    return recFieldVal.isNull() ? QString() : recFieldVal.toString();
  }
  // Calendar helpers (the month shown and the pressed day).
  void ArmarAlmanaque(int Mes, int año);
  void Seleccionar(int DIA);
  int IndCaption(const QString& Caption) const;

  // Children, by their names in the form.
  forms::TextBox* TxtBusqueda = nullptr;
  QListWidget* LstBusqueda = nullptr;
  forms::PictureBox* IMGOK = nullptr;
  forms::PictureBox* imgMas = nullptr;
  forms::PictureBox* ImgX = nullptr;
  // The calendar's controls exist once a date lookup has shown it.
  forms::Frame* Calendar = nullptr;
  forms::ComboBox* CmbMes = nullptr;
  forms::ComboBox* CmbAño = nullptr;
  std::array<forms::Label*, 7> LblDesc{};
  std::array<forms::OptionButton*, 42> OptDia{};

 signals:
  void CodigoSeleccionado();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A press of the mouse in the search box leaves the caret where it is and drops any
  // selection.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void creaControles();
  void asegurarCalendario();
  void creaCalendario();
  void conectaEventos();
  void conectaCalendario();
  void AplicaEstiloControl();
  void teclaPrevia(int& KeyCode, int Shift);
  void enterEnBusqueda();
  void alClicLista(QListWidgetItem* item);
  void clicAceptar();
  void clicCancelar();
  void clicAlta();
  void clicDia(int i);
  void dobleClicDia(int i);
  void escribeDia(int i);
  void ClsDatosOk(forms::TextBox* Textos, int& KeyAscii);
  void CargarMesAño();
  bool calendarioVisible() const;
  void restriccionVendedor();
  ado::ConnectionPtr conexion();
  void llenaLista();
  bool reduceAnterior();
  QString claveBusqueda() const;

  QString connString_;
  int selStartInicial_ = 0;
  DefinicionBusqueda def_;
  int largoCodigoAlta_ = 4;
  bool omitirBusqueda_ = false;
  bool calendarioArmado_ = false;
  bool conexionAbierta_ = false;
  ado::ConnectionPtr cnn_;
  // The last search's rows: a text that extends its text only narrows them, and when they
  // were all the matches (fewer than the cap) they are filtered here without a query.
  struct Fila {
    QString descripcion, codigo;
  };
  std::vector<Fila> ultimas_;
  QString ultimaClave_;
  QString ultimoBuscar_;
  bool ultimaCompleta_ = false;
};
