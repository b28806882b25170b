#include "app/StartMode.h"

#include "app/CommandLineOptions.h"
#include "app/ConversionTarget.h"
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
    if (!UsageError(arguments).isEmpty())
        return TStartMode::Usage;
    if (ConversionTargetOf(ParseCommandLine(arguments)).Format)
        return TStartMode::Convert;
    return TStartMode::Window;
}

QString UsageError(const QStringList& arguments)
{
    const TCommandLine line = ParseCommandLine(arguments);
    if (!line.Error.isEmpty())
        return line.Error;
    if (line.HasOptions && !ConversionTargetOf(line).Format)
        return u"the options are for conversions: input files must follow them, and an output: "
               u"-o FILE, or a last file ending in "_qs
               + ExtensionsNamedByPosition().join(u", "_qs);
    return {};
}

QStringList WindowPatterns(const QStringList& arguments)
{
    return StartsWithDoubleDash(arguments) ? arguments.mid(1) : arguments;
}
