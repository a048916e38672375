/*
 * Both strings are ignored and no box appears.
 */
#include "error_box.h"

namespace platform {

void showErrorBox(const QString &, const QString &) { }

} // namespace platform
