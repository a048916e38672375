#include "theme.h"

#include <QQmlEngine>

#include <algorithm>
#include <climits>
#include <cmath>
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

Theme::Theme()
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(200);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_shown = blend(m_from, m_to, t.toDouble());
        emit schemeChanged();
    });
}

void Theme::setSeedColor(const QColor &seed)
{
    if (seed == m_seed)
        return;
    const bool first = !m_seed.isValid();
    m_seed = seed;
    m_to = tonalSpotLightScheme(seed.rgba());
    m_animation.stop();
    if (first || m_animation.duration() <= 0) {
        m_shown = m_to;
        emit schemeChanged();
        return;
    }
    m_from = m_shown;
    m_animation.start();
}

void Theme::setFonts(const QString &text, const QList<TextFace> &faces, const QStringList &icons)
{
    m_fontFamily = text;
    m_faces = faces;
    m_iconFontFamilies = icons;
    emit typographyChanged();
}

void Theme::setAnimationDuration(int ms)
{
    m_animation.setDuration(std::max(ms, 0));
}

QFont Theme::font(int pixelSize, int weight) const
{
    const int used = faceWeight(weight);
    const auto face = std::find_if(m_faces.begin(), m_faces.end(), [&](const TextFace &f) { return f.weight == used; });
    QFont f(face == m_faces.end() ? m_fontFamily : face->family);
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(used));
    return f;
}

int Theme::faceWeight(int wanted) const
{
    int best = wanted;
    int bestDistance = INT_MAX;
    for (const TextFace &face : m_faces) {
        const int w = face.weight;
        const int distance = std::abs(w - wanted);
        if (distance < bestDistance || (distance == bestDistance && w > best)) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

ColorScheme blend(const ColorScheme &from, const ColorScheme &to, double t)
{
    ColorScheme out;
    for (const ColorRole &role : colorRoles()) {
        const Argb a = from.*role.member;
        const Argb b = to.*role.member;
        Argb mixed = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const double ca = (a >> shift) & 0xFF;
            const double cb = (b >> shift) & 0xFF;
            mixed |= Argb(std::lround(ca + (cb - ca) * t)) << shift;
        }
        out.*role.member = mixed;
    }
    return out;
}

} // namespace kit
