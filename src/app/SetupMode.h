#pragma once

struct TCommandLine;

// "setup" and the path of the installed program: a new version, started so by the update,
// copies itself over that program and starts it. Only an existing executable regular file
// qualifies, and never a conversion's command line (TCommandLine::Target): a statement file
// named "setup" must not turn its output into a program.
bool IsSetupCommandLine(const TCommandLine& line);
