#pragma once

#include <QString>

namespace kit {

// The text that a Debian machine-readable copyright file (copyright-format 1.0) encodes: the
// continuation lines of its fields without the space that marks them, and " ." lines as the
// blank lines they stand for. Fields, stanzas and deeper indentation stay as they are; so does
// any text in another format.
QString decodeDebianCopyright(const QString &text);

} // namespace kit
