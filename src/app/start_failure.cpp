#include "start_failure.h"

#include "os/error_box.h"
#include "product.h"

#include <QQmlError>

namespace plenvik {

QString startFailureMessage(const QList<QQmlError> &errors)
{
    // Qt lists the failing type first and what it was missing last ("Type AboutDialog
    // unavailable", then 'module "QtQuick.Templates" plugin "qtquicktemplates2plugin" not found').
    QString reason;
    if (!errors.isEmpty())
        reason = errors.last().description().isEmpty() ? errors.last().toString() : errors.last().description();
    const QString name = Product::name();
    return name + QStringLiteral(" ishga tushmadi: ") + reason.trimmed() + u'\n' + name +
        QStringLiteral("ni qayta o'rnating.");
}

void reportStartFailure(const QList<QQmlError> &errors)
{
    os::showErrorBox(Product::name(), startFailureMessage(errors));
}

} // namespace plenvik
