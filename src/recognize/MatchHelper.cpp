/*
 * Tests whether a text equals, starts with or contains one of a list of key words, whatever the
 * case, blanks and common marks in the text. The text goes through Normalise and the comma list
 * through PrepareKeys, and MatchNormalised then compares the two as they are, so both must be
 * prepared first. Match does all three steps, while a caller with a fixed list can keep its
 * prepared keys.
 */
#include "recognize/MatchHelper.h"

namespace {

// Blanks are not listed here, because the "payment s" step still has to see them.
bool IsStrippedCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case u')':
    case u':':
    case u'/':
    case u'$':
    case 0x20AC:
    case 0x00A3:
    case 0x00A5:
    case 0x00C2:
    case 0x2122:
    case 0x00AE:
    case u'*':
    case u'&':
    case u'\\':
    case u'|':
    case u'.':
        return true;
    default:
        return false;
    }
}

// Splits a comma text; a word in double quotes loses them and "" inside stands for ".
QStringList SplitCommaText(const QString& text)
{
    QStringList words;
    if (text.isEmpty())
        return words;
    qsizetype i = 0;
    while (true) {
        QString word;
        if (i < text.size() && text[i] == u'"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    // Whatever stands between the closing quote and the next comma is dropped.
                    ++i;
                    break;
                }
                word += text[i++];
            }
            while (i < text.size() && text[i] != u',')
                ++i;
        } else {
            const qsizetype comma = text.indexOf(u',', i);
            const qsizetype end = comma < 0 ? text.size() : comma;
            word = text.mid(i, end - i);
            i = end;
        }
        words.append(word);
        if (i >= text.size())
            break;
        // A comma at the very end still yields one more, empty word: "A," gives "A" and "".
        ++i; // the comma
    }
    return words;
}

} // namespace

namespace {

// "Payment s" keeps its space-separated s apart from the word that follows.
constexpr QStringView PaymentS = u"payment s";
constexpr QStringView PaymentSKept = u"PAYMENT_S";

QString NormaliseAnyText(QStringView s)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        if (!IsStrippedCharacter(c))
            result.append(c);
    }
    // Must run before the blanks go: "Payment s fee" becomes PAYMENT_SFEE, but "Payments fee"
    // becomes PAYMENTSFEE.
    result.replace(PaymentS.toString(), u"payment_s"_qs, Qt::CaseInsensitive);
    result.remove(u' ');
    return result.toUpper();
}

char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// The steps of NormaliseAnyText in place, for ASCII text, whose upper case keeps its length.
// False when s holds another character.
bool NormaliseAscii(QStringView s, QVarLengthArray<char16_t, 128>& out)
{
    out.resize(0);
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
        if (!IsStrippedCharacter(c))
            out.append(c.unicode());
    }
    // Reading and writing share one buffer. PaymentS and PaymentSKept are both nine characters
    // long, so kept never passes i and unread text is never overwritten.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < out.size();) {
        const QStringView rest(out.constData() + i, out.size() - i);
        if ((out[i] | 0x20) == u'p' && rest.startsWith(PaymentS, Qt::CaseInsensitive)) {
            for (const QChar c : PaymentSKept)
                out[kept++] = c.unicode();
            i += PaymentS.size();
        } else {
            if (out[i] != u' ')
                out[kept++] = AsciiUpper(out[i]);
            ++i;
        }
    }
    out.resize(kept);
    return true;
}

} // namespace

QString TMatchHelper::Normalise(const QString& s)
{
    TNormaliseBuffer buffer;
    return Normalise(s, buffer).toString();
}

// The result points into buffer, so it holds only while buffer lives and until its next use.
QStringView TMatchHelper::Normalise(QStringView s, TNormaliseBuffer& buffer)
{
    if (NormaliseAscii(s, buffer.Ascii))
        return QStringView(buffer.Ascii.constData(), buffer.Ascii.size());
    buffer.Other = NormaliseAnyText(s);
    return buffer.Other;
}

QStringList TMatchHelper::PrepareKeys(const QString& MatchesAsString, const QString& ExtraValue)
{
    QString upper = MatchesAsString.toUpper();
    // Blanks go even inside quotes, so a key for "payment s" has to be written payment_s. Marks
    // stay, and a key such as "A/C" cannot match, as normalised text has no slash.
    upper.remove(u' ');
    QStringList keys = SplitCommaText(upper);
    if (!ExtraValue.isEmpty()) {
        // The extra value is one key, even with commas in it.
        const QString extra = ExtraValue.toUpper();
        if (!keys.contains(extra))
            keys.append(extra);
    }
    return keys;
}

bool TMatchHelper::MatchNormalised(QStringView normalised, const QStringList& keys,
                                   bool HasToBeExact, bool HastoStartWith)
{
    for (const QString& key : keys) {
        if (HasToBeExact) {
            // An empty key, as in "A,,B", equals a text that normalises to nothing, such as "(*)".
            if (key == normalised)
                return true;
        } else if (!key.isEmpty()) {
            // Empty keys are kept out of this test because every text starts with and contains the
            // empty one.
            if (HastoStartWith ? normalised.startsWith(key) : normalised.contains(key))
                return true;
        }
    }
    return false;
}

bool TMatchHelper::Match(const QString& s, const QString& MatchesAsString, bool HasToBeExact,
                         bool HastoStartWith, const QString& ExtraValue)
{
    return MatchNormalised(Normalise(s), PrepareKeys(MatchesAsString, ExtraValue), HasToBeExact,
                           HastoStartWith);
}
