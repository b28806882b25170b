#include "update/VersionNumber.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace {

bool IsDecimal(QStringView part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The numeric parts without their leading zeros; none when the text is not a version.
std::optional<QList<QStringView>> NumericParts(QStringView version)
{
    const qsizetype tag = version.indexOf(u'-');
    QList<QStringView> parts = version.left(tag < 0 ? version.size() : tag).split(u'.');
    for (QStringView& part : parts) {
        if (!IsDecimal(part))
            return std::nullopt;
        while (part.size() > 1 && part.front() == u'0')
            part = part.sliced(1);
    }
    return parts;
}

// Numbers of any length, without leading zeros: the longer one is larger, else the digits
// decide.
int CompareNumbers(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

bool IsNewerVersion(const QString& offered, const QString& running)
{
    const auto offeredParts = NumericParts(offered);
    const auto runningParts = NumericParts(running);
    if (!offeredParts || !runningParts)
        return false;
    const qsizetype count = qMax(offeredParts->size(), runningParts->size());
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView a = i < offeredParts->size() ? offeredParts->at(i) : u"0";
        const QStringView b = i < runningParts->size() ? runningParts->at(i) : u"0";
        if (const int order = CompareNumbers(a, b); order != 0)
            return order > 0;
    }
    return false;
}
