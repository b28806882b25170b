#include "recognize/AmountHelper.h"

#include "recognize/RegionalSettings.h"
#include "platform/TextRules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Step 21 of the rules refuses a positive amount above this one as no amount at all.
constexpr TMoney MaximumAmount = TMoney::Exactly(99999999999999, 2);
constexpr TMoney MoneyLimit = TMoney::Exactly(1'000'000'000'000'000, 0);

// Longer texts cannot be amounts the plain parse accepts; it keeps the ASCII copy small.
constexpr qsizetype MaximumNumberLength = 400;

// A number of up to 15 digits is exactly an integer over a power of ten, both of them exact
// doubles, and the one rounding of their quotient gives the double nearest the number: what
// the general conversion gives, at a fraction of its cost. Nearly every amount is such.
struct TExactDecimal
{
    static constexpr int MostDigits = 15;
    std::uint64_t Integer = 0;
    int Digits = 0;
    int Decimals = 0;
    bool SeenSeparator = false;

    void AddDigit(int digit)
    {
        if (++Digits <= MostDigits)
            Integer = Integer * 10 + std::uint64_t(digit);
        Decimals += SeenSeparator;
    }

    void AddSeparator() { SeenSeparator = true; }

    // ".5" and "5." are left to the general conversion, whatever it makes of them.
    bool Fits() const
    {
        return Digits <= MostDigits && (!SeenSeparator || (Decimals > 0 && Decimals < Digits));
    }

    double Value() const
    {
        static constexpr double PowersOfTen[MostDigits + 1] = {
            1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        return double(Integer) / PowersOfTen[Decimals];
    }
};

// The usual "-123.45" needs none of the rewrites: every step of the pipeline leaves it as
// it is, so it goes straight to the number parse.
bool IsPlainNumber(QStringView s)
{
    qsizetype i = (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) ? 1 : 0;
    const qsizetype digitsStart = i;
    while (i < s.size() && IsAsciiDigit(s[i]))
        ++i;
    if (i == digitsStart)
        return false;
    if (i == s.size())
        return true;
    if (s[i] != u'.')
        return false;
    const qsizetype fractionStart = ++i;
    while (i < s.size() && IsAsciiDigit(s[i]))
        ++i;
    return i == s.size() && i > fractionStart;
}

// "-1,234.56": comma groups of three digits before a decimal point. The pipeline removes
// the commas (a comma before the point is grouping) and changes nothing else, whatever the
// decimal separator, so such a number takes the same short cut without its commas.
bool IsCommaGroupedNumber(QStringView s)
{
    qsizetype i = (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) ? 1 : 0;
    const qsizetype digitsStart = i;
    while (i < s.size() && IsAsciiDigit(s[i]))
        ++i;
    if (i == digitsStart || i - digitsStart > 3 || i == s.size() || s[i] != u',')
        return false;
    while (i < s.size() && s[i] == u',') {
        if (i + 3 >= s.size() || !IsAsciiDigit(s[i + 1]) || !IsAsciiDigit(s[i + 2])
            || !IsAsciiDigit(s[i + 3]))
            return false;
        i += 4;
    }
    return i < s.size() && s[i] == u'.' && IsPlainNumber(s.mid(i - 1));
}

// A text beyond money that is positive and above MaximumAmount (its integer part has more
// than 12 digits) is no amount, as step 21 has it; anything else beyond money is an amount
// that money cannot hold.
bool IsAboveMaximum(QStringView number, QChar ds)
{
    if (number.startsWith(u'-'))
        return false;
    const qsizetype point = number.indexOf(ds);
    QStringView integer = point >= 0 ? number.first(point) : number;
    while (integer.startsWith(u'+') || integer.startsWith(u'0'))
        integer = integer.mid(1);
    return integer.size() > 12;
}

TAmountReading ParseAmountNumber(QStringView s, QChar ds, TMoney& amount)
{
    TMoney value;
    switch (ReadDecimal(s, ds, value)) {
    case TDecimalReading::NotANumber:
        return TAmountReading::NotAnAmount;
    case TDecimalReading::BeyondMoney:
        return IsAboveMaximum(s, ds) ? TAmountReading::NotAnAmount : TAmountReading::BeyondMoney;
    case TDecimalReading::Money:
        break;
    }
    if (value > MaximumAmount)
        return TAmountReading::NotAnAmount;
    if (!IsMoney(value))
        return TAmountReading::BeyondMoney;
    amount = value;
    return TAmountReading::Amount;
}

void MoveTrailingMinusToFront(QString& s)
{
    if (s.endsWith(u'-')) {
        s.chop(1);
        s.prepend(u'-');
    }
}

void RemoveCurrencyMarks(QString& s)
{
    static const QString marks[] = {
        u"US$"_qs,    u"USD"_qs,    u"GBP"_qs,    u"EUR"_qs,    u"\u00E2\u201A\u00AC"_qs,
        u"$"_qs,      u"\u20AC"_qs, u"\u00A3"_qs, u"\u00A5"_qs, u"\u00C2"_qs,
        u"\u00A8"_qs, u"\u00A4"_qs, u"POS"_qs,
    };
    for (const QString& mark : marks)
        s.remove(mark);
}

// ISO 4217 codes, current ones and the common ones of older statements, in order.
constexpr std::u16string_view CurrencyCodes =
    u"AED AFN ALL AMD ANG AOA ARS ATS AUD AWG AZN BAM BBD BDT BEF BGN BHD BIF BMD BND BOB "
    u"BOV BRL BSD BTN BWP BYN BYR BZD CAD CDF CHE CHF CHW CLF CLP CNY COP COU CRC CUC CUP "
    u"CVE CYP CZK DEM DJF DKK DOP DZD EEK EGP ERN ESP ETB EUR FIM FJD FKP FRF GBP GEL GHS "
    u"GIP GMD GNF GRD GTQ GYD HKD HNL HRK HTG HUF IDR IEP ILS INR IQD IRR ISK ITL JMD JOD "
    u"JPY KES KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL LTL LUF LVL LYD MAD MDL "
    u"MGA MKD MMK MNT MOP MRO MRU MTL MUR MVR MWK MXN MXV MYR MZN NAD NGN NIO NLG NOK NPR "
    u"NZD OMR PAB PEN PGK PHP PKR PLN PTE PYG QAR RON RSD RUB RWF SAR SBD SCR SDG SEK SGD "
    u"SHP SIT SKK SLE SLL SOS SRD SSP STD STN SVC SYP SZL THB TJS TMT TND TOP TRY TTD TWD "
    u"TZS UAH UGX USD USN UYI UYU UYW UZS VED VEF VES VND VUV WST XAF XAG XAU XBA XBB XBC "
    u"XBD XCD XCG XDR XOF XPD XPF XPT XSU XTS XUA XXX YER ZAR ZMW ZWG ZWL";

bool IsAsciiUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool IsCurrencyCode(QStringView s)
{
    if (s.size() != 3 || !IsAsciiUpper(s[0]) || !IsAsciiUpper(s[1]) || !IsAsciiUpper(s[2]))
        return false;
    const std::u16string_view code(s.utf16(), 3);
    for (size_t at = 0; at < CurrencyCodes.size(); at += 4) {
        if (CurrencyCodes.substr(at, 3) == code)
            return true;
    }
    return false;
}

// "12.50 CAD", "AUD 12.50": a code at either end would otherwise read as a debit ("D") or
// credit ("C") mark, or as junk. Only a whole word counts: "12.50 XCAD" keeps its letters.
void RemoveCurrencyCodes(QString& s)
{
    if (s.size() > 3 && !IsAsciiUpper(s[s.size() - 4]) && IsCurrencyCode(QStringView(s).right(3)))
        s.chop(3);
    if (s.size() > 3 && !IsAsciiUpper(s[3]) && IsCurrencyCode(QStringView(s).left(3)))
        s.remove(0, 3);
}

// Debit and credit marks: "100 DR", "100OD", "100 D", "100D" are debits, "100C" a credit.
void ApplyDebitCreditMarks(QString& s)
{
    if (s.endsWith(u" DR"))
        s.replace(u" DR"_qs, u"-"_qs);
    if (s.endsWith(u"OD"))
        s.replace(u"OD"_qs, u"-"_qs);
    if (s.endsWith(u" D"))
        s.replace(u" D"_qs, u"-"_qs);
    if (s.endsWith(u'D')) {
        s.chop(1);
        s.prepend(u'-');
    }
    if (s.endsWith(u'C'))
        s.chop(1);
    const qsizetype credit = s.indexOf(u" CR");
    if (credit >= 0)
        s.replace(credit, 3, u"-"_qs);
}

// "1.234,56": a comma third from the end is a decimal comma behind point grouping.
void NormaliseDecimalCommaWithTwoDecimals(QString& s)
{
    if (s.size() < 3 || s[s.size() - 3] != u',')
        return;
    s.remove(u'.');
    if (s.size() >= 3)
        s[s.size() - 3] = u'.';
}

void DecideDecimalMark(QString& s)
{
    const qsizetype d = s.indexOf(u'.') + 1;
    const qsizetype c = s.indexOf(u',') + 1;
    const qsizetype b = s.indexOf(u' ') + 1;
    if (d > 0 && c > 0 && d > c) {
        s.remove(u',');
    } else if (d > 0 && c > 0 && c > d) {
        s.remove(u'.');
        s.replace(u',', u'.');
    } else if (b > 0 && c > 0 && c > b) {
        s.remove(u' ');
        s.replace(u',', u'.');
    } else if (c > 0 && d == 0) {
        const qsizetype afterComma = s.size() - c;
        if (afterComma == 1 || afterComma == 2 || afterComma == 4)
            s.replace(u',', u'.');
    }
}

void FitToDecimalSeparator(QString& s, QChar ds)
{
    if (ds != u' ')
        s.remove(u' ');
    if (ds != u',')
        s.remove(u',');
    if (ds != u'.') {
        const qsizetype point = s.indexOf(u'.');
        if (point >= 0)
            s[point] = ds;
    }
}

void StripLeadingJunk(QString& s)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'+' || c == u',' || c == u'-' || c == u'.' || IsAsciiDigit(c))
            break;
        ++i;
    }
    s.remove(0, i);
}

