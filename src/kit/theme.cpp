#include "theme.h"

#include <QQmlEngine>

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

void Theme::setFonts(const QString &text, const QList<int> &faceWeights, const QString &icons)
{
    m_fontFamily = text;
    m_faceWeights = faceWeights;
    m_iconFontFamily = icons;
    emit typographyChanged();
}

QFont Theme::font(int pixelSize, int weight) const
{
    QFont f(m_fontFamily);
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(faceWeight(weight)));
    return f;
}

int Theme::faceWeight(int wanted) const
{
    int best = wanted;
    int bestDistance = INT_MAX;
    for (int w : m_faceWeights) {
        const int distance = std::abs(w - wanted);
        if (distance < bestDistance || (distance == bestDistance && w > best)) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace kit
