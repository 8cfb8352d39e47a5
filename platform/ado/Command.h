#pragma once
// ADO Command with parameters. The engines take plain text, so the parameters are bound
// here as safely quoted literals: "?" markers of a text command in order, and named
// arguments of a stored procedure ("EXEC name @a = ..."). Output parameters and the
// return value are read back through variables the batch declares.

#include "platform/ado/Ado.h"
#include "platform/ado/Recordset.h"
#include "platform/tsql/Markers.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace ado {

enum ParameterDirectionEnum {
  adParamUnknown = 0,
  adParamInput = 1,
  adParamOutput = 2,
  adParamInputOutput = 3,
  adParamReturnValue = 4,
};

class Parameter {
 public:
  Parameter(const QString& name, int type, int direction, long size, const QVariant& value)
      : name_(name), type_(type), direction_(direction), size_(size), value_(value) {}
  QString Name() const { return name_; }
  int Type() const { return type_; }
  int Direction() const { return direction_; }
  long Size() const { return size_; }
  const QVariant& Value() const { return value_; }
  void setValue(const QVariant& value) { value_ = value; }
  void setValue(QVariant&& value) { value_ = std::move(value); }
  int Precision() const { return precision_; }
  void setPrecision(int p) { precision_ = p; }
  int NumericScale() const { return scale_; }
  void setNumericScale(int s) { scale_ = s; }

 private:
  QString name_;
  int type_;
  int direction_;
  long size_;
  QVariant value_;
  int precision_ = 18;
  int scale_ = 0;
};
using ParameterPtr = std::shared_ptr<Parameter>;

class Parameters {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Append(const ParameterPtr& parameter) { items_.push_back(parameter); }
  // By position from 0, or by name ignoring case (with or without "@"); raises
  // adErrItemNotFound when there is none.
  Parameter& Item(int index) const;
  Parameter& Item(const QString& name) const;
  Parameter& operator()(int index) const { return Item(index); }
  Parameter& operator()(const QString& name) const { return Item(name); }
  void Delete(int index);
  std::vector<ParameterPtr>::const_iterator begin() const { return items_.begin(); }
  std::vector<ParameterPtr>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<ParameterPtr> items_;
};

class Command {
 public:
  ConnectionPtr ActiveConnection() const { return connection_; }
  void setActiveConnection(const ConnectionPtr& connection) { connection_ = connection; }
  QString CommandText() const { return text_; }
  void setCommandText(const QString& text) { text_ = text; }
  int CommandType() const { return type_; }
  void setCommandType(int type) { type_ = type; }
  int CommandTimeout() const { return timeout_; }
  void setCommandTimeout(int seconds) { timeout_ = seconds; }
  ado::Parameters& Parameters() { return parameters_; }

  ParameterPtr CreateParameter(const QString& name = QString(), int type = adEmpty,
                               int direction = adParamInput, long size = 0,
                               const QVariant& value = QVariant()) const;

  // Runs the command on its connection; failures land in the connection's Errors (a
  // missing connection raises adErrInvalidConnection). Output parameters get their values.
  RecordsetPtr Execute(long* recordsAffected = nullptr, long options = adOptionUnspecified);

  // Execute with these input values in order instead of the parameters, each as a parameter
  // created without a type takes it (a Null as a Null of text): a batch of rows is bound
  // without an object for each value. Off the embedded engine, or for a value it cannot
  // bind, the parameters are made of them and Execute runs.
  RecordsetPtr ExecuteValues(const std::vector<const QVariantList*>& parts);

  // The batch Execute sends, or an empty text with the reason in error.
  QString batchText(bool embedded, QString* error = nullptr) const;

 private:
  // The run of a text command on the embedded engine with its values bound; nullopt when
  // the command goes as a batch text. tooFew: fewer values than markers, nothing run.
  std::optional<EngineOutcome> runMarked(bool& tooFew);
  bool bindsItself() const;  // a text command on the open embedded engine
  // The value at i of the next run made of v as the given type; false when it has none. id and
  // null are v's type id and isNull(), asked once by the caller.
  bool markValue(const QVariant& v, int id, bool null, int type, size_t i);
  EngineOutcome runValues(bool& tooFew);
  RecordsetPtr refuse(const QString& error);  // recorded on the connection, nothing run
  RecordsetPtr finish(EngineOutcome& out, long* recordsAffected, long options);

  ConnectionPtr connection_;
  QString text_;
  int type_ = adCmdUnspecified;
  int timeout_ = 30;
  ado::Parameters parameters_;
  std::vector<tsql::MarkerValue> values_;  // of the last run on the embedded engine
  // What each of those values was made from, where it was a double or a text: the same double,
  // or the same shared characters, of the same type leaves its value as it is (writing a
  // double's literal is the costly part; a row's texts mostly repeat the row before).
  struct Kept {
    quint64 bits = 0;
    int type = adEmpty;
    bool kept = false;
    bool text = false;     // a text's value, which holds its characters
    bool integer = false;  // bits: a whole number's value, not a double's
  };
  std::vector<Kept> kept_;
};
using CommandPtr = std::shared_ptr<Command>;

}  // namespace ado
