#include "articles/create/GrabaArticulo.h"

#include "articles/create/CodigoLibre.h"
#include "articles/create/FilasArticulo.h"
#include "articles/create/SentenciaAlta.h"
#include "articles/create/ServiciosAlta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModGrabacion.h"
#include "platform/dialogs/MsgBox.h"
#include "services/Rt_ImgThumbs.h"
#include "session/ModConfiguracion.h"

#include <QCoreApplication>
#include <QThread>

std::function<void()> gAntesDeInsertarArticulo;

namespace {

using dialogs::MsgBox;

constexpr int kIntentos = 5;

QString Veinticinco(const QString& c) { return gUtiles().FormateaCodigo(c.trimmed(), 25); }

void Avisa(const QString& texto, const char* titulo = "Atención") {
  MsgBox(texto, dialogs::vbCritical, QString::fromUtf8(titulo));
}

// The stored code of the article the form stands for: its barcode's; without a barcode, the
// one it shows. A barcode that no article has is a new article, also when it was typed over
// the barcode of the article shown.
QString ArticuloExistente(const DatosArticulo& d) {
  if (!d.codigoBarra.trimmed().isEmpty()) {
    const QVariant v = alta::Valor(
        QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(codigobarra)) = ?"),
        {d.codigoBarra.trimmed()});
    return v.isNull() ? QString() : v.toString();
  }
  if (d.articuloExistente && !d.idArticulo.trimmed().isEmpty()) {
    const QVariant v =
        alta::Valor(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"),
                    {Veinticinco(d.idArticulo)});
    if (!v.isNull()) return v.toString();
  }
  return QString();
}

// An article of the same description is never saved over on a guess.
bool MismaDescripcion(const DatosArticulo& d) {
  if (!d.codigoBarra.trimmed().isEmpty()) return false;
  const QVariant v = alta::Valor(
      QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(DESCRIPCION)) = ?"),
      {d.descripcion.trimmed()});
  if (v.isNull()) return false;
  Avisa(QStringLiteral("Ya existe el artículo ") + v.toString().trimmed() +
        QStringLiteral(" con la descripción \"") + d.descripcion.trimmed() +
        QStringLiteral("\".\nPara modificarlo búsquelo por su código o su código de barras; "
                       "para crear otro, cambie la descripción."));
  return true;
}

// The embedded engine takes its write lock at the first write: taken now, a second
// workstation waits until this save is committed and then reads the new highest code.
void Bloquea() {
  if (gDB().gCnn->embedded())
    alta::Ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET IDARTICULO = IDARTICULO WHERE 1 = 0"));
  else
    alta::Consulta(
        QStringLiteral("SELECT MAX(IDARTICULO) FROM V_MA_ARTICULOS WITH (UPDLOCK, HOLDLOCK)"));
}

void Deshace() {
  if (gDB().gCnn->tranCount() > 0) gDB().gCnn->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
}

bool Duplicada(const FalloSentencia& f) { return f.nativo == 2627 || f.nativo == 2601; }

QString BarraPesable(const QString& codigo, int digitos) {
  const QString c = codigo.trimmed();
  return c.size() < digitos ? c.rightJustified(digitos, QLatin1Char('0')) : c;
}

struct Transaccion {
  DatosArticulo& w;
  const AjustesAlta& a;
  const Clases& k;
  const QString& lista;
  bool nuevo;
  QString codigo25;
  const std::function<void(const QString&)>& progreso;
  alta::FilasEscritas escritas;

  // False when the new code was refused (told already).
  bool Corre() {
    alta::Ejecuta(QStringLiteral("BEGIN TRANSACTION"));
    Bloquea();
    if (nuevo && !CodigoNuevo()) return false;
    alta::FilasReferencia(w, escritas);
    if (w.pesable && w.codigoBarra.trimmed().isEmpty())
      w.codigoBarra = BarraPesable(w.idArticulo, a.digitosCodigo);
    if (auto antes = gAntesDeInsertarArticulo) antes();
    if (nuevo)
      alta::InsertaArticulo(w, codigo25, k);
    else
      alta::ActualizaArticulo(w, codigo25, k);
    escritas.Anota(QStringLiteral("V_MA_ARTICULOS"), {codigo25});
    if (!lista.trimmed().isEmpty()) alta::FilaPrecio(w, codigo25, lista, k, nuevo, escritas);
    if (nuevo) alta::CopiaEquivalencias(w, codigo25, escritas);
    // the barcode typed or scanned is kept: only an article without one gets its number
    if (stock_Igual(Cfg(QStringLiteral("CodigoBarraAutomatico")).trimmed(), "SI") &&
        w.codigoBarra.trimmed().isEmpty())
      alta::CodigoBarraAutomatico(codigo25);
    alta::Ejecuta(QStringLiteral("COMMIT TRANSACTION"));
    return true;
  }

  bool CodigoNuevo() {
    QString tomado;
    codigo25 = SiguienteCodigoArticulo(progreso, &tomado);
    if (!codigo25.isEmpty()) {
      w.idArticulo = codigo25.trimmed();
      return true;
    }
    Deshace();
    MsgBox(QStringLiteral("Error al obtener el nuevo codigo ") + tomado +
               QStringLiteral("\nNo se pudo dar de alta automaticamente"),
           dialogs::vbCritical, QStringLiteral("Atención"));
    return false;
  }

