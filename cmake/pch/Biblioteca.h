// Precompiled for every library that links Qt Widgets: the Qt and standard headers most files
// include and the widest platform headers (stable ones: a change here rebuilds everything).
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
