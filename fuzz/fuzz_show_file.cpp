#include "model/ParsedAccount.h"
#include "presentation/FilePresenter.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <unistd.h>

// The first byte picks the extension (and so the reader); the rest is the file. The file
// goes through the whole load: decoding, dispatch, reader, list rows and cell texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const extensions[] = {".ofx", ".qif", ".qfx", "", ".txt", ".QMTF"};
    static const QString folder =
        QDir::tempPath() + QStringLiteral("/ravelle-fuzz-%1").arg(getpid());
    QDir().mkpath(folder);
    const QString fileName =
        folder + u"/statement"_qs + QString::fromLatin1(extensions[data[0] % 6]);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    file.close();

    static TParsedFilePresenter presenter;
    presenter.ShowFile(fileName, {.QifDateOrder = data[0] / 6 % 3});
    presenter.Clear();
    while (ParsedAccountList::Count() > 0)
        delete ParsedAccountList::Accounts().last();
    QFile::remove(fileName);
    return 0;
}