  static bool stock_Igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
  }
};

void InformaFallo(const FalloSentencia& f) {
  QString proceso = QCoreApplication::applicationName();
  const QString lista = QString::number(f.nativo) + QStringLiteral(" : ") + f.descripcion;
  GrabaAuxErr(f.sql, proceso, f.nativo, lista);
  MsgBox(QStringLiteral("No se grabó el artículo.\n") + lista, dialogs::vbCritical,
         QStringLiteral("Aviso al Operador!"));
}

// The picture files of the saved article; its row then names the filed picture.
void Imagen(const DatosArticulo& w, const AjustesAlta& a, const QString& codigo25) {
  if (!w.tieneImagen) return;
  const QString codigo = codigo25.trimmed();
  if (w.rutaImagen.trimmed().isEmpty()) {
    BorraImagenesArticulo(a.carpetaImagenes, codigo, 0);
    return;
  }
  QString carpeta = a.carpetaImagenes, destino;
  if (!GeneraMiniaturas(carpeta, w.rutaImagen.trimmed(), codigo, 0, destino, true)) return;
  try {
    alta::Ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Imagen = NULL, desdetrigger = 1, "
                                 "RutaImagen = ? WHERE IDARTICULO = ?"),
                  {destino, codigo25});
  } catch (const FalloSentencia& f) {
    Avisa(f.descripcion, "Aviso al Operador!");
  }
}

// The price classes of the settings; false, with the message, when one cannot be used.
bool LeeClases(const AjustesAlta& a, Clases& k) {
  k = Clases{ClasePrecioConfigurada(QStringLiteral("ClasePrecioVenta")), QString()};
  if (a.esRetail) k.proveedor = ClasePrecioConfigurada(QStringLiteral("ClasePrecioListaProv"));
  if (!k.venta.isEmpty() && (!a.esRetail || !k.proveedor.isEmpty())) return true;
  Avisa(
      QStringLiteral("La clase de precio configurada (ClasePrecioVenta o "
                     "ClasePrecioListaProv) debe ser un número del 1 al 8. No se grabó el "
                     "artículo."));
  return false;
}

// The save in its transaction (over existente, or new when it is empty: again with another
// code while other workstations take it), then the picture and the replication.
ResultadoGrabacion Graba(DatosArticulo& d, const AjustesAlta& a, const Clases& k,
                         ResultadoGrabacion r, const QString& existente,
                         const std::function<void(const QString&)>& progreso) {
  alta::FilasEscritas escritas;
  try {
    for (int vez = 1;; ++vez) {
      DatosArticulo w = d;
      if (r.existente) w.idArticulo = existente.trimmed();
      Transaccion t{w, a, k, r.lista, !r.existente, existente, progreso, {}};
      try {
        if (!t.Corre()) return r;
      } catch (const FalloSentencia& f) {
        Deshace();
        // another workstation took the code meanwhile: a new one is searched
        if (!r.existente && Duplicada(f) && vez < kIntentos) {
          QThread::msleep(unsigned(20 * vez));
          continue;
        }
        InformaFallo(f);
        return r;
      }
      d = w;
      r.codigo = t.codigo25;
      escritas = t.escritas;
      break;
    }
  } catch (const FalloSentencia& f) {
    Deshace();
    InformaFallo(f);
    return r;
  }
  r.grabado = true;
  Imagen(d, a, r.codigo);
  // Every row the save wrote goes to the group, the rows it refers to first.
  for (alta::FilasEscritas::Fila& f : escritas.filas) {
    while (f.claves.size() < 8) f.claves << QString();
    ActualizaGEmpresas(f.tabla, 2, f.claves, false);
  }
  return r;
}

}  // namespace

QString ClasePrecioConfigurada(const QString& clave) {
  const QString c = Cfg(clave).trimmed();
  if (c.isEmpty()) return QStringLiteral("1");
  return c.size() == 1 && c[0] >= QLatin1Char('1') && c[0] <= QLatin1Char('8') ? c : QString();
}

ResultadoGrabacion ActualizarDatos(DatosArticulo& d, const AjustesAlta& a,
                                   const QString& existente) {
  ResultadoGrabacion r;
  Clases k;
  if (!LeeClases(a, k)) return r;
  r.lista = Cfg(QStringLiteral("Sabo_ListaPR"));
  if (!PuedeModificarArticulos()) {
    Avisa(QStringLiteral("No tiene permiso para modificar artículos ni precios: el artículo ") +
          existente.trimmed() + QStringLiteral(" no se modificó."));
    return r;
  }
  r.existente = true;
  return Graba(d, a, k, r, existente, {});
}

ResultadoGrabacion AltaArticulos(DatosArticulo& d, const AjustesAlta& a,
                                 const std::function<void(const QString&)>& progreso) {
  ResultadoGrabacion r;
  Clases k;
  if (!LeeClases(a, k)) return r;
  r.lista = Cfg(QStringLiteral("Sabo_ListaPR"));
  QString existente;
  try {
    existente = ArticuloExistente(d);
    if (existente.isEmpty() && MismaDescripcion(d)) return r;
  } catch (const FalloSentencia& f) {
    Deshace();
    InformaFallo(f);
    return r;
  }
  if (!existente.isEmpty()) return ActualizarDatos(d, a, existente);
  return Graba(d, a, k, r, QString(), progreso);
}
