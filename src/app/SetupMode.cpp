#include "app/SetupMode.h"

#include <QFileInfo>

namespace {

bool IsConversion(const QStringList& arguments)
{
    const QString& last = arguments.last();
    return last.endsWith(u".csv"_qs, Qt::CaseInsensitive)
           || last.endsWith(u".pdf"_qs, Qt::CaseInsensitive);
}

} // namespace

bool IsSetupCommandLine(const QStringList& arguments)
{
    if (arguments.size() != 2 || arguments[0] != u"setup" || IsConversion(arguments))
        return false;
    const QFileInfo program(arguments[1]);
    return program.isFile() && program.isExecutable();
}
