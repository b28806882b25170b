/*
 * Writes OFX statements as SGML or XML, and hands the QIF kinds to QifGenerator. Write picks the
 * form and the statement from parts of the kind's name, then prints the header, one statement and
 * the closing tag. The same functions serve both forms: TStyle decides whether a value gets a
 * closing tag, while enclosing elements are closed in both. Several helpers leave elements open
 * for their caller to close, so their order matters. Each statement starts a generator of its own
 * from the fixed seed.
 */
#include "StatementGenerator.h"

#include "BenchSupport.h"
#include "QifGenerator.h"

#include <vector>

namespace {

using BenchSupport::TRandom;

// Value writes its text unescaped, so an entry with a special character must already hold the
// entity, as the bakery's does.
const char* const Payees[] = {
    "POS PURCHASE",
    "ACME HARDWARE #1042",
    "CITY WATER UTILITY",
    "GROCERY MART 55",
    "ONLINE TRANSFER TO SAVINGS",
    "PAYROLL ACME CORP",
    "CHECK",
    "COFFEE HOUSE &amp; BAKERY",
    "DEBIT CARD PURCHASE",
    "INTEREST PAYMENT",
};
const char* const Memos[] = {
    "ACME STORE 123 SPRINGFIELD", "", "REF 88213 WEB", "RECURRING", "CARD 4111 MAR",
};
// Each row holds the identifier, the name and the ticker, read by position in InvestmentStatement.
const char* const Securities[][3] = {
    {"037833100", "Acme Computer Inc", "ACME"},
    {"922908363", "Index Fund 500", "IDXF"},
    {"594918104", "Widget Software Corp", "WDGT"},
};

// The one difference between the two forms once the header is written. All the writers take it by
// reference and pass it down to Value.
struct TStyle
{
    bool Xml;
    // The closing tag of a value in XML form; nothing in SGML form.
    std::string Close(const char* tag) const { return Xml ? std::string("</") + tag + ">" : ""; }
};

// Writes one value on its own line: CODE with 0 ends in a closing tag in XML form and right after
// the 0 in SGML form.
void Value(std::FILE* out, const TStyle& style, const char* indent, const char* tag,
           const std::string& value)
{
    std::fprintf(out, "%s<%s>%s%s\n", indent, tag, value.c_str(), style.Close(tag).c_str());
}

std::string Date(long index)
{
    // Walks forward one day every 50 records from 1 January 2015, staying in valid days.
    const long day = index / 50;
    // A year counts 336 days, 12 months of 28. Record 16800 is day 336 and gives 20160101. Unlike
    // the QIF dates, the year does not wrap round, so it keeps growing with the count.
    const int year = 2015 + int(day / 336);
    const int month = 1 + int(day / 28 % 12);
    const int dayOfMonth = 1 + int(day % 28);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d120000.000[-5:EST]", year, month, dayOfMonth);
    return text;
}

std::string Amount(TRandom& random, bool allowCredit)
{
    const long cents = long(random.Below(500000)) + 1;
    // With allowCredit false the second draw is skipped and the amount is negative. Otherwise
    // about one in five is a credit, written without a sign: 12345 cents become 123.45 or -123.45.
    const bool credit = allowCredit && random.Below(5) == 0;
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", credit ? "" : "-", cents / 100, cents % 100);
    return text;
}

// Bank and card statements carry every element that the OFX document type requires
// (statuses, transaction ids, the list's date range): the readers that the benchmarks
// compare with validate against it and refuse, or stop short of, a statement without them.
// Investment records keep a simpler shape than the document type's.
void Status(std::FILE* out, const TStyle& style)
{
    std::fputs("<STATUS>\n", out);
    Value(out, style, "", "CODE", "0");
    Value(out, style, "", "SEVERITY", "INFO");
    std::fputs("</STATUS>\n", out);
}

// The start of a statement response: transaction id and status, then the statement.
void ResponseStart(std::FILE* out, const TStyle& style, const char* messages, const char* response,
                   const char* statement)
{
    // Leaves the three elements messages, response and statement open; the caller closes them in
    // reverse order after its own content.
    std::fprintf(out, "<%s>\n<%s>\n", messages, response);
    Value(out, style, "", "TRNUID", "1");
    Status(out, style);
    std::fprintf(out, "<%s>\n", statement);
}

// Opens the list and gives its date range; the caller writes the transactions and the closing tag.
void ListStart(std::FILE* out, const TStyle& style, const char* list)
{
    std::fprintf(out, "<%s>\n", list);
    Value(out, style, "", "DTSTART", "20150101");
    Value(out, style, "", "DTEND", "20170320");
}

void Header(std::FILE* out, const TStyle& style)
{
    if (style.Xml)
        std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\"?>\n",
                   out);
    else
        std::fputs("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
                   "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n",
                   out);
    // The OFX element stays open here and is closed at the end of Write.
    std::fputs("<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n", out);
    Status(out, style);
    Value(out, style, "", "DTSERVER", "20170320120000");
    Value(out, style, "", "LANGUAGE", "ENG");
    std::fputs("</SONRS>\n</SIGNONMSGSRSV1>\n", out);
}

