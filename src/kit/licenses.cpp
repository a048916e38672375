/*
 * Works in two stages: the index becomes maps of names and file paths, and a map's paths later
 * come back to be read and joined into one text. Failures are logged and give an empty or shorter
 * result. Nothing is cached, so each call reads its files again.
 */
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
    // A parse failure leaves a null document, so this one check covers malformed JSON as well as a
    // top-level object.
    if (!index.isArray()) {
        qWarning("kit: the licence index %s is not a JSON array (%s)", qPrintable(indexPath),
            qPrintable(error.errorString()));
        return {};
    }

    const QString dir = QFileInfo(indexPath).path();
    QVariantList entries;
    for (const QJsonValue &value : index.array()) {
        // toObject() and toArray() give empty values on a type mismatch, so a malformed entry
        // still yields a map, with empty strings and no files.
        const QJsonObject entry = value.toObject();
        QStringList files;
        for (const QJsonValue &text : entry.value(u"texts").toArray())
            files << dir + u'/' + text.toString();
        entries << QVariantMap {
            {QStringLiteral("component"), entry.value(u"component").toString()},
            {QStringLiteral("license"), entry.value(u"license").toString()},
            {QStringLiteral("files"), files},
        };
    }
    return entries;
}

QString licenseText(const QStringList &files)
{
    QStringList texts;
    // An unreadable file adds an empty string, so its separator stays in the result.
    for (const QString &file : files)
        texts << readText(file);
    return texts.join(u"\n\n");
}

} // namespace kit
