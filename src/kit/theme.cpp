/*
 * Holds one process-wide theme whose setters store the new values before they signal, so bound QML
 * properties read the new state. A font request first maps the wanted weight to a loaded face,
 * then asks for that face by its own family name and registered weight.
 */
#include "theme.h"

#include <QQmlEngine>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kit {

Theme *Theme::instance()
{
    static Theme *theme = new Theme; // lives as long as the process; QML never owns it
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    Theme *theme = instance();
    // Without this the engine could take ownership of the returned object and delete it, leaving
    // instance() with a dangling pointer.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

Theme::Theme() = default;

void Theme::setSeedColor(const QColor &seed)
{
    if (seed == m_seed)
        return;
    m_seed = seed;
    m_scheme = tonalSpotLightScheme(seed.rgba());
    emit schemeChanged();
}

void Theme::setFonts(const QString &text, const QList<TextFace> &faces, const QStringList &icons)
{
    m_fontFamily = text;
    m_faces = faces;
    m_iconFontFamilies = icons;
    emit typographyChanged();
}

QFont Theme::font(int pixelSize, int weight) const
{
    const int used = faceWeight(weight);
    // With no faces loaded the lookup fails, and the font falls back to the text family at the
    // wanted weight.
    const auto face = std::find_if(m_faces.begin(), m_faces.end(), [&](const TextFace &f) { return f.weight == used; });
    QFont f(face == m_faces.end() ? m_fontFamily : face->family);
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(face != m_faces.end() && face->registeredWeight > 0 ? face->registeredWeight : used));
    return f;
}

int Theme::faceWeight(int wanted) const
{
    int best = wanted;
    int bestDistance = INT_MAX;
    for (const TextFace &face : m_faces) {
        const int w = face.weight;
        const int distance = std::abs(w - wanted);
        // The second test makes ties independent of list order: 400 and 600 are both 100 away from
        // 500, and 600 wins either way.
        if (distance < bestDistance || (distance == bestDistance && w > best)) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace kit
