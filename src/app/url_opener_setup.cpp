/*
 * Installs the factory's result as the process-wide URL opener, turning a standard exception into
 * a warning.
 */
#include "url_opener_setup.h"

#include "product.h"

#include <QString>

#include <exception>

namespace plenvik {

void setUpUrlOpener(const UrlOpenerFactory &create)
{
    try {
        // If create() throws, setInstance() is not reached.
        os::UrlOpener::setInstance(create());
    } catch (const std::exception &e) {
        qWarning("%ls: the URL opener could not be set up (%s); the application may not work as expected.",
            qUtf16Printable(Product::name()), e.what());
    }
}

} // namespace plenvik
