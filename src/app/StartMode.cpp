#include "app/StartMode.h"

#include "app/QuietConversion.h"
#include "app/SetupMode.h"

namespace {

bool StartsWithDoubleDash(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.front() == u"--";
}

} // namespace

TStartMode PickStartMode(const QStringList& arguments, bool setupFailed)
{
    if (StartsWithDoubleDash(arguments))
        return TStartMode::Window;
    if (!setupFailed && IsSetupCommandLine(arguments))
        return TStartMode::Setup;
    if (arguments == QStringList{u"--help"_qs} || arguments == QStringList{u"-h"_qs})
        return TStartMode::Help;
    if (arguments == QStringList{u"--version"_qs})
        return TStartMode::Version;
    if (CommandLineOutputFormat(arguments))
        return TStartMode::Convert;
    return TStartMode::Window;
}

QStringList WindowPatterns(const QStringList& arguments)
{
    return StartsWithDoubleDash(arguments) ? arguments.mid(1) : arguments;
}
