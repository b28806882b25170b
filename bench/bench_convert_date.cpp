// bench_convert_date [COUNT]: converts COUNT date texts of each of a few common shapes and
// prints the dates per second for each shape.
#include "BenchSupport.h"
#include "recognize/DateHelper.h"
#include "recognize/RegionalSettings.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// 1000 different days written by write(month, day, year).
template <typename TWrite>
QStringList Texts(TWrite write)
{
    // A new generator with the fixed seed on each call gives each shape the same dates in the same
    // order, so the shapes differ in their writing alone.
    BenchSupport::TRandom random;
    QStringList texts;
    for (int i = 0; i < 1000; ++i) {
        const int month = 1 + int(random.Below(12));
        // Stopping at 28 keeps the day valid in each month, February included.
        const int day = 1 + int(random.Below(28));
        texts.append(write(month, day, 2000 + int(random.Below(20))));
    }
    return texts;
}

QString Format(const char* pattern, int first, int second, int third)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, first, second, third);
    return QString::fromLatin1(text);
}

void Measure(const char* shape, const QStringList& texts, long count)
{
    // The texts are built before this call, so their formatting is not timed.
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    long found = 0;
    for (long i = 0; i < count; ++i) {
        TDate date = 0;
        // The index wraps round, so the texts are used again and again until count conversions are
        // done; found adds up the return values.
        found += TDateHelper::ConvertDate(texts[qsizetype(i % texts.size())], date, u"m/d/y");
        // Printing the sum as the checksum keeps the results in use and lets two runs be compared.
        sum += date;
    }
    const double seconds = BenchSupport::Seconds(timer.nsecsElapsed());
    std::printf("shape=%s dates=%ld found=%ld seconds=%.3f dates/s=%.0f checksum=%.0f\n", shape,
                count, found, seconds, count / seconds, sum);
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number makes atol return 0, which leads to the usage message.
    const long count = argc > 1 ? std::atol(argv[1]) : 5'000'000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_convert_date [COUNT]\n");
        return 2;
    }
    Measure("12/31/2016",
            Texts([](int m, int d, int y) { return Format("%02d/%02d/%04d", m, d, y); }), count);
    Measure("12/31'16",
            Texts([](int m, int d, int y) { return Format("%d/%d'%02d", m, d, y % 100); }), count);
    Measure("2016-12-31",
            Texts([](int m, int d, int y) { return Format("%04d-%02d-%02d", y, m, d); }), count);
    // Month names take the whole rewrite chain: shown for comparison, with fewer dates.
    const QStringList months = TRegionalSettings::EnglishShortMonthNames();
    // The default of 5,000,000 becomes 250,000 dates here. Months count from 1 and the list from
    // 0, hence m - 1.
    Measure("5 Mar 2017", Texts([&](int m, int d, int y) {
                return u"%1 %2 %3"_qs.arg(d).arg(months[m - 1]).arg(y);
            }),
            count / 20);
    return 0;
}
