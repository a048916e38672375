#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Reads a licence index (the JSON that cmake/Licenses.cmake embeds): an array of
// {"component", "license", "texts"}, where "texts" are resource paths relative to the index.
// Returns one {component, license, files} map per entry, in the index's order, as the licence
// page takes them; `files` are the resource paths of the entry's text. The texts themselves
// (well over a megabyte in all) are only read when one is shown.
QVariantList readLicenseIndex(const QString &indexPath);

// An entry's full licence text: its files joined by a blank line, each shown as it is (the build
// has written them as the text to show). A file that cannot be read is reported on the diagnostic
// output and leaves the text short.
QString licenseText(const QStringList &files);

// readLicenseIndex() and licenseText() for QML.
class LicenseTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariantList index(const QString &indexPath) const { return readLicenseIndex(indexPath); }
    Q_INVOKABLE QString read(const QStringList &files) const { return licenseText(files); }
};

} // namespace kit