void StripTrailingJunk(QString& s, QChar ds)
{
    qsizetype end = s.size();
    while (end > 0) {
        const QChar c = s[end - 1];
        if (c == u'-' || IsAsciiDigit(c) || c == u'E' || c == u'e' || c == ds)
            break;
        --end;
    }
    s.truncate(end);
}

TAmountReading ParseAmount(QStringView s, QChar ds, TMoney& amount)
{
    if (s.isEmpty() || (s.size() == 1 && s[0] == ds))
        return TAmountReading::NotAnAmount;
    if (s.contains(u'E') || s.contains(u'e'))
        return TAmountReading::NotAnAmount;
    return ParseAmountNumber(s, ds, amount);
}

TAmountReading ConvertThroughPipeline(QStringView text, TMoney& amount, bool aStrict, QChar ds)
{
    QString s = AsciiUpper(TrimBlank(text));
    const bool bracketed = s.contains(u'(') && s.contains(u')');
    s.replace(QChar(0x0096), u'-');
    s.remove(u"--"_qs);
    s.remove(u'+');
    s.remove(u'(');
    s.remove(u')');
    RemoveCurrencyMarks(s);
    RemoveCurrencyCodes(s);
    ApplyDebitCreditMarks(s);
    s.remove(u"KT"_qs);
    s.remove(QChar(0x00A0));
    s.remove(u'\'');
    NormaliseDecimalCommaWithTwoDecimals(s);
    MoveTrailingMinusToFront(s);
    if (!aStrict)
        StripLeadingJunk(s);
    s = TrimBlank(s).toString();
    DecideDecimalMark(s);
    FitToDecimalSeparator(s, ds);
    if (!aStrict)
        StripTrailingJunk(s, ds);
    const TAmountReading reading = ParseAmount(s, ds, amount);
    if (bracketed && amount > TMoney())
        amount = amount.Negated();
    return reading;
}

} // namespace

