#pragma once
#include <QStringList>

// quolt-cli: info, convert, optimize. Prints results on standard output and
// errors on standard error; returns the exit code (0 on success).
int RunCli(const QStringList &args);
