/*
 * Tells the start that finishes a self-update from the others, first by the raw arguments, then by
 * the file on disk.
 */
#include "app/SetupMode.h"

#include "app/CommandLineOptions.h"

#include <QFileInfo>

bool IsSetupCommandLine(const TCommandLine& line)
{
    const QStringList& arguments = line.Given;
    if (arguments.size() != 2 || arguments[0] != u"setup" || line.Target.Format)
        return false;
    const QFileInfo program(arguments[1]);
    return program.isFile() && program.isExecutable();
}
