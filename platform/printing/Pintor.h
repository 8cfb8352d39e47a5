#pragma once
// Paints laid-out pages on a paged device (PDF writer, printer, preview): millimetres become
// device units, the page numbers go into their texts.

#include "platform/printing/Documento.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace printing {

// The page layout of the document, with no margins: the report keeps its own.
QPageLayout DisposicionDe(const Documento& doc);

// Paints pages desde..hasta (from 1; 0, 0 for all) on painter, which is active on device.
void PintaDocumento(const Documento& doc, QPainter& painter, QPagedPaintDevice& device,
                    int desde = 0, int hasta = 0);

}  // namespace printing
