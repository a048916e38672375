/*
 * Text whose first line passes the format test is decoded line by line and rejoined with bare
 * newlines; other text returns untouched, CRLF endings included.
 */
#include "debian_copyright.h"

#include <QRegularExpression>
#include <QStringList>

namespace kit {

namespace {

bool isMachineReadable(const QString &text)
{
    // Anchored to the very start, so a blank line before the field leaves the text undecoded.
    static const QRegularExpression format(
        QStringLiteral("\\AFormat:[ \\t]*\\S*(copyright-format|dep5)"), QRegularExpression::CaseInsensitiveOption);
    return format.match(text).hasMatch();
}

} // namespace

QString decodeDebianCopyright(const QString &text)
{
    if (!isMachineReadable(text))
        return text;
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.startsWith(u' ') && !line.startsWith(u'\t'))
            continue; // a field's first line, or the blank line between stanzas
        line.remove(0, 1);
        // Trailing whitespace is ignored only for the dot test: " .  " becomes empty, but "  ."
        // stays as " .".
        QStringView rest(line);
        while (!rest.isEmpty() && rest.back().isSpace())
            rest.chop(1);
        if (rest == u".")
            line.clear();
    }
    return lines.join(u'\n');
}

} // namespace kit
