/*
 * Picks the mode by ordered tests: the first that holds wins, and the window is what remains.
 * After a failed setup main() asks again with setupFailed, which skips that test so that the same
 * arguments lead to another mode.
 */
#include "app/StartMode.h"

#include "app/CommandLineOptions.h"
#include "app/ConversionTarget.h"
#include "app/SetupMode.h"

TStartMode PickStartMode(const TCommandLine& line, bool setupFailed)
{
    if (line.WindowOnly)
        return TStartMode::Window;
    if (!setupFailed && IsSetupCommandLine(line))
        return TStartMode::Setup;
    if (line.Given == QStringList{u"--help"_qs} || line.Given == QStringList{u"-h"_qs})
        return TStartMode::Help;
    if (line.Given == QStringList{u"--version"_qs})
        return TStartMode::Version;
    if (!UsageError(line).isEmpty())
        return TStartMode::Usage;
    if (line.Target.Format)
        return TStartMode::Convert;
    return TStartMode::Window;
}

QString UsageError(const TCommandLine& line)
{
    if (!line.Error.isEmpty())
        return line.Error;
    // "--summary a.qif" ends here: a single argument without -o leaves Target without a format.
    if (line.HasOptions && !line.Target.Format)
        return u"the options are for conversions: input files must follow them, and an output: "
               u"-o FILE, or a last file ending in "_qs
               + ExtensionsNamedByPosition().join(u", "_qs);
    return {};
}