void BankTransactions(std::FILE* out, const TStyle& style, long count, bool card)
{
    // The SGML and XML bank kinds draw the same sequence, so for one count they hold the same
    // transactions and differ in form alone.
    TRandom random;
    for (long i = 0; i < count; ++i) {
        std::fputs("<STMTTRN>\n", out);
        const std::string amount = Amount(random, true);
        // Derived from the sign of the amount, so that the type and the amount agree.
        Value(out, style, " ", "TRNTYPE", amount[0] == '-' ? "DEBIT" : "CREDIT");
        Value(out, style, " ", "DTPOSTED", Date(i));
        Value(out, style, " ", "TRNAMT", amount);
        // Counting up from a fixed base gives each transaction an id of its own within the file.
        Value(out, style, " ", "FITID", std::to_string(100000000 + i));
        // For a card the test stops before the draw, so card and bank statements of the same count
        // part ways from the first payee on.
        if (!card && random.Below(10) == 0)
            Value(out, style, " ", "CHECKNUM", std::to_string(1000 + i % 9000));
        Value(out, style, " ", "NAME", Payees[random.Below(10)]);
        const char* memo = Memos[random.Below(5)];
        // An empty memo stands for a transaction that has no MEMO element at all.
        if (*memo)
            Value(out, style, " ", "MEMO", memo);
        std::fputs("</STMTTRN>\n", out);
    }
}

void BankStatement(std::FILE* out, const TStyle& style, long count, bool card)
{
    if (card)
        ResponseStart(out, style, "CREDITCARDMSGSRSV1", "CCSTMTTRNRS", "CCSTMTRS");
    else
        ResponseStart(out, style, "BANKMSGSRSV1", "STMTTRNRS", "STMTRS");
    Value(out, style, "", "CURDEF", "USD");
    if (card) {
        std::fputs("<CCACCTFROM>\n", out);
        Value(out, style, "", "ACCTID", "4111111111111111");
        std::fputs("</CCACCTFROM>\n", out);
    } else {
        std::fputs("<BANKACCTFROM>\n", out);
        Value(out, style, "", "BANKID", "121000248");
        Value(out, style, "", "ACCTID", "0123456789");
        Value(out, style, "", "ACCTTYPE", "CHECKING");
        std::fputs("</BANKACCTFROM>\n", out);
    }
    ListStart(out, style, "BANKTRANLIST");
    BankTransactions(out, style, count, card);
    std::fputs("</BANKTRANLIST>\n<LEDGERBAL>\n", out);
    Value(out, style, "", "BALAMT", "12345.67");
    Value(out, style, "", "DTASOF", "20170320");
    std::fputs("</LEDGERBAL>\n", out);
    // Closes what ResponseStart opened, innermost first; these names must match the ones passed to
    // it above.
    std::fputs(card ? "</CCSTMTRS>\n</CCSTMTTRNRS>\n</CREDITCARDMSGSRSV1>\n"
                    : "</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n",
               out);
}

