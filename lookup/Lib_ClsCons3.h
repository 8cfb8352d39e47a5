#pragma once
// The lookup engine: from a table name, a mask or a complete statement it builds a bounded
// query, shows the list or tree lookup modally and keeps the user's choice in its members.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class ListaConsulta;
class ArbolConsulta;

// How the engine shows its dialogs; tests install one that answers without a window.
class PresentadorConsultas {
 public:
  virtual ~PresentadorConsultas() = default;
  virtual std::unique_ptr<ListaConsulta> CreaLista();
  virtual void MuestraLista(ListaConsulta& lista);
  virtual std::unique_ptr<ArbolConsulta> CreaArbol();
  virtual void MuestraArbol(ArbolConsulta& arbol);
};

class Lib_ClsCons3 {
 public:
  Lib_ClsCons3();
  ~Lib_ClsCons3();

  QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
  QString MuestraStock;
  QStringList CmpsDevueltos;
  std::optional<QStringList> Valores = QStringList();
  std::optional<QStringList> Cantidades;
  bool Checks = false;
  QString ValorDevuelto;
  QString gConnString;
  QString gRutaMascaraConsultas;
  bool gUsarMascarasConsultas = false;
  bool UsaCantidades = false;
  QString CampoDevuelto;

  // The ticked options (the first character of each option: "1" ticked); always "". The
  // ticked texts come back in Valores (none when cancelled).
  QString CheckOpciones(const QString& Titulo, const QStringList& Opc);
  // The chosen option; "" when cancelled.
  QString MenuOpciones(const QString& Titulo, const QStringList& Opc);
  // One lookup. CmpsDevueltos (the engine's own list, or none) names the further columns
  // whose values come back in Valores; it is emptied afterwards.
  void ConsultaSearch(const QString& sql, QStringList* CmpsDevueltos = nullptr,
                      const QString& Clave = QString(), QString* CampoBusqueda = nullptr,
                      QString* Where = nullptr, const QString& SentenciaOpcional = QString(),
                      bool TreeView = false, const QString& ValoresDefault = QString());
  void GrabaConsultaDefault() {}
  // The chosen line of a text file; "" when cancelled or when the file does not exist.
  QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                               const QString& Separador = QString());

  // gConsulta, created on first use; Libera drops it (session end, tests).
  static Lib_ClsCons3& Global();
  static void Libera();
  static void setPresentador(std::shared_ptr<PresentadorConsultas> presentador);
  static PresentadorConsultas& Presentador();

 private:
  void MuestraLista(const QString& sentencia, QStringList* cmps, const QString& Clave,
                    const QString& CampoBusqueda, const QString& ValoresDefault);
  void MuestraArbol(const QString& sentencia);
  void Termina(QStringList* cmps);
  QString Opciones(const QString& Titulo, const QStringList& Opc, bool tildes);

  bool usaConsultaLike_ = false;
};

inline Lib_ClsCons3& gConsulta() { return Lib_ClsCons3::Global(); }
// The instance of the secondary company database; no lookup runs on it.
Lib_ClsCons3& gConsultaSecundaria();