bool ParseDecimalNumber(QStringView text, QChar decimalSeparator, double& value)
{
    if (text.isEmpty() || text.size() > MaximumNumberLength)
        return false;
    char ascii[MaximumNumberLength];
    qsizetype length = 0;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        if (text[0] == u'-')
            ascii[length++] = '-';
        i = 1;
    }
    TExactDecimal exact;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c)) {
            ascii[length++] = char(c.unicode());
            exact.AddDigit(c.unicode() - u'0');
        } else if (c == decimalSeparator && !exact.SeenSeparator) {
            ascii[length++] = '.';
            exact.AddSeparator();
        } else {
            return false;
        }
    }
    if (exact.Digits == 0)
        return false;
    if (exact.Fits()) {
        value = ascii[0] == '-' ? -exact.Value() : exact.Value();
        return true;
    }
    const auto result = std::from_chars(ascii, ascii + length, value);
    return result.ec == std::errc() && result.ptr == ascii + length;
}

TAmountReading ReadAmount(QStringView text, TMoney& amount, bool aStrict)
{
    amount = TMoney();
    const QChar ds = TRegionalSettings::Current().DecimalSeparator;
    const QStringView trimmed = TrimBlank(text);
    if (IsPlainNumber(trimmed))
        return ParseAmountNumber(trimmed, u'.', amount);
    if (IsCommaGroupedNumber(trimmed))
        return ParseAmountNumber(trimmed.toString().remove(u','), u'.', amount);
    return ConvertThroughPipeline(text, amount, aStrict, ds);
}

bool ConvertAmount(QStringView text, TMoney& amount, bool aStrict)
{
    return ReadAmount(text, amount, aStrict) == TAmountReading::Amount;
}

bool IsMoney(TMoney amount)
{
    return amount.Magnitude() < MoneyLimit;
}

TMoney StrToAmount(QStringView text)
{
    TMoney amount;
    ConvertAmount(text, amount, false);
    return amount;
}
