#pragma once
// The arithmetic of the banner pictures: the proportional fit of a picture into its box and
// where the pictures are kept.

#include <QString>

namespace vwin {

// One shrink step: lado loses cantidad and otroLado keeps the proportion it had (single
// precision, as the picture sizes are kept).
void ReduceProporcional(float& lado, float& otroLado, float cantidad);

// W x H fitted into WM x HM with the proportions kept; a picture that fits keeps its size.
// A box without room (a side not above 0) gives 0 x 0: nothing is drawn.
void AjustaProporcionLogo(float W, float H, float WM, float HM, float& finalW, float& finalH);

// A folder (no dot from the second character on) or a file, taken under the program folder
// unless absolute; a folder ends with a separator. Either separator is accepted. Shorter
// than three characters: the empty text.
QString CompletaRutaAplicacion(const QString& ruta);

// The thumbnail of an article: "thumbs3" under the picture folder, the code and ".bmp".
QString RutaMiniatura(const QString& rutaImagenes, const QString& idArticulo);

}  // namespace vwin
