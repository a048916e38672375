#pragma once

#include "product_config.h"

#include "kit/licenses.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plenvik {

// The product's shared values. The home card and the open action read the same constants.
namespace product {
inline constexpr char16_t name[] = u"Plenvik";
inline constexpr QRgb brandColor = 0xFF0B63F6;
inline QString platformAddress()
{
    return QString::fromUtf16(config::platformAddress);
}
inline QString legalLine()
{
    return QString::fromUtf16(config::legalLine);
}
inline QString version()
{
    return QString::fromLatin1(config::version);
}
} // namespace product

// The same values for QML.
class Product : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QColor brandColor READ brandColor CONSTANT)
    Q_PROPERTY(QString platformAddress READ platformAddress CONSTANT)
    Q_PROPERTY(QString legalLine READ legalLine CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QVariantList licenses READ licenses CONSTANT)

public:
    using QObject::QObject;

    static QString name() { return QString::fromUtf16(product::name); }
    static QColor brandColor() { return QColor::fromRgba(product::brandColor); }
    static QString platformAddress() { return product::platformAddress(); }
    static QString legalLine() { return product::legalLine(); }
    static QString version() { return product::version(); }
    // Every component Plenvik ships, with its licence (embedded by cmake/Licenses.cmake).
    static QVariantList licenses() { return kit::readLicenseIndex(QStringLiteral(":/plenvik/licenses/index.json")); }
};

} // namespace plenvik
