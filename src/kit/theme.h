#pragma once

#include "color/color_scheme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kit {

// The application's Material 3 theme: the colour scheme generated from one seed, the type scale
// in the application's font family, and the state-layer opacities. One per process.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor seedColor READ seedColor NOTIFY schemeChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY schemeChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY schemeChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY schemeChanged)

    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY typographyChanged)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY typographyChanged)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium NOTIFY typographyChanged)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall NOTIFY typographyChanged)
    Q_PROPERTY(QFont titleLarge READ titleLarge NOTIFY typographyChanged)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge NOTIFY typographyChanged)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium NOTIFY typographyChanged)
    Q_PROPERTY(QFont labelLarge READ labelLarge NOTIFY typographyChanged)

    Q_PROPERTY(qreal hoverOpacity MEMBER hoverOpacity CONSTANT)
    Q_PROPERTY(qreal focusOpacity MEMBER focusOpacity CONSTANT)
    Q_PROPERTY(qreal pressOpacity MEMBER pressOpacity CONSTANT)

public:
    static constexpr qreal hoverOpacity = 0.08;
    static constexpr qreal focusOpacity = 0.12;
    static constexpr qreal pressOpacity = 0.12;

    static Theme *instance();
    static Theme *create(QQmlEngine *, QJSEngine *);

    // The scheme is generated from the seed (light tonal spot).
    void setSeedColor(const QColor &seed);
    // One loaded face of the text family: the family name loading it gave, its weight, and the
    // weight the font database registered it with under that family (where 0, its weight).
    struct TextFace {
        QString family;
        int weight = 400;
        int registeredWeight = 0;
    };
    // faces: the text family's loaded faces; a wanted weight takes the nearest. Each face is
    // asked for by the family name it loaded as and at the weight it was registered with
    // (docs/decisions/faces-at-registered-weight.md). icons: every glyph font's family, first
    // preferred.
    void setFonts(const QString &text, const QList<TextFace> &faces, const QStringList &icons);

    QColor seedColor() const { return m_seed; }
    const ColorScheme &scheme() const { return m_scheme; }
    QColor primary() const { return color(m_scheme.primary); }
    QColor onPrimary() const { return color(m_scheme.onPrimary); }
    QColor secondary() const { return color(m_scheme.secondary); }
    QColor surface() const { return color(m_scheme.surface); }
    QColor onSurface() const { return color(m_scheme.onSurface); }
    QColor onSurfaceVariant() const { return color(m_scheme.onSurfaceVariant); }
    QColor surfaceContainerHigh() const { return color(m_scheme.surfaceContainerHigh); }
    QColor outline() const { return color(m_scheme.outline); }
    QColor outlineVariant() const { return color(m_scheme.outlineVariant); }
    QColor scrim() const { return color(m_scheme.scrim); }

    QString fontFamily() const { return m_fontFamily; }
    QString iconFontFamily() const { return m_iconFontFamilies.value(0); }
    QStringList iconFontFamilies() const { return m_iconFontFamilies; }
    QFont headlineMedium() const { return font(28, 400); }
    QFont headlineSmall() const { return font(24, 400); }
    QFont titleLarge() const { return font(22, 400); }
    QFont bodyLarge() const { return font(16, 400); }
    QFont bodyMedium() const { return font(14, 400); }
    QFont labelLarge() const { return font(14, 500); }
    // A weight the family can render: the nearest face's, ties going to the heavier face so that
    // emphasis survives (500 becomes 600 in a family without a Medium face).
    int faceWeight(int wanted) const;
    // A role above at another weight (emphasis), in the face that has the weight.
    Q_INVOKABLE QFont weighted(const QFont &role, int weight) const { return font(role.pixelSize(), weight); }
    // The text font at a size and weight, in the face that has the weight (see faceWeight). For
    // QML text whose size is none of the roles'.
    Q_INVOKABLE QFont font(int pixelSize, int weight) const;

signals:
    void schemeChanged();
    void typographyChanged();

private:
    Theme();
    static QColor color(Argb argb) { return QColor::fromRgba(argb); }

    QColor m_seed;
    ColorScheme m_scheme;
    QString m_fontFamily;
    QStringList m_iconFontFamilies;
    QList<TextFace> m_faces;
};

} // namespace kit
