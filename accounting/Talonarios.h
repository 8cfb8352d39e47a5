#pragma once
// Voucher books (talonarios) of V_TA_CPTE: the number-series alias of a voucher type, the
// validity of a number against the book whose range holds it, and the advance of a book with
// the register row of the used number (V_MV_CTROL_CPTE) when a voucher is saved.

#include <QString>

// The TALONARIO of the book chosen or found last; shared with the book choice.
extern qint16 gTalonarioActual;

// The letters a book may issue, and the column of a book for one of them ("X_ULTIMO_NRO").
// Any other letter raises an error: column names are never made of outside text.
extern const QString kLetrasValidas;  // "A,B,C,E,R,X,M"
bool EsLetraValida(const QString& letra);
QString ColumnaLetra(const QString& letra, const QString& sufijo);
QString ColumnaVence(const QString& letra);

// The voucher type whose books and numbers TC shares (setting "NUM_" + TC), else TC.
QString ObtieneTCNumeracion(const QString& TC);

// Whether Numero is valid for the type, branch and letter; an empty Letra becomes "X".
// Sets gTalonarioActual to the book whose range holds the number.
bool ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                 QString& Letra, QString& Mensaje, const QString& Fecha);

// Numero is the saved voucher's number plus one. With GeneraSentencia the book's UPDATE and
// the register INSERT come back in SentenciaSQL for the save batch; without it the book
// moves at once. A book never moves back.
void ActualizaTalonario(QString& TC, const QString& SistemaCpte, const QString& Sucursal,
                        const QString& Numero, QString& Letra, bool GeneraSentencia,
                        QString& SentenciaSQL, bool RegistraControl, bool OmiteActualizacion);

// The register row of a used number, as the save batch runs it.
QString SentenciaRegistroNumero(const QString& TC, const QString& Sucursal, qint64 Numero,
                                const QString& Letra);
