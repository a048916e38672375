#include "licenses.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace kit {

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("kit: the licence text %s could not be read", qPrintable(path));
        return {};
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

QVariantList readLicenseIndex(const QString &indexPath)
{
    QFile file(indexPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("kit: the licence index %s could not be read", qPrintable(indexPath));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument index = QJsonDocument::fromJson(file.readAll(), &error);
    if (!index.isArray()) {
        qWarning("kit: the licence index %s is not a JSON array (%s)", qPrintable(indexPath),
            qPrintable(error.errorString()));
        return {};
    }

    const QString dir = QFileInfo(indexPath).path();
    QVariantList entries;
    for (const QJsonValue &value : index.array()) {
        const QJsonObject entry = value.toObject();
        QStringList texts;
        for (const QJsonValue &text : entry.value(u"texts").toArray())
            texts << readText(dir + u'/' + text.toString());
        entries << QVariantMap {
            {QStringLiteral("component"), entry.value(u"component").toString()},
            {QStringLiteral("license"), entry.value(u"license").toString()},
            {QStringLiteral("text"), texts.join(u"\n\n")},
        };
    }
    return entries;
}

} // namespace kit
