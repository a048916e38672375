/*
 * Turns the raw constants of product_config.h into Qt values, once as plain functions for C++ and
 * once as read-only properties of a QML singleton. The singleton's getters are static, so C++ code
 * such as the start-failure message can call them without an instance. No value is stored here:
 * each getter call builds its result anew.
 */
#pragma once

#include "product_config.h"

#include "kit/licenses.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plenvik {

// The product's shared values (cmake/Product.cmake). The home card and the open action read the
// same constants.
namespace product {
inline constexpr const char16_t *name = config::name;
inline constexpr QRgb brandColor = config::brandColor;
// Functions rather than constants, because a QString is built at run time; the UTF-16 source must
// end in a null character, which marks its length.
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
    // Read as Latin-1, one byte per character, unlike the UTF-16 texts above.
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
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QColor brandColor READ brandColor CONSTANT)
    Q_PROPERTY(QColor pageColor READ pageColor CONSTANT)
    Q_PROPERTY(QColor cardColor READ cardColor CONSTANT)
    Q_PROPERTY(QColor cardBorderColor READ cardBorderColor CONSTANT)
    Q_PROPERTY(QColor badgeColor READ badgeColor CONSTANT)
    Q_PROPERTY(QColor headingColor READ headingColor CONSTANT)
    Q_PROPERTY(QColor mutedTextColor READ mutedTextColor CONSTANT)
    Q_PROPERTY(QString platformAddress READ platformAddress CONSTANT)
    Q_PROPERTY(QString legalLine READ legalLine CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QVariantList licenses READ licenses CONSTANT)

public:
    using QObject::QObject;

    static QString name() { return QString::fromUtf16(product::name); }
    static QString description() { return QString::fromUtf16(config::description); }
    // fromRgba keeps the alpha byte, so the constants must be written 0xAARRGGBB: 0xFF336699 is
    // opaque, while 0x336699 has alpha 0 and would be fully transparent.
    static QColor brandColor() { return QColor::fromRgba(product::brandColor); }
    static QColor pageColor() { return QColor::fromRgba(config::pageColor); }
    static QColor cardColor() { return QColor::fromRgba(config::cardColor); }
    static QColor cardBorderColor() { return QColor::fromRgba(config::cardBorderColor); }
    static QColor badgeColor() { return QColor::fromRgba(config::badgeColor); }
    static QColor headingColor() { return QColor::fromRgba(config::headingColor); }
    static QColor mutedTextColor() { return QColor::fromRgba(config::mutedTextColor); }
    static QString platformAddress() { return product::platformAddress(); }
    static QString legalLine() { return product::legalLine(); }
    static QString version() { return product::version(); }
    // Every component Plenvik ships, with its licence (embedded by cmake/Licenses.cmake).
    static QVariantList licenses() { return kit::readLicenseIndex(QStringLiteral(":/plenvik/licenses/index.json")); }
};

} // namespace plenvik
