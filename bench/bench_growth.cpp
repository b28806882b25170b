// bench_growth [SCALE [SHAPE...]]: input shapes that once took time growing with the square
// of their size, each at three sizes that double. A line per size gives the processor
// seconds and the seconds per unit; linear growth keeps the last figure flat down the sizes.
//   files:      many small statements of 8 transactions, loaded one after the other
//               (1,250 x SCALE files and its doubles)
//   ampersands: one payee of "&amp;" written a million times x SCALE (and doubles)
//   empty:      statements without transactions between ones with a transaction
//               (25,000 x SCALE pairs and doubles)
//   accounts:   one file of statements of one transaction, each of an account of its own
//               (12,500 x SCALE statements and doubles)
//   altempty:   the same with an empty statement of yet another account before each
//               (12,500 x SCALE pairs and doubles)
//   cctargets:  one credit-card statement whose transactions are each paid from another
//               card, which makes an account of each (12,500 x SCALE and doubles)
// SCALE defaults to 1; without SHAPE every shape is measured. The figures of the first
// three were once taken at 8 (20,000 files, 4M "&amp;", 200k pairs).
#include "BenchSupport.h"
#include "presentation/FilePresenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using BenchSupport::TStopwatch;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_growth: %s\n", what);
    std::exit(1);
}

void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Fail("cannot write a statement file");
}

QByteArray Statement(const QByteArray& body)
{
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX>\n<BANKMSGSRSV1>\n" + body
           + "</BANKMSGSRSV1>\n</OFX>\n";
}

QByteArray CardStatement(const QByteArray& transactions)
{
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX>\n<CREDITCARDMSGSRSV1>\n<CCSTMTTRNRS>"
           "<CCSTMTRS><CURDEF>USD<CCACCTFROM><ACCTID>9</CCACCTFROM><BANKTRANLIST>\n"
           + transactions
           + "</BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS>\n</CREDITCARDMSGSRSV1>\n</OFX>\n";
}

QByteArray StatementBlock(const QByteArray& account, const QByteArray& transactions)
{
    return "<STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>" + account
           + "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>\n" + transactions
           + "</BANKTRANLIST></STMTRS></STMTTRNRS>\n";
}

QByteArray Transaction(int id, const QByteArray& name)
{
    return "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20170410<TRNAMT>-1.25<FITID>" + QByteArray::number(id)
           + "<NAME>" + name + "</STMTTRN>\n";
}

// Loads the files into a fresh presenter (left alive, as the process-wide one is).
double LoadSeconds(const QStringList& files)
{
    auto* presenter = new TParsedFilePresenter;
    TStopwatch watch;
    for (const QString& file : files)
        BenchSupport::ShowFileOrFail(*presenter, file);
    return watch.CpuSeconds();
}

QStringList ManySmallFiles(const QDir& dir, int count)
{
    QByteArray transactions;
    for (int i = 0; i < 8; ++i)
        transactions += Transaction(i, "Payee");
    const QByteArray bytes = Statement(StatementBlock("2", transactions));
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files.append(dir.filePath(QStringLiteral("s%1.ofx").arg(i)));
        WriteFile(files.last(), bytes);
    }
    return files;
}

QStringList Ampersands(const QDir& dir, int count)
{
    const QString file = dir.filePath(QStringLiteral("ampersands.ofx"));
    WriteFile(file,
              Statement(StatementBlock("2", Transaction(1, QByteArray("A&amp;").repeated(count)))));
    return {file};
}

QStringList EmptyStatements(const QDir& dir, int pairs)
{
    QByteArray body;
    for (int i = 0; i < pairs; ++i)
        body += StatementBlock("2", QByteArray()) + StatementBlock("3", Transaction(i, "x"));
    const QString file = dir.filePath(QStringLiteral("empty.ofx"));
    WriteFile(file, Statement(body));
    return {file};
}

QStringList Accounts(const QDir& dir, int count)
{
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body += StatementBlock(QByteArray::number(i), Transaction(i, "x"));
    const QString file = dir.filePath(QStringLiteral("accounts.ofx"));
    WriteFile(file, Statement(body));
    return {file};
}

QStringList AlternatingEmptyStatements(const QDir& dir, int pairs)
{
    QByteArray body;
    for (int i = 0; i < pairs; ++i)
        body += StatementBlock(QByteArray::number(2 * i), QByteArray())
                + StatementBlock(QByteArray::number(2 * i + 1), Transaction(i, "x"));
    const QString file = dir.filePath(QStringLiteral("altempty.ofx"));
    WriteFile(file, Statement(body));
    return {file};
}

QStringList CardTargets(const QDir& dir, int count)
{
    QByteArray transactions;
    for (int i = 0; i < count; ++i)
        transactions += "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20170410<TRNAMT>25.00<FITID>"
                        + QByteArray::number(i) + "<NAME>Payment<CCACCTTO><ACCTID>"
                        + QByteArray::number(i) + "</CCACCTTO></STMTTRN>\n";
    const QString file = dir.filePath(QStringLiteral("cctargets.ofx"));
    WriteFile(file, CardStatement(transactions));
    return {file};
}

struct TShape
{
    const char* Name;
    int Base;
    QStringList (*Make)(const QDir&, int);
};

void Measure(const char* shape, int base, QStringList (*make)(const QDir&, int))
{
    for (int size = base; size <= 4 * base; size *= 2) {
        QTemporaryDir dir;
        if (!dir.isValid())
            Fail("cannot make a temporary folder");
        const double seconds = LoadSeconds(make(QDir(dir.path()), size));
        std::printf("%-10s %10d %9.3f s %9.3f us/unit\n", shape, size, seconds,
                    1e6 * seconds / size);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    if (scale < 1)
        Fail("usage: bench_growth [SCALE [SHAPE...]]");
    const TShape shapes[] = {{"files", 1250, ManySmallFiles},
                             {"ampersands", 500000, Ampersands},
                             {"empty", 25000, EmptyStatements},
                             {"accounts", 12500, Accounts},
                             {"altempty", 12500, AlternatingEmptyStatements},
                             {"cctargets", 12500, CardTargets}};
    std::printf("%-10s %10s %11s %17s\n", "shape", "size", "cpu", "per unit");
    const auto chosen = [&](const char* name) {
        return argc <= 2 || std::any_of(argv + 2, argv + argc, [name](const char* wanted) {
                   return std::strcmp(wanted, name) == 0;
               });
    };
    for (const TShape& shape : shapes) {
        if (chosen(shape.Name))
            Measure(shape.Name, shape.Base * scale, shape.Make);
    }
    return 0;
}