void InvestmentStatement(std::FILE* out, const TStyle& style, long count)
{
    static const char* const actions[] = {"BUYSTOCK", "SELLSTOCK", "INCOME", "REINVEST"};
    TRandom random;
    ResponseStart(out, style, "INVSTMTMSGSRSV1", "INVSTMTTRNRS", "INVSTMTRS");
    Value(out, style, "", "DTASOF", "20170320");
    Value(out, style, "", "CURDEF", "USD");
    std::fputs("<INVACCTFROM>\n", out);
    Value(out, style, "", "BROKERID", "broker.example");
    Value(out, style, "", "ACCTID", "INV-1");
    std::fputs("</INVACCTFROM>\n", out);
    ListStart(out, style, "INVTRANLIST");
    for (long i = 0; i < count; ++i) {
        const char* action = actions[random.Below(4)];
        // Points at one row of the table, so security[0] is the identifier that the list at the
        // end repeats.
        const char* const* security = Securities[random.Below(3)];
        // The action names the enclosing element, and all four actions share the same fields
        // inside it.
        std::fprintf(out, "<%s>\n<INVTRAN>\n", action);
        Value(out, style, " ", "FITID", std::to_string(500000000 + i));
        Value(out, style, " ", "DTTRADE", Date(i));
        Value(out, style, " ", "MEMO", action);
        std::fputs("</INVTRAN>\n<SECID>\n", out);
        Value(out, style, " ", "UNIQUEID", security[0]);
        Value(out, style, " ", "UNIQUEIDTYPE", "CUSIP");
        std::fputs("</SECID>\n", out);
        Value(out, style, " ", "UNITS", std::to_string(1 + random.Below(100)));
        Value(out, style, " ", "UNITPRICE", std::to_string(10 + random.Below(300)) + ".25");
        Value(out, style, " ", "COMMISSION", "4.95");
        // Drawn independently of the units and the price, so the total is not their product; with
        // credits off it is negative.
        Value(out, style, " ", "TOTAL", Amount(random, false));
        std::fprintf(out, "</%s>\n", action);
    }
    std::fputs("</INVTRANLIST>\n</INVSTMTRS>\n</INVSTMTTRNRS>\n</INVSTMTMSGSRSV1>\n", out);
    // All the securities in the table are listed, whether or not a transaction drew them, so each
    // identifier used above is described here.
    std::fputs("<SECLISTMSGSRSV1>\n<SECLIST>\n", out);
    for (const auto& security : Securities) {
        std::fputs("<STOCKINFO>\n<SECINFO>\n<SECID>\n", out);
        Value(out, style, "", "UNIQUEID", security[0]);
        Value(out, style, "", "UNIQUEIDTYPE", "CUSIP");
        std::fputs("</SECID>\n", out);
        Value(out, style, "", "SECNAME", security[1]);
        Value(out, style, "", "TICKER", security[2]);
        std::fputs("</SECINFO>\n</STOCKINFO>\n", out);
    }
    std::fputs("</SECLIST>\n</SECLISTMSGSRSV1>\n", out);
}

const std::vector<std::string>& Kinds()
{
    // Built on the first call and kept until the program ends, which is what makes returning a
    // reference valid.
    static const std::vector<std::string> kinds = {"ofx-sgml-bank", "ofx-xml-bank", "ofx-sgml-card",
                                                   "ofx-xml-investment", "qif-bank"};
    return kinds;
}

} // namespace

bool StatementGenerator::IsKnownKind(const std::string& kind)
{
    for (const std::string& known : Kinds()) {
        if (known == kind)
            return true;
    }
    return false;
}

std::string StatementGenerator::KnownKinds()
{
    std::string list;
    // The separator goes in front of each name but the first, so the list has none at its end.
    for (const std::string& kind : Kinds())
        list += (list.empty() ? "" : ", ") + kind;
    return list;
}

void StatementGenerator::Write(const std::string& kind, long count, std::FILE* out)
{
    // The kind is not checked here: a name with none of the parts tested below comes out as an
    // SGML bank statement, so IsKnownKind is the check to run first.
    if (kind.starts_with("qif-")) {
        QifGenerator::Write(count, out);
        return;
    }
    // Looks for the form between two dashes, as in ofx-xml-bank; a kind without it is written as
    // SGML.
    const TStyle style{kind.find("-xml-") != std::string::npos};
    Header(out, style);
    if (kind.ends_with("-investment"))
        InvestmentStatement(out, style, count);
    else
        BankStatement(out, style, count, kind.ends_with("-card"));
    std::fputs("</OFX>\n", out);
}
