/*
 * Owns the process-wide opener in a function-local static; instance() lends a raw pointer, null
 * until one is set.
 */
#include "url_opener.h"

namespace platform {

namespace {
std::unique_ptr<UrlOpener> &slot()
{
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}
} // namespace

UrlOpener *UrlOpener::instance()
{
    return slot().get();
}

void UrlOpener::setInstance(std::unique_ptr<UrlOpener> opener)
{
    slot() = std::move(opener);
}

} // namespace platform
