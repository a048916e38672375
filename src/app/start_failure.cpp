#include "start_failure.h"

#include "product_config.h"

#include <QQmlError>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace plenvik {

QString startFailureMessage(const QList<QQmlError> &errors)
{
    // Qt lists the failing type first and what it was missing last ("Type AboutDialog
    // unavailable", then 'module "QtQuick.Templates" plugin "qtquicktemplates2plugin" not found').
    QString reason;
    if (!errors.isEmpty())
        reason = errors.last().description().isEmpty() ? errors.last().toString() : errors.last().description();
    const QString name = QString::fromUtf16(config::name);
    return name + QStringLiteral(" ishga tushmadi: ") + reason.trimmed() + u'\n' + name +
        QStringLiteral("ni qayta o'rnating.");
}

void reportStartFailure(const QList<QQmlError> &errors)
{
#ifdef Q_OS_WIN
    const QString text = startFailureMessage(errors);
    const QString title = QString::fromUtf16(config::name);
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()), reinterpret_cast<const wchar_t *>(title.utf16()),
        MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
#else
    Q_UNUSED(errors);
#endif
}

} // namespace plenvik
