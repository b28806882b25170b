#include "app/SetupMode.h"

#include "app/CommandLineOptions.h"
#include "app/ConversionTarget.h"

#include <QFileInfo>

namespace {

bool IsConversion(const QStringList& arguments)
{
    return ConversionTargetOf(ParseCommandLine(arguments)).Format != nullptr;
}

} // namespace

bool IsSetupCommandLine(const QStringList& arguments)
{
    if (arguments.size() != 2 || arguments[0] != u"setup" || IsConversion(arguments))
        return false;
    const QFileInfo program(arguments[1]);
    return program.isFile() && program.isExecutable();
}
