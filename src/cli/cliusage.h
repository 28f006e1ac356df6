#pragma once
#include <QString>
#include <QStringList>

// The usage texts of quolt-cli: one part per command (its row in the command
// table of clicommands.cpp, beside its name and handler), and the overall
// help built from the parts, so `quolt-cli --help`, `quolt-cli COMMAND
// --help`, the commands' error messages and the man page say the same.

// The commands in the order the help lists them.
QStringList CliCommands();

// "usage:" and the part of one command; empty for an unknown command.
QString CommandUsage(const QString &command);

// "usage:", every command's part, then the options of quolt-cli itself.
QString CliUsage();
