#pragma once
// Accounts of payment means: the retention and discount accounts of collections and
// payments, and what kind of payment means an account is.

#include "platform/ado/Recordset.h"

#include <QString>

void CuentaIVADF(QString& CuentaRetIVA, QString& CuentaRetIB, QString& CuentaRetGan,
                 QString& CuentaDescuento, bool EsCobranza);

bool EsCuentaEfectivo(const QString& CodOpcional, QString& DescCuenta, const QString& CodCuenta);
bool EsCuentaCheque(const QString& CodOpcional, QString& DescCuenta, const QString& CodCuenta);
bool EsCuentaTarjeta(const QString& CodOpcional, QString& DescCuenta, const QString& CodCuenta);
bool EsCuentaChequeBanco(const QString& CodOpcional, QString& CodCuenta, const QString& NoUsado,
                         QString& DescCuenta);
bool EsCuentaDC(const QString& CodOpcional, QString& CodCuenta, const QString& NoUsado,
                QString& DescCuenta);
bool EsCuentaDB(const QString& CodOpcional, QString& CodCuenta, const QString& NoUsado,
                QString& DescCuenta);

// Finds the account by its code or its optional code (PorCodigoOpcional says which first),
// trying the other when the first finds nothing; the row stays in LRCS.
bool ExisteCuenta(QString& CodCuenta, ado::RecordsetPtr& LRCS, bool SoloLectura,
                  bool& PorCodigoOpcional);
