#pragma once

#include <QString>
#include <QVariantList>

namespace kit {

// Reads a licence index (the JSON that cmake/Licenses.cmake embeds): an array of
// {"component", "license", "texts"}, where "texts" are resource paths relative to the index.
// Returns one {component, license, text} map per entry, in the index's order, as the licence
// page takes them; an entry's text is its files joined by a blank line. A file that cannot be
// read is reported on the diagnostic output and leaves its entry's text short.
QVariantList readLicenseIndex(const QString &indexPath);

} // namespace kit
