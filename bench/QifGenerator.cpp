/*
 * Writes a QIF file in three sections, one after the other: categories, bank records and memorized
 * transactions. Write divides the record count among them and passes one random generator through
 * all three. An added or removed draw therefore changes the records that follow it, in later
 * sections too. Dates come from the record number instead and are not affected.
 */
#include "QifGenerator.h"

#include "BenchSupport.h"

namespace {

using BenchSupport::TRandom;

const char* const Payees[] = {
    "Corner Market", "City Water Utility", "Acme Payroll",  "Green Valley Realty",
    "Coffee Cart",   "Book Nook",          "Garden Centre", "Power Co",
    "Phone Co",      "Fuel Stop 24",
};
const char* const Categories[] = {
    "Food:Groceries", "Utilities:Water", "Salary",          "Rent",      "Food:Dining", "Books",
    "Garden",         "Utilities:Power", "Utilities:Phone", "Auto:Fuel",
};
const char* const Memos[] = {"", "Ref 88213", "Recurring", "", "Note: paid in full"};
const char* const MemorizedKinds[] = {"KC", "KD", "KP", "KE", "KI"};

// One day further every 50 records, within the years 2000 to 2019, written the three ways
// exporters write dates ("01/05/2017", Quicken's " 1/ 5'17", "1/5/17").
void Date(std::FILE* out, long index)
{
    // A year here is 12 months of 28 days, 336 in all, so each date exists in the calendar. Record
    // 1400 is day 28, which gives 1 February 2000; record 16800 is day 336, which gives 1 January
    // 2001. After 20 such years, at record 336000, the dates start again.
    const long day = index / 50;
    const int year = 2000 + int(day / 336 % 20);
    const int month = 1 + int(day / 28 % 12);
    const int dayOfMonth = 1 + int(day % 28);
    switch (index % 3) {
    case 0:
        std::fprintf(out, "D%02d/%02d/%04d\n", month, dayOfMonth, year);
        break;
    case 1:
        std::fprintf(out, "D%2d/%2d'%02d\n", month, dayOfMonth, year % 100);
        break;
    default:
        std::fprintf(out, "D%d/%d/%02d\n", month, dayOfMonth, year % 100);
        break;
    }
}

// Amounts of 1000 and more carry a grouping comma, as Quicken writes them.
void Amount(std::FILE* out, char code, long cents)
{
    // The sign is taken off first, since -5 cents divided by 100 is 0 and would lose it; this way
    // it prints as -0.05.
    const char* sign = cents < 0 ? "-" : "";
    const long magnitude = cents < 0 ? -cents : cents;
    const long whole = magnitude / 100;
    // For -123456 cents, whole is 1234 and the text is -1,234.56. The padding to three digits
    // keeps 1000.05 as 1,000.05. One comma is enough for the amounts made here, which end at
    // 5,000.00.
    if (whole >= 1000)
        std::fprintf(out, "%c%s%ld,%03ld.%02ld\n", code, sign, whole / 1000, whole % 1000,
                     magnitude % 100);
    else
        std::fprintf(out, "%c%s%ld.%02ld\n", code, sign, whole, magnitude % 100);
}

long RandomCents(TRandom& random)
{
    // From 1 to 500000 cents, so never zero; about one in five is positive.
    const long cents = long(random.Below(500000)) + 1;
    return random.Below(5) == 0 ? cents : -cents;
}

void CategoryList(std::FILE* out, long count, TRandom& random)
{
    std::fputs("!Type:Cat\n", out);
    for (long i = 0; i < count; ++i) {
        // The running number keeps the names distinct, although the ten base names repeat.
        std::fprintf(out, "N%s %ld\nDCategory number %ld\n", Categories[i % 10], i, i);
        // Index 2 of each ten is Salary, the one marked as income.
        std::fputs(i % 10 == 2 ? "I\n" : "E\n", out);
        if (random.Below(10) == 0)
            std::fputs("T\nRW-2\n", out);
        if (random.Below(4) == 0)
            Amount(out, 'B', long(random.Below(100000)));
        std::fputs("^\n", out);
    }
}

// Two or three parts whose amounts add up to the total.
void SplitParts(std::FILE* out, long total, TRandom& random)
{
    const int parts = 2 + int(random.Below(2));
    long left = total;
    for (int p = 0; p < parts; ++p) {
        // The last part takes what is left, so that rounding loses no cent: -1000 in three parts
        // gives -333, -333 and -334.
        const long share = p + 1 == parts ? left : total / parts;
        left -= share;
        std::fprintf(out, "S%s\n", Categories[random.Below(10)]);
        if (random.Below(2) == 0)
            std::fprintf(out, "EPart %d\n", p + 1);
        Amount(out, '$', share);
    }
}

void BankRecords(std::FILE* out, long count, TRandom& random)
{
    std::fputs("!Account\nNEveryday Checking\nTBank\n^\n!Type:Bank\n", out);
    for (long i = 0; i < count; ++i) {
        Date(out, i);
        if (random.Below(2) == 0)
            std::fputs(random.Below(2) == 0 ? "CX\n" : "C*\n", out);
        const long cents = RandomCents(random);
        Amount(out, 'T', cents);
        if (random.Below(10) == 0)
            std::fprintf(out, "N%ld\n", 1000 + i % 9000);
        std::fprintf(out, "P%s\n", Payees[random.Below(10)]);
        const char* memo = Memos[random.Below(5)];
        if (*memo)
            std::fprintf(out, "M%s\n", memo);
        if (random.Below(50) == 0)
            std::fputs("A12 Elm Street\nASpringfield\n", out);
        // A split record carries its categories in the S lines and gets no L line.
        if (random.Below(5) == 0)
            SplitParts(out, cents, random);
        else
            std::fprintf(out, "L%s\n", Categories[random.Below(10)]);
        std::fputs("^\n", out);
    }
}

void MemorizedList(std::FILE* out, long count, TRandom& random)
{
    std::fputs("!Type:Memorized\n", out);
    for (long i = 0; i < count; ++i) {
        std::fprintf(out, "%s\n", MemorizedKinds[random.Below(5)]);
        Amount(out, 'T', RandomCents(random));
        std::fprintf(out, "P%s\nL%s\n^\n", Payees[random.Below(10)], Categories[random.Below(10)]);
    }
}

} // namespace

void QifGenerator::Write(long count, std::FILE* out)
{
    TRandom random;
    // For a count of 10000 this gives 100 categories, 500 memorized entries and 9400 bank records.
    // The bank section takes the remainder, so the three add up to count, and a count below 20 is
    // all bank records.
    const long categories = count / 100;
    const long memorized = count / 20;
    CategoryList(out, categories, random);
    BankRecords(out, count - categories - memorized, random);
    MemorizedList(out, memorized, random);
}
