#pragma once
// What the quick creation form holds of an article, as the save reads and writes it.

#include <QString>

struct DatosArticulo {
  QString codigoBarra, descripcion, tasaIVA, costo, margen, precio, idArticulo;
  QString idUnidad, descUnidad, idRubro, descRubro, idTipo, descTipo, idFamilia;
  QString cuentaProveedor, codigoArtProveedor, rutaImagen;
  bool exento = false, pesable = false;
  bool tieneImagen = false;        // the form shows a picture
  bool articuloExistente = false;  // an article found by its code or barcode is on the form
};

// The form's settings that the save needs.
struct AjustesAlta {
  QString carpetaImagenes;
  int digitosCodigo = 5;
  bool esRetail = false;
};

struct ResultadoGrabacion {
  bool grabado = false;
  bool existente = false;  // an existing article was saved over
  QString codigo;          // the article's code as stored (25 characters)
  QString lista;           // the price list written (setting Sabo_ListaPR), may be empty
};
