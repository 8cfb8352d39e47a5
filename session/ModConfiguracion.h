#pragma once
// The settings store over TA_CONFIGURACION of the session database (gDB) and of the
// statistics database (gDBKV). A setting without a row reads as one blank (" ").

#include <QString>
#include <QVariant>

// Table the store reads and writes; blank means "TA_CONFIGURACION".
extern QString gTablaConfiguracion;
extern bool gCacheCfgCargada;

QString Cfg(const QString& Clave, QString& ValorAux,
            const QString& Grupo = QStringLiteral("DATOS"));
QString Cfg(const QString& Clave, const QString& Grupo = QStringLiteral("DATOS"));
QString CfgAux(const QString& Clave, const QString& Valor = QString());
// True when the row was written; a refused write is shown in the error box. A delete of a
// key that has no row changes nothing.
bool GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux = QString(),
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"),
              bool Recorta = true, bool Borra = false);
QString CfgKV(const QString& Clave, QString& ValorAux);
QString CfgKV(const QString& Clave);
bool GrabaCfgKV(const QString& Clave, const QVariant& Valor, const QString& ValorAux = QString(),
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"),
                bool Recorta = true);

// The cache serves only the suite's sales executables; in this program it stays off.
bool CfgCacheHabilitado();
void CfgCacheCrear();
QString CfgCacheClave(const QString& Clave, const QString& Grupo);
void CfgCachePrecargarConfiguracion(bool Forzar);
bool CfgCacheObtener(const QString& Clave, QString& Valor, QString& ValorAux, const QString& Grupo);
void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux,
                     const QString& Grupo);
void CfgCacheQuitar(const QString& Clave, const QString& Grupo);
