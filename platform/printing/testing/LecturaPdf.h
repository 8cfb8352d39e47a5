#pragma once
// The text of a PDF as poppler's pdftotext reads it (layout kept, blanks collapsed).

#include <QString>

QString TextoPdf(const QString& pdf);
