#pragma once

#include <QList>
#include <QString>

class QQmlError;

namespace plenvik {

// A start whose home screen did not load (a QML module or plugin missing from a damaged
// installation): the text that tells the user so, naming what Qt found missing.
QString startFailureMessage(const QList<QQmlError> &errors);

// Says so where the user sees it: on Windows, which gives a windowed program no console, in a
// message box; elsewhere Qt has already printed the reason on the console.
void reportStartFailure(const QList<QQmlError> &errors);

} // namespace plenvik
