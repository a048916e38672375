#pragma once

#include <QString>

namespace os {

// Tells the user of a program that has no console why it stops: on Windows in a modal message
// box, which returns once it is closed. Elsewhere the reason has gone to the console already,
// so this does nothing.
void showErrorBox(const QString &title, const QString &text);

} // namespace os
