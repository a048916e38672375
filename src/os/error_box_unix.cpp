/*
 * Lets callers report an error without a platform check; both arguments are ignored.
 */
#include "error_box.h"

namespace os {

void showErrorBox(const QString &, const QString &) { }

} // namespace os
