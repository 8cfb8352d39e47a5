#include "platform/ado/Ado.h"

namespace ado {

QString errorText(long number) {
  switch (number) {
    case adErrNoCurrentRecord:
      return QStringLiteral(
          "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
          "requires a current record.");
    case adErrIllegalOperation:
      return QStringLiteral("Operation is not allowed in this context.");
    case adErrNotUpdatable:
      return QStringLiteral(
          "Current Recordset does not support updating. This may be a limitation of the provider, "
          "or "
          "of the selected locktype.");
    case adErrItemNotFound:
      return QStringLiteral(
          "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    case adErrObjectClosed:
      return QStringLiteral("Operation is not allowed when the object is closed.");
    case adErrObjectOpen:
      return QStringLiteral("Operation is not allowed when the object is open.");
    case adErrInvalidConnection:
      return QStringLiteral(
          "The connection cannot be used to perform this operation. It is either closed or invalid "
          "in "
          "this context.");
    case adCommandTimeout:
      return QStringLiteral("Query timeout expired");
    default:
      return QStringLiteral("Unspecified error");
  }
}

bool isTextType(int type) {
  return type == adChar || type == adVarChar || type == adLongVarChar || type == adWChar ||
         type == adVarWChar || type == adLongVarWChar || type == adBSTR;
}

bool isBinaryType(int type) {
  return type == adBinary || type == adVarBinary || type == adLongVarBinary;
}

bool isNumericType(int type) {
  switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adNumeric:
      return true;
    default:
      return false;
  }
}

bool isDateType(int type) {
  return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp;
}

int schemaDataType(int type) {
  switch (type) {
    case adVarChar:
    case adLongVarChar:
      return adChar;
    case adVarWChar:
    case adLongVarWChar:
      return adWChar;
    case adVarBinary:
    case adLongVarBinary:
      return adBinary;
    default:
      return type;
  }
}

Exception::Exception(long number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      source_(source) {}

void raise(long number, const QString& source) {
  throw Exception(number, errorText(number), source);
}

}  // namespace ado
